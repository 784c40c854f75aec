// Kelvara's batch scripts, run against a fresh main window in the scratch folder.
#include <array>
#include <string_view>

#include "fuzz_script.hpp"
#include "kelvara/mainform.hpp"

namespace {

// The plasticity surveys compute a fixed grid of orientations whatever the script
// says: seconds per input under the sanitizers, and nothing of them reads input. A
// script that starts one is not run, so the fuzzer's time goes to the parsers.
bool StartsASurvey(std::string_view text) {
    constexpr std::array<std::string_view, 3> surveys{"SchmidtFactorBtn", "TaylorFactorBtn",
                                                      "Button5"};
    for (const std::string_view name : surveys)
        if (text.find(name) != std::string_view::npos) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelvara::mainform::TMainForm;
    if (StartsASurvey(kelvara::fuzz::Text(data, size))) return -1;
    return kelvara::fuzz::RunScript(
        data, size,
        [](kelvara::forms::BatchUiServices& ui) {
            return std::make_unique<TMainForm>(ui, kelvara::fuzz::ScratchFolder(),
                                               std::vector<std::string>{});
        },
        [](kelvara::forms::ScriptRunner&, TMainForm&) {});
}
