/*
 * Holds a memo's text as a vector of lines; every setter replaces or extends that vector and calls
 * Touch, and only UserType also raises OnChange.
 */
#include "forms/memo.hpp"

#include "core/text_lines.hpp"

namespace kelvara::forms {

void Memo::SetLines(const std::vector<std::string>& lines) {
    lines_ = lines;
    Touch();
}

void Memo::AddLine(const std::string& line) {
    lines_.push_back(line);
    Touch();
}

void Memo::ClearLines() {
    lines_.clear();
    Touch();
}

std::string Memo::Text() const {
    std::string text;
    // Puts '\n' between lines only, so there is no trailing newline and no lines gives the empty
    // text.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i];
    }
    return text;
}

void Memo::SetText(const std::string& text) {
    lines_ = core::SplitLines(text);
    Touch();
}

void Memo::UserType(const std::string& text) {
    // Goes through SetText so the user's text is split into lines the same way as text set from
    // code.
    SetText(text);
    Raise(OnChange);
}

} // namespace kelvara::forms
