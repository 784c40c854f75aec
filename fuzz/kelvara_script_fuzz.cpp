// Kelvara's batch scripts, run against a fresh main window in the scratch folder.
#include "fuzz_script.hpp"
#include "kelvara/mainform.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelvara::mainform::TMainForm;
    return kelvara::fuzz::RunScript(
        data, size,
        [](kelvara::forms::BatchUiServices& ui) {
            return std::make_unique<TMainForm>(ui, kelvara::fuzz::ScratchFolder(),
                                               std::vector<std::string>{});
        },
        [](kelvara::forms::ScriptRunner&, TMainForm&) {});
}
