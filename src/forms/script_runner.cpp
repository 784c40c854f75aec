/*
 * Reads a script line by line and hands each line's first word to a command looked up by word in a
 * map, so a form can be driven without a display. Each command reads the rest of its line through
 * ScriptLine, which keeps one read position that Word, Integer and Text move forward. Run catches
 * whatever a command throws and turns it into a numbered message and an exit status. Helpers trim
 * blanks, expand script escapes and split the batch switch out of a command line.
 */
#include "forms/script_runner.hpp"

#include <fstream>
#include <iostream>

#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "forms/control.hpp"

namespace kelvara::forms {

namespace {

// Only space and TAB separate words here; CR and LF are not blanks, unlike in TrimBlanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

ScriptLine::ScriptLine(std::string text, std::size_t position)
    : text_(std::move(text)), pos_(position) {}

void ScriptLine::SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
}

// Leaves pos_ just after the word, so the next call starts at the blank that follows it.
std::string ScriptLine::Word(const char* what) {
    SkipBlanks();
    // The `what` text names the missing word in the message, e.g. "missing command".
    if (pos_ >= text_.size()) throw ScriptError(2, std::string("missing ") + what);
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]))
        ++pos_;
    return text_.substr(start, pos_ - start);
}

int ScriptLine::Integer(const char* what) {
    std::string word = Word(what);
    kelvara::Integer value = 0;
    if (!core::TryParseInteger(word, value))
        throw ScriptError(2, std::string(what) + " is not a whole number: " + word);
    return value;
}

bool ScriptLine::NextIsInteger() const {
    // Parses a copy from the same position, so the real read position never moves, whether the
    // word parses or not.
    ScriptLine copy(text_, pos_);
    try {
        copy.Integer("number");
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

std::string ScriptLine::Text() {
    // Skips exactly one blank: after reading Name from "set Name  ab", this returns " ab" with the
    // second space kept.
    if (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    std::string rest = text_.substr(pos_);
    // The whole rest is consumed, so AtEnd is true afterwards.
    pos_ = text_.size();
    return rest;
}

bool ScriptLine::AtEnd() const {
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (!IsBlank(text_[i])) return false;
    return true;
}

void ScriptLine::ExpectEnd() const {
    if (!AtEnd()) throw ScriptError(2, "unexpected words: " + TrimBlanks(text_.substr(pos_)));
}

ScriptRunner::ScriptRunner(Form& form, BatchUiServices& ui, std::ostream& out, std::ostream& err)
    : form_(form), ui_(ui), out_(out), err_(err) {
    AddBuiltinCommands();
}

// operator[] replaces an existing entry, so a command added after the constructor's built-ins
// overrides a built-in of the same word.
void ScriptRunner::AddCommand(const std::string& word, Command command) {
    commands_[word] = std::move(command);
}

Control& ScriptRunner::FindControl(const std::string& name) const {
    Control* control = form_.FindControl(name);
    if (control == nullptr) throw ScriptError(2, "unknown control " + name);
    return *control;
}

Control& ScriptRunner::UsableControl(const std::string& name) const {
    Control& control = FindControl(name);
    // Hidden is checked first, so a control that is both hidden and disabled is reported as
    // hidden.
    if (!control.IsShowing()) throw ScriptError(2, name + " is hidden");
    if (!control.IsUsable()) throw ScriptError(2, name + " is disabled");
    return control;
}

void ScriptRunner::Execute(const std::string& word, ScriptLine& line) {
    auto it = commands_.find(word);
    if (it == commands_.end()) throw ScriptError(2, "unknown command " + word);
    it->second(line);
}

int ScriptRunner::Run(std::istream& script) {
    core::LineReader lines(script);
    // The counter is the member itself, so LineNumber still gives the line reached after Run
    // returns, including after an error.
    int& number = lineNumber_;
    number = firstLine_;
    while (!lines.AtEnd()) {
        const std::string text = lines.ReadLine();
        // Counted before the skip test, so blank and '#' lines keep their place in the numbering
        // of messages.
        ++number;
        std::string trimmed = TrimBlanks(text);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // ScriptError derives from std::runtime_error, so its handler must come before the
        // std::exception one, or its status would be replaced by 2.
        try {
            // The untrimmed text is parsed, so Text returns the end of the line as it was read.
            ScriptLine line(text);
            std::string word = line.Word("command");
            Execute(word, line);
        } catch (const ScriptError& e) {
            // Output written so far is flushed before each message, and after each successful line
            // as well.
            out_.flush();
            err_ << "line " << number << ": " << e.what() << '\n';
            return e.Status();
        } catch (const UiAbort& e) {
            out_.flush();
            err_ << "line " << number << ": " << e.what() << '\n';
            return 2;
        } catch (const std::exception& e) {
            out_.flush();
            err_ << "line " << number << ": error: " << e.what() << '\n';
            return 2;
        }
        out_.flush();
    }
    // Unused queued answers only produce notes; the status stays 0.
    if (ui_.PendingAnswers() > 0)
        err_ << "note: " << ui_.PendingAnswers() << " queued answer(s) not used\n";
    if (ui_.PendingFiles() > 0)
        err_ << "note: " << ui_.PendingFiles() << " queued file answer(s) not used\n";
    return 0;
}

int ScriptRunner::RunFile(const std::string& path) {
    if (path == "-") return Run(std::cin);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err_ << "cannot read the script " << path << '\n';
        return 2;
    }
    return Run(file);
}

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    // Text made only of blanks gives an empty string.
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string UnescapeScriptText(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Only \n, \t and \r are expanded; any other backslash is kept, so \x stays two
        // characters, and \\n becomes a backslash followed by a line feed.
        if (text[i] == '\\' && (next == 'n' || next == 't' || next == 'r')) {
            result += next == 'n' ? '\n' : next == 't' ? '\t' : '\r';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

BatchArguments ParseBatchArguments(const std::vector<std::string>& args) {
    BatchArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--batch") {
            parsed.Batch = true;
            if (i + 1 < args.size()) {
                // The word after --batch is taken as the file even when it starts with "--"; a
                // later --batch replaces it.
                parsed.Script = args[++i];
            } else {
                // A trailing --batch still sets Batch but marks the arguments invalid.
                parsed.Valid = false;
            }
        } else {
            parsed.Rest.push_back(args[i]);
        }
    }
    return parsed;
}

} // namespace kelvara::forms
