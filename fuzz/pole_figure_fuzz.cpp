// popLA pole figure files: the parser, and the reader that builds the plot grid.
#include "fuzz_input.hpp"
#include "tarnwick/epf_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kelvara::tarnwick::ParseEPFText(kelvara::fuzz::Text(data, size), "input.epf");
    const std::string file = kelvara::fuzz::InputFile(data, size, "input.epf");
    kelvara::tarnwick::PlotterData plot;
    (void)kelvara::tarnwick::ReadEPFFile(file, plot, 2, 2);
    (void)kelvara::tarnwick::ReadEPFFile(file, plot, 2, 1);
    return 0;
}
