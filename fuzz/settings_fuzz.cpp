// kelvara.ini, read by a main window as at start-up (one window for the whole run:
// reading the settings again is what the start-up does after the defaults).
#include <memory>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "fuzz_input.hpp"
#include "kelvara/mainform.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::ostringstream out;
    static kelvara::forms::BatchUiServices ui{out};
    static const auto form = std::make_unique<kelvara::mainform::TMainForm>(
        ui, kelvara::fuzz::ScratchFolder(), std::vector<std::string>{});
    (void)kelvara::fuzz::InputFile(data, size, "kelvara.ini");
    form->ReadIniFile();
    out.str("");
    return 0;
}
