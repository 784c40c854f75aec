// Several lines of text.
#pragma once

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

// The lines of a text as a memo keeps them (see Memo::SetText).
std::vector<std::string> SplitMemoText(const std::string& text);

class Memo : public Control {
public:
    using Control::Control;

    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(const std::vector<std::string>& lines);
    void AddLine(const std::string& line);
    void ClearLines();
    // The lines joined by '\n'.
    std::string Text() const;
    // Splits at '\n' (a CR before it is dropped; a break at the very end starts
    // no further line, so the empty text has no lines). From code: no event.
    void SetText(const std::string& text);

    Event OnChange;
    // The user replaces the whole text: OnChange.
    void UserType(const std::string& text);

    std::string ScriptText() const override { return Text(); }

private:
    std::vector<std::string> lines_;
};

} // namespace kelvara::forms
