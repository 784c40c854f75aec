// Worksheet files (.tsd), read into a table of the window's start size.
#include "files/worksheet_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvara::files::WorksheetTable table(34, 400);
    (void)kelvara::files::LoadWorksheetFile(kelvara::fuzz::InputFile(data, size, "input.tsd"),
                                            table);
    return 0;
}
