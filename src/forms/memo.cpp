#include "forms/memo.hpp"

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
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i];
    }
    return text;
}

std::vector<std::string> SplitMemoText(const std::string& text) {
    // A line break at the very end starts no further line.
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void Memo::SetText(const std::string& text) {
    lines_ = SplitMemoText(text);
    Touch();
}

void Memo::UserType(const std::string& text) {
    SetText(text);
    Raise(OnChange);
}

} // namespace kelvara::forms
