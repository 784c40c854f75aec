// Kelvara: `kelvara [EXPERTWORD] [--program-dir DIR] [--batch FILE]`.
//
// Without --batch the main window opens on the desktop. With --batch the window's
// logic runs without a display and executes the script FILE ("-": standard input);
// the exit status is the script runner's. The program's folder (material database
// dravelle.dat, settings kelvara.ini, random orientation files) is the folder of the
// executable; --program-dir DIR uses DIR instead, so that a script can work on a
// database of its own.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "forms/batch_ui_services.hpp"
#include "forms/script_runner.hpp"
#include "gui/display_check.hpp"
#include "gui/kelvara_window.hpp"
#include "gui/picture_renderer.hpp"
#include "kelvara/mainform.hpp"

namespace fs = std::filesystem;
using kelvara::mainform::TMainForm;

namespace {

fs::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return fs::absolute(fs::path(argv0), ec).parent_path();
}

// Thrown by the script command `restart`: the window closes and the program starts
// again with the same command line; the script goes on with its next line.
struct RestartRequest {};

int RunBatch(const std::string& scriptPath, const fs::path& programDir,
             const std::vector<std::string>& arguments) {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (scriptPath != "-") {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "kelvara: cannot read the script " << scriptPath << ": "
                      << std::strerror(errno) << '\n';
            return 2;
        }
        script = &file;
    }
    kelvara::forms::BatchUiServices ui(std::cout);
    // Plots are rendered by Qt, on its offscreen platform when there is no display.
    kelvara::gui::QtPictureRenderer pictures;
    ui.SetPictureRenderer(&pictures);
    int linesRun = 0;
    for (;;) {
        TMainForm form(ui, programDir, arguments);
        kelvara::forms::ScriptRunner runner(form, ui, std::cout, std::cerr);
        runner.ContinueAfterLine(linesRun);
        runner.AddCommand("restart", [](kelvara::forms::ScriptLine& line) {
            line.ExpectEnd();
            throw RestartRequest{};
        });
        try {
            return runner.Run(*script);
        } catch (const RestartRequest&) {
            linesRun = runner.LineNumber();
            form.UserClose(); // writes kelvara.ini as closing the window does
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path programDir = ExecutableFolder(argv[0]);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--program-dir") continue;
        if (i + 1 >= args.size()) {
            std::cerr << "kelvara: --program-dir needs a folder\n";
            return 2;
        }
        programDir = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    const kelvara::forms::BatchArguments batch = kelvara::forms::ParseBatchArguments(args);
    if (!batch.Valid) {
        std::cerr << "usage: kelvara [EXPERTWORD] [--program-dir DIR] [--batch FILE]\n";
        return 2;
    }
    if (batch.Batch) return RunBatch(batch.Script, programDir, batch.Rest);
    if (!kelvara::gui::HasDisplay()) return kelvara::gui::ReportNoDisplay("kelvara");
    return kelvara::gui::RunKelvaraWindow(programDir, batch.Rest);
}
