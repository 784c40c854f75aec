// Stress factor files (.sff), read and put into a worksheet table as Load Fij does.
#include "files/stress_factor_file.hpp"
#include "files/worksheet_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvara::files::StressFactorFile file;
    const auto result =
        kelvara::files::LoadFIJFile(kelvara::fuzz::InputFile(data, size, "input.sff"), file);
    if (result.status == kelvara::files::StressFactorLoadStatus::Loaded) {
        kelvara::files::WorksheetTable table(34, 400);
        kelvara::files::FillStressFactorRows(table, file, "2 1 1 3 1 1 1");
    }
    return 0;
}
