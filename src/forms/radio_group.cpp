/*
 * Holds the choice captions and the index of the one that is on, with -1 meaning none.
 */
#include "forms/radio_group.hpp"

namespace kelvara::forms {

void RadioGroup::SetItems(const std::vector<std::string>& items) {
    items_ = items;
    // Keeps the index valid for a shorter list; for example, index 3 with two items becomes -1.
    if (index_ >= static_cast<int>(items_.size())) index_ = -1;
    Touch();
}

void RadioGroup::SetItemIndex(int index) {
    index_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
    Touch();
}

void RadioGroup::SetColumns(int columns) {
    // A count below 1, zero or negative, becomes 1.
    columns_ = columns < 1 ? 1 : columns;
    Touch();
}

void RadioGroup::UserSelect(int index) {
    if (index == index_) return;
    SetItemIndex(index);
    Raise(OnClick);
}

std::string RadioGroup::ScriptText() const {
    return std::to_string(index_) + " " + (index_ >= 0 ? items_[index_] : std::string());
}

} // namespace kelvara::forms
