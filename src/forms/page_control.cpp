/*
 * Keeps a PageControl's list of tabs in step with the TabSheets' lifetimes. Each sheet adds itself
 * to its control's list when built and removes itself when destroyed, so the list holds the sheets
 * in creation order. The active index is stored apart from the list and is checked against it
 * before use.
 */
#include "forms/page_control.hpp"

#include <algorithm>

namespace kelvara::forms {

TabSheet* PageControl::ActivePage() const {
    // active_ starts at 0 even with no tabs, so the range check gives nullptr then.
    return (active_ >= 0 && active_ < static_cast<int>(pages_.size())) ? pages_[active_] : nullptr;
}

void PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    active_ = index;
    Touch();
}

void PageControl::UserSelect(int index) {
    // A pick of the active tab or an index outside the list returns early, so OnChange fires only
    // on a real change.
    if (index == active_ || index < 0 || index >= static_cast<int>(pages_.size())) return;
    SetActivePageIndex(index);
    Raise(OnChange);
}

std::string PageControl::ScriptText() const {
    const TabSheet* page = ActivePage();
    return std::to_string(active_) + " " + (page != nullptr ? page->Caption() : std::string());
}

TabSheet::TabSheet(PageControl& pages, std::string name, const std::string& caption)
    : Control(pages, std::move(name)), pages_(pages) {
    SetCaption(caption);
    // Reaches the private list through the friend declaration.
    pages_.pages_.push_back(this);
}

TabSheet::~TabSheet() {
    auto& list = pages_.pages_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int TabSheet::PageIndex() const {
    const auto& list = pages_.pages_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

} // namespace kelvara::forms
