// Fit input files (.dec) of the single-crystal constant fit, read with the window's
// limit of measurements and applied to a fresh record when read.
#include <memory>
#include <string>

#include "core/declare.hpp"
#include "files/dec_file.hpp"
#include "fuzz_input.hpp"
#include "stress/mrq_fit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvara::files::DecFile dec;
    std::string error;
    if (kelvara::files::ReadDecFile(kelvara::fuzz::InputFile(data, size, "input.dec"),
                                    kelvara::stress::MaxFitData, dec, error)) {
        auto rec = std::make_unique<kelvara::OrientationsRec>();
        auto fit = std::make_unique<kelvara::FitRecord>();
        kelvara::files::ApplyDecFile(dec, *rec, *fit);
    }
    return 0;
}
