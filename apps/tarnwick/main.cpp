// Tarnwick: `tarnwick [FILES...] [--batch FILE]`, `tarnwick --help`.
//
// Without --batch the plotter window opens on the desktop and shows the first of
// the pole figure files named on the command line. With --batch the window's logic
// runs without a display and executes the script FILE ("-": standard input); the
// exit status is the script runner's.
#include <iostream>
#include <string>
#include <vector>

#include "forms/batch_ui_services.hpp"
#include "forms/script_runner.hpp"
#include "gui/display_check.hpp"
#include "gui/picture_renderer.hpp"
#include "gui/tarnwick_window.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/tarnwick_script.hpp"

namespace {

constexpr const char* Usage =
    "usage: tarnwick [FILES...] [--batch FILE]\n"
    "\n"
    "Shows popLA pole figure files (.epf, .EPF, .cpf) in the plotter window; the first\n"
    "of FILES that reads is on display, the others can be chosen in its file list.\n"
    "\n"
    "  --batch FILE  run the window without a display and execute the script FILE\n"
    "                (\"-\": standard input), one user action per line; message and\n"
    "                question boxes are written to standard output\n"
    "  --help        show this text\n";

int RunBatch(const std::string& script, const std::vector<std::string>& files) {
    kelvara::forms::BatchUiServices ui(std::cout);
    // Pictures are rendered by Qt, on its offscreen platform when there is no display.
    kelvara::gui::QtPictureRenderer pictures;
    ui.SetPictureRenderer(&pictures);
    kelvara::tarnwick::TPFMainForm form(ui, files);
    kelvara::forms::ScriptRunner runner(form, ui, std::cout, std::cerr);
    kelvara::tarnwick::AddTarnwickCommands(runner, form);
    return runner.RunFile(script);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
    const kelvara::forms::BatchArguments batch = kelvara::forms::ParseBatchArguments(args);
    if (!batch.Valid) {
        std::cerr << Usage;
        return 2;
    }
    if (batch.Batch) return RunBatch(batch.Script, batch.Rest);
    if (!kelvara::gui::HasDisplay()) return kelvara::gui::ReportNoDisplay("tarnwick");
    return kelvara::gui::RunTarnwickWindow(argc, argv, batch.Rest);
}
