// Tarnwick's batch scripts, run against a fresh plotter window in the scratch folder.
#include "fuzz_script.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/tarnwick_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelvara::tarnwick::TPFMainForm;
    return kelvara::fuzz::RunScript(
        data, size,
        [](kelvara::forms::BatchUiServices& ui) { return std::make_unique<TPFMainForm>(ui); },
        kelvara::tarnwick::AddTarnwickCommands);
}
