// Runs a script of user actions against a window's logic without a display.
//
// One action per line; blank lines and lines whose first non-blank character is
// '#' are skipped. Words are separated by blanks; TEXT is the rest of the line
// after the blank that follows the named words, exactly as typed.
//
//   set NAME TEXT             type TEXT into a text field, editable list or memo
//                             (memo lines separated by \n): its change event
//   exit NAME                 the focus leaves NAME: its exit event
//   key NAME KEY              press KEY on NAME with the modifiers joined by "+":
//                             enter, delete, ctrl+c, ctrl+x, ctrl+v, ctrl+enter,
//                             shift+delete, ctrl+shift+enter, alt+a (modifiers ctrl,
//                             shift, alt; keys enter, delete, a letter or a digit)
//   cell GRID COL ROW TEXT    type TEXT into one grid cell
//   range GRID L T R B        select cells L..R, T..B with the mouse (a press on
//                             (L, T) and a drag to (R, B)); the current cell is (L, T)
//   press GRID COL ROW        press the mouse on one cell, title cells included
//                             (the "Load..." cells of a title column)
//   clipboard set TEXT        put TEXT on the clipboard (\t TAB, \n LF, \r CR)
//   clipboard print           write clipboard=TEXT, TABs and line ends as \t \n \r
//   clipboard expect TEXT     compare the clipboard with TEXT exactly; exit status 1
//                             on a difference
//   select NAME INDEX         pick item INDEX of a list, radio group or tab control
//   check NAME / uncheck NAME tick / untick a check box (a click if it changes)
//   click NAME                click a button, menu item, check box or radio button
//   click NAME INDEX          click choice INDEX of a radio group
//   answer WORD               queue ok|cancel|yes|no|notoall for the next question
//   stop                      the next long command that may be stopped is stopped
//                             at its first progress report (prints "stopped")
//   file PATH [INDEX]         queue the next file chooser's answer (paths separated
//   file cancel               by " | "; INDEX the 1-based kind of file)
//   print NAME                write NAME=TEXT
//   print GRID COL ROW        write GRID[COL,ROW]=TEXT
//   printfile PATH [F L]      write PATH lines=N, then PATH[n]=LINE for every line
//                             (or lines F..L) of a file a command wrote
//   expect NAME TEXT          compare (blanks at both ends ignored); exit status 1
//   expect GRID COL ROW TEXT  on a difference
//   near GRID COL ROW V TOL   the cell holds a number within TOL of V (a value that
//                             an invariant gives up to the rounding of the cells);
//                             exit status 1 when it is no number or further away
//
// Exit status: 0 at the end of the script, 1 for a failed expect, 2 for an error
// in the script (unknown command or control, an action on a hidden or disabled
// control, an answer that does not fit the box), each with the line number.
// A window adds its own commands with AddCommand. Kelvara's batch mode adds
//   restart                   the window closes (writing kelvara.ini) and the program
//                             starts again with the same command line; the script
//                             goes on with its next line, and line numbers keep
//                             counting the whole script.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/batch_ui_services.hpp"
#include "forms/form.hpp"

namespace kelvara::forms {

class Control;

// Stops a script: status 1 (a failed expectation) or 2 (an error in the script).
class ScriptError : public std::runtime_error {
public:
    ScriptError(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int Status() const { return status_; }

private:
    int status_;
};

// The words of one script line after the command word, read left to right.
class ScriptLine {
public:
    explicit ScriptLine(std::string text, std::size_t position = 0);

    // The next blank-separated word; ScriptError (status 2) when there is none.
    std::string Word(const char* what);
    // The next word as a whole number; ScriptError when missing or not a number.
    int Integer(const char* what);
    // True when the next word is a whole number (nothing is consumed).
    bool NextIsInteger() const;
    // The rest of the line after one separating blank, exactly as typed.
    std::string Text();
    bool AtEnd() const;
    // ScriptError when words are left over.
    void ExpectEnd() const;

private:
    void SkipBlanks();
    std::string text_;
    std::size_t pos_;
};

class ScriptRunner {
public:
    using Command = std::function<void(ScriptLine&)>;

    // Messages and printed values go to `out`; errors and failed expectations
    // to `err`. `ui` must be the UiServices of `form`.
    ScriptRunner(Form& form, BatchUiServices& ui, std::ostream& out, std::ostream& err);

    // Adds (or replaces) a command word.
    void AddCommand(const std::string& word, Command command);

    // Runs every line and returns the exit status.
    int Run(std::istream& script);
    // The number of the last line Run read. A runner that goes on with a script
    // another one started (after `restart`) counts on from that one's number, so that
    // its messages number the lines of the whole script.
    int LineNumber() const { return lineNumber_; }
    void ContinueAfterLine(int number) { firstLine_ = number; }
    // Runs the script file PATH ("-": standard input); status 2 when it cannot be read.
    int RunFile(const std::string& path);

    Form& TargetForm() const { return form_; }
    BatchUiServices& Ui() const { return ui_; }
    std::ostream& Out() const { return out_; }

    // The control NAME; ScriptError when there is none.
    Control& FindControl(const std::string& name) const;
    // The control NAME, which a person must be able to use (showing, enabled).
    Control& UsableControl(const std::string& name) const;

private:
    void Execute(const std::string& word, ScriptLine& line);
    void AddBuiltinCommands();

    Form& form_;
    BatchUiServices& ui_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    int firstLine_ = 0;  // Run counts lines from firstLine_ + 1
    int lineNumber_ = 0; // the last line read
};

// Blanks (space, TAB, CR, LF) at both ends removed.
std::string TrimBlanks(const std::string& text);
// "\n" in a script text becomes a line feed, "\r" a carriage return, "\t" a TAB.
std::string UnescapeScriptText(const std::string& text);

// The command line of a program with batch mode: `--batch FILE` anywhere; the
// other arguments in their order.
struct BatchArguments {
    bool Batch = false;
    bool Valid = true; // false: --batch without FILE
    std::string Script;
    std::vector<std::string> Rest;
};
BatchArguments ParseBatchArguments(const std::vector<std::string>& args);

} // namespace kelvara::forms
