// The built-in commands of the script language (see script_runner.hpp).
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "forms/forms.hpp"
#include "forms/script_runner.hpp"

namespace kelvara::forms {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A key with its modifiers: "enter", "ctrl+c", "ctrl+shift+enter", "alt+delete"; the
// key is enter (return), delete (del) or one letter or digit.
bool KeyFromWord(const std::string& word, KeyStroke& stroke) {
    const std::string lower = Lower(word);
    KeyStroke s;
    // Modifiers are the words before each '+' that has something after it.
    std::size_t start = 0;
    for (auto plus = lower.find('+'); plus != std::string::npos && plus + 1 < lower.size();
         plus = lower.find('+', start)) {
        const std::string modifier = lower.substr(start, plus - start);
        if (modifier == "ctrl")
            s.Ctrl = true;
        else if (modifier == "shift")
            s.Shift = true;
        else if (modifier == "alt")
            s.Alt = true;
        else
            return false;
        start = plus + 1;
    }
    const std::string rest = lower.substr(start);
    if (rest == "enter" || rest == "return")
        s.key = Key::Enter;
    else if (rest == "delete" || rest == "del")
        s.key = Key::Delete;
    else if (rest == "c" || rest == "x" || rest == "v")
        s.key = rest == "c" ? Key::C : rest == "x" ? Key::X : Key::V;
    else if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        s.key = Key::Other;
    else
        return false;
    stroke = s;
    return true;
}

// Clipboard text as one line of the script's output: TAB, LF and CR as \t, \n, \r.
std::string EscapeClipboardText(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\t')
            shown += "\\t";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else
            shown += c;
    }
    return shown;
}

// Cell (col, row) must lie in the grid; `editable` also excludes the title cells.
void CheckCell(const TextGrid& grid, int col, int row, bool editable) {
    if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
        throw ScriptError(2, "cell " + std::to_string(col) + "," + std::to_string(row) +
                                 " lies outside " + grid.Name());
    if (editable && (col < grid.FixedCols() || row < grid.FixedRows()))
        throw ScriptError(2, "cell " + std::to_string(col) + "," + std::to_string(row) + " of " +
                                 grid.Name() + " is a title cell");
}

void CheckIndex(const Control& control, int index, std::size_t count) {
    if (index < 0 || index >= static_cast<int>(count))
        throw ScriptError(2, control.Name() + " has no item " + std::to_string(index));
}

// Compares a shown text with the expected one, blanks at both ends ignored.
void Expect(const std::string& label, const std::string& found, const std::string& expected) {
    if (TrimBlanks(found) != TrimBlanks(expected))
        throw ScriptError(1, "expect " + label + ": found \"" + found + "\", expected \"" +
                                 expected + "\"");
}

// Reads "COL ROW" of a grid cell when the line holds two whole numbers next.
bool ReadCellAddress(ScriptLine& line, int& col, int& row) {
    ScriptLine probe = line;
    if (!probe.NextIsInteger()) return false;
    probe.Integer("column");
    if (!probe.NextIsInteger()) return false;
    col = line.Integer("column");
    row = line.Integer("row");
    return true;
}

std::string CellLabel(const TextGrid& grid, int col, int row) {
    return grid.Name() + "[" + std::to_string(col) + "," + std::to_string(row) + "]";
}

std::vector<std::string> SplitPaths(const std::string& text) {
    std::vector<std::string> paths;
    std::string::size_type start = 0;
    while (true) {
        auto bar = text.find(" | ", start);
        std::string path =
            TrimBlanks(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (!path.empty()) paths.push_back(path);
        if (bar == std::string::npos) break;
        start = bar + 3;
    }
    return paths;
}

// set NAME TEXT: types TEXT into a text field, an editable list or a memo.
void TypeText(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    Control& control = runner.UsableControl(name);
    std::string text = line.Text();
    if (auto* field = dynamic_cast<TextField*>(&control))
        field->UserType(text);
    else if (auto* list = dynamic_cast<EditableList*>(&control))
        list->UserType(text);
    else if (auto* memo = dynamic_cast<Memo*>(&control))
        memo->UserType(UnescapeScriptText(text));
    else
        throw ScriptError(2, "cannot type into " + name);
}

// exit NAME: the focus leaves the control.
void LeaveControl(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    line.ExpectEnd();
    Control& control = runner.UsableControl(name);
    if (!control.Focusable()) throw ScriptError(2, name + " takes no focus");
    control.UserExit();
}

// key NAME KEY: a key pressed in the control.
void PressKey(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    std::string word = line.Word("key");
    line.ExpectEnd();
    KeyStroke stroke;
    if (!KeyFromWord(word, stroke)) throw ScriptError(2, "unknown key " + word);
    Control& control = runner.UsableControl(name);
    if (!control.Focusable()) throw ScriptError(2, name + " takes no keys");
    control.UserKey(stroke);
}

// The grid NAME, usable by a person; ScriptError when the control is no grid.
TextGrid& UsableGrid(ScriptRunner& runner, const std::string& name) {
    auto* grid = dynamic_cast<TextGrid*>(&runner.UsableControl(name));
    if (grid == nullptr) throw ScriptError(2, name + " is not a grid");
    return *grid;
}

// cell NAME COL ROW TEXT: an edited cell.
void EditCell(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("grid name");
    int col = line.Integer("column");
    int row = line.Integer("row");
    std::string text = line.Text();
    TextGrid& grid = UsableGrid(runner, name);
    CheckCell(grid, col, row, true);
    if (grid.ReadOnly()) throw ScriptError(2, name + " cannot be edited");
    grid.UserEditCell(col, row, text);
}

// range NAME LEFT TOP RIGHT BOTTOM: cells selected with the mouse.
void SelectRange(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("grid name");
    GridRect rect;
    rect.Left = line.Integer("left column");
    rect.Top = line.Integer("top row");
    rect.Right = line.Integer("right column");
    rect.Bottom = line.Integer("bottom row");
    line.ExpectEnd();
    TextGrid& grid = UsableGrid(runner, name);
    if (rect.Right < rect.Left || rect.Bottom < rect.Top)
        throw ScriptError(2, "the range must run from left top to right bottom");
    CheckCell(grid, rect.Left, rect.Top, true);
    CheckCell(grid, rect.Right, rect.Bottom, true);
    grid.UserSelectRange(rect);
}

// press NAME COL ROW: the mouse pressed on a cell.
void PressCell(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("grid name");
    int col = line.Integer("column");
    int row = line.Integer("row");
    line.ExpectEnd();
    TextGrid& grid = UsableGrid(runner, name);
    CheckCell(grid, col, row, false);
    grid.UserMouseDown(col, row);
}

// select NAME INDEX: an item of a list, a radio group or a tab.
void SelectItem(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    int index = line.Integer("index");
    line.ExpectEnd();
    Control& control = runner.UsableControl(name);
    if (auto* list = dynamic_cast<DropDownList*>(&control)) {
        CheckIndex(control, index, list->Items().size());
        list->UserSelect(index);
    } else if (auto* group = dynamic_cast<RadioGroup*>(&control)) {
        CheckIndex(control, index, group->Items().size());
        group->UserSelect(index);
    } else if (auto* pages = dynamic_cast<PageControl*>(&control)) {
        CheckIndex(control, index, pages->Pages().size());
        if (!pages->Pages()[index]->Visible())
            throw ScriptError(2, "tab " + std::to_string(index) + " of " + name + " is hidden");
        pages->UserSelect(index);
    } else {
        throw ScriptError(2, name + " has no items to select");
    }
}

// check / uncheck NAME: a check box clicked when its tick differs.
void Tick(ScriptLine& line, ScriptRunner& runner, bool checked) {
    std::string name = line.Word("check box name");
    line.ExpectEnd();
    auto* box = dynamic_cast<CheckBox*>(&runner.UsableControl(name));
    if (box == nullptr) throw ScriptError(2, name + " is not a check box");
    if (box->Checked() != checked) box->UserClick();
}

void Check(ScriptLine& line, ScriptRunner& runner) {
    Tick(line, runner, true);
}

void Uncheck(ScriptLine& line, ScriptRunner& runner) {
    Tick(line, runner, false);
}

// click NAME [INDEX]: a button, menu item, check box or radio button clicked, or the
// choice INDEX of a radio group.
void Click(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    Control& control = runner.UsableControl(name);
    if (auto* group = dynamic_cast<RadioGroup*>(&control)) {
        int index = line.Integer("choice index");
        line.ExpectEnd();
        CheckIndex(control, index, group->Items().size());
        group->UserSelect(index);
        return;
    }
    line.ExpectEnd();
    if (auto* button = dynamic_cast<Button*>(&control))
        button->UserClick();
    else if (auto* item = dynamic_cast<MenuItem*>(&control))
        item->UserClick();
    else if (auto* box = dynamic_cast<CheckBox*>(&control))
        box->UserClick();
    else if (auto* radio = dynamic_cast<RadioButton*>(&control))
        radio->UserClick();
    else
        throw ScriptError(2, name + " cannot be clicked");
}

// clipboard set TEXT | print | expect TEXT
void UseClipboard(ScriptLine& line, ScriptRunner& runner) {
    BatchUiServices& ui = runner.Ui();
    const std::string verb = line.Word("clipboard action (set, print, expect)");
    if (verb == "set") {
        ui.SetClipboardText(UnescapeScriptText(line.Text()));
    } else if (verb == "print") {
        line.ExpectEnd();
        runner.Out() << "clipboard=" << EscapeClipboardText(ui.ClipboardText()) << '\n';
    } else if (verb == "expect") {
        const std::string expected = UnescapeScriptText(line.Text());
        if (ui.ClipboardText() != expected)
            throw ScriptError(1, "expect clipboard: found \"" +
                                     EscapeClipboardText(ui.ClipboardText()) + "\", expected \"" +
                                     EscapeClipboardText(expected) + "\"");
    } else {
        throw ScriptError(2, "unknown clipboard action " + verb + " (set, print, expect)");
    }
}

// answer WORD: the answer to the next message or question box.
void QueueAnswer(ScriptLine& line, ScriptRunner& runner) {
    std::string word = line.Word("answer");
    line.ExpectEnd();
    Answer answer;
    if (!AnswerFromWord(word, answer))
        throw ScriptError(2, "unknown answer " + word + " (ok, cancel, yes, no, notoall)");
    runner.Ui().QueueAnswer(answer);
}

// stop: the Stop button of the next long calculation pressed.
void QueueStop(ScriptLine& line, ScriptRunner& runner) {
    line.ExpectEnd();
    runner.Ui().QueueStop();
}

// file PATH [| PATH...] [KIND] | file cancel: the choice of the next file chooser.
void QueueFile(ScriptLine& line, ScriptRunner& runner) {
    std::string text = TrimBlanks(line.Text());
    if (text.empty()) throw ScriptError(2, "missing file path");
    QueuedFile file;
    if (text == "cancel") {
        file.Cancel = true;
    } else {
        // A last word that is a whole number is the kind of file.
        auto blank = text.find_last_of(" \t");
        if (blank != std::string::npos) {
            ScriptLine last(text.substr(blank + 1));
            if (last.NextIsInteger()) {
                file.FilterIndex = last.Integer("kind of file");
                if (file.FilterIndex < 1) throw ScriptError(2, "the kind of file counts from 1");
                text = TrimBlanks(text.substr(0, blank));
            }
        }
        file.Paths = SplitPaths(text);
        if (file.Paths.empty()) throw ScriptError(2, "missing file path");
    }
    runner.Ui().QueueFile(file);
}

// print NAME [COL ROW]: the control's text (or one cell of a grid).
void PrintControl(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    Control& control = runner.FindControl(name);
    int col = 0, row = 0;
    auto* grid = dynamic_cast<TextGrid*>(&control);
    if (grid != nullptr && ReadCellAddress(line, col, row)) {
        line.ExpectEnd();
        CheckCell(*grid, col, row, false);
        runner.Out() << CellLabel(*grid, col, row) << '=' << grid->Cells(col, row) << '\n';
        return;
    }
    line.ExpectEnd();
    runner.Out() << name << '=' << control.ScriptText() << '\n';
}

// printfile PATH [FIRST LAST]: the number of lines of a file and its lines FIRST to LAST.
void PrintFile(ScriptLine& line, ScriptRunner& runner) {
    std::string path = line.Word("file path");
    int first = 1, last = -1;
    if (!line.AtEnd()) {
        first = line.Integer("first line");
        last = line.Integer("last line");
    }
    line.ExpectEnd();
    core::TextLineReader in(path);
    if (!in.IsOpen()) throw ScriptError(2, "cannot open " + path);
    std::vector<std::string> lines;
    while (!in.AtEnd())
        lines.push_back(in.ReadLine());
    const int count = static_cast<int>(lines.size());
    std::ostream& out = runner.Out();
    out << path << " lines=" << count << '\n';
    if (last < 0) last = count;
    for (int n = std::max(first, 1); n <= std::min(last, count); ++n)
        out << path << '[' << n << "]=" << lines[static_cast<std::size_t>(n - 1)] << '\n';
}

// expect NAME [COL ROW] TEXT: a failed expectation (status 1) when the shown text differs.
void ExpectText(ScriptLine& line, ScriptRunner& runner) {
    std::string name = line.Word("control name");
    Control& control = runner.FindControl(name);
    int col = 0, row = 0;
    auto* grid = dynamic_cast<TextGrid*>(&control);
    if (grid != nullptr && ReadCellAddress(line, col, row)) {
        std::string text = line.Text();
        CheckCell(*grid, col, row, false);
        Expect(CellLabel(*grid, col, row), grid->Cells(col, row), text);
        return;
    }
    std::string text = line.Text();
    bool multiLine = grid != nullptr || dynamic_cast<Memo*>(&control) != nullptr;
    Expect(name, control.ScriptText(), multiLine ? UnescapeScriptText(text) : text);
}

// near GRID COL ROW VALUE TOLERANCE
void ExpectNear(ScriptLine& line, ScriptRunner& runner) {
    const std::string name = line.Word("grid name");
    auto* grid = dynamic_cast<TextGrid*>(&runner.FindControl(name));
    if (grid == nullptr) throw ScriptError(2, name + " is no grid");
    int col = 0, row = 0;
    if (!ReadCellAddress(line, col, row)) throw ScriptError(2, "near needs a cell: COL ROW");
    const std::string valueText = line.Word("expected value");
    const std::string toleranceText = line.Word("tolerance");
    line.ExpectEnd();
    Extended expected = 0, tolerance = 0;
    if (!core::TryParseNumber(valueText, expected) ||
        !core::TryParseNumber(toleranceText, tolerance) || !(tolerance >= 0))
        throw ScriptError(2, "near needs a number and a tolerance of 0 or more");
    CheckCell(*grid, col, row, false);
    const std::string& text = grid->Cells(col, row);
    Extended found = 0;
    if (!core::TryParseNumber(TrimBlanks(text), found) ||
        !(std::fabs(found - expected) <= tolerance))
        throw ScriptError(1, "near " + CellLabel(*grid, col, row) + ": found \"" + text +
                                 "\", expected " + valueText + " +- " + toleranceText);
}

using BuiltinCommand = void (*)(ScriptLine&, ScriptRunner&);

struct NamedCommand {
    const char* word;
    BuiltinCommand run;
};

constexpr NamedCommand BuiltinCommands[] = {
    {"set", TypeText},           {"exit", LeaveControl},
    {"key", PressKey},           {"cell", EditCell},
    {"range", SelectRange},      {"press", PressCell},
    {"select", SelectItem},      {"check", Check},
    {"uncheck", Uncheck},        {"click", Click},
    {"clipboard", UseClipboard}, {"answer", QueueAnswer},
    {"stop", QueueStop},         {"file", QueueFile},
    {"print", PrintControl},     {"printfile", PrintFile},
    {"expect", ExpectText},      {"near", ExpectNear},
};

} // namespace

void ScriptRunner::AddBuiltinCommands() {
    for (const NamedCommand& command : BuiltinCommands) {
        const BuiltinCommand run = command.run;
        AddCommand(command.word, [this, run](ScriptLine& line) { run(line, *this); });
    }
}

} // namespace kelvara::forms
