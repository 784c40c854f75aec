// Grains files (.grn): cases of twelve values that may wrap over lines, and the result
// line of each case read.
#include "files/grains_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kelvara::files::GrainCases read =
        kelvara::files::ParseGrainCases(kelvara::fuzz::Text(data, size), "input.grn");
    for (const kelvara::files::GrainCase& c : read.cases)
        (void)kelvara::files::GrainResultLine(c, nullptr);
    return 0;
}
