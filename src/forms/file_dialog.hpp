// A file chooser that keeps its settings between uses (title, kinds of file,
// selected kind, proposed name, folder), like the dialog components of a window.
#pragma once

#include <string>
#include <vector>

#include "forms/ui_services.hpp"

namespace kelvara::forms {

class Form;

class FileDialog {
public:
    enum class Kind { Open, Save };
    FileDialog(Form& owner, Kind kind);

    Kind DialogKind() const { return kind_; }
    std::string Title;
    std::vector<FileFilter> Filters;
    int FilterIndex = 1;            // 1-based; updated to the kind the user left selected
    std::string FileName;           // proposed name; the chosen path after Execute
    std::vector<std::string> Files; // every chosen path after Execute
    std::string InitialDir;
    bool MultiSelect = false;
    bool MustExist = false;
    bool OverwritePrompt = false;

    // Sets Filters from a text "worksheet data|*.tsd|any|*.*".
    void SetFilter(const std::string& text) { Filters = ParseFilterText(text); }

    // Shows the chooser; true when the user chose, with FileName, Files and
    // FilterIndex set. On cancel nothing changes.
    bool Execute();

private:
    Form& owner_;
    Kind kind_;
};

} // namespace kelvara::forms
