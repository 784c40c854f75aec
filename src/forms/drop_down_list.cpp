/*
 * Keeps index and text in step: SetItemIndex derives the text from the index and SetTextOnly
 * derives the index from the text, while only the User* methods raise events.
 */
#include "forms/drop_down_list.hpp"

namespace kelvara::forms {

void DropDownList::SetItems(const std::vector<std::string>& items) {
    items_ = items;
    // A selection past the new end is cleared to -1 with an empty text.
    if (index_ >= static_cast<int>(items_.size())) SetItemIndex(-1);
    Touch();
}

void DropDownList::AddItem(const std::string& item) {
    items_.push_back(item);
    Touch();
}

void DropDownList::ClearItems() {
    items_.clear();
    SetItemIndex(-1);
}

void DropDownList::SetItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        index_ = index;
        text_ = items_[index];
    } else {
        index_ = -1;
        text_.clear();
    }
    Touch();
}

void DropDownList::UserSelect(int index) {
    SetItemIndex(index);
    Raise(OnClick);
    Raise(OnChange);
}

std::string DropDownList::ScriptText() const {
    // With nothing selected this gives "-1 " followed by any typed text.
    return std::to_string(index_) + " " + text_;
}

void DropDownList::SetTextOnly(const std::string& text) {
    text_ = text;
    index_ = -1;
    // The first equal item wins: with items a, b, a the text "a" gives index 0.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == text) {
            index_ = static_cast<int>(i);
            break;
        }
    }
    Touch();
}

void EditableList::SetText(const std::string& text) {
    SetTextOnly(text);
}

void EditableList::UserType(const std::string& text) {
    SetTextOnly(text);
    Raise(OnChange);
}

} // namespace kelvara::forms
