/*
 * Keeps a list of text panels; setters ignore indices outside it and mark the control changed.
 */
#include "forms/status_bar.hpp"

namespace kelvara::forms {

namespace {
// A static empty string, so PanelText can return a reference for a missing panel.
const std::string kEmpty;
} // namespace

void StatusBar::SetPanelWidths(const std::vector<int>& widths) {
    // Resizing keeps the texts of the first panels; added panels start with empty text.
    panels_.resize(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        panels_[i].Width = widths[i];
    Touch();
}

const std::string& StatusBar::PanelText(int index) const {
    if (index < 0 || index >= static_cast<int>(panels_.size())) return kEmpty;
    return panels_[index].Text;
}

void StatusBar::SetPanelText(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(panels_.size())) return;
    panels_[index].Text = text;
    Touch();
}

std::string StatusBar::ScriptText() const {
    std::string text;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // Two panels "Ready" and "" give "Ready | ".
        if (i > 0) text += " | ";
        text += panels_[i].Text;
    }
    return text;
}

} // namespace kelvara::forms
