// Running a fuzz input as a batch script against a fresh window of either program.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "forms/batch_ui_services.hpp"
#include "forms/script_runner.hpp"
#include "fuzz_input.hpp"

namespace kelvara::fuzz {

// makeForm(ui) creates the window; addCommands(runner, form) adds the program's own
// commands. Returns -1 (the input is not kept) for scripts that name a path with a
// folder, 0 otherwise.
template <class MakeForm, class AddCommands>
int RunScript(const std::uint8_t* data, std::size_t size, MakeForm makeForm,
              AddCommands addCommands) {
    const std::string_view text = Text(data, size);
    if (!NamesOnlyLocalFiles(text)) return -1;
    WorkInScratchFolder();
    std::ostringstream out, err;
    forms::BatchUiServices ui{out};
    const auto form = makeForm(ui);
    forms::ScriptRunner runner(*form, ui, out, err);
    addCommands(runner, *form);
    std::istringstream script{std::string(text)};
    (void)runner.Run(script);
    return 0;
}

} // namespace kelvara::fuzz
