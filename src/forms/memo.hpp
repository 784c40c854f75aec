// Several lines of text.
#pragma once

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

class Memo : public Control {
public:
    using Control::Control;

    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(const std::vector<std::string>& lines);
    void AddLine(const std::string& line);
    void ClearLines();
    // The lines joined by '\n'.
    std::string Text() const;
    // Splits into lines as core::SplitLines does (the empty text has no lines).
    // From code: no event.
    void SetText(const std::string& text);

    Event OnChange;
    // The user replaces the whole text: OnChange.
    void UserType(const std::string& text);

    std::string ScriptText() const override { return Text(); }

private:
    std::vector<std::string> lines_;
};

} // namespace kelvara::forms
