/*
 * Radio buttons find their group by scanning the owner's controls for those with the same parent
 * and group index; turning one on turns the others off.
 */
#include "forms/radio_button.hpp"

namespace kelvara::forms {

std::vector<RadioButton*> RadioButton::Group() const {
    std::vector<RadioButton*> group;
    for (Control* c : Owner().Controls()) {
        auto* radio = dynamic_cast<RadioButton*>(c);
        if (radio != nullptr && radio->Parent() == Parent() && radio->group_ == group_)
            group.push_back(radio);
    }
    return group;
}

void RadioButton::SetChecked(bool checked) {
    if (checked) {
        for (RadioButton* other : Group()) {
            if (other != this && other->checked_) {
                other->checked_ = false;
                other->Touch();
            }
        }
    }
    checked_ = checked;
    Touch();
}

void RadioButton::UserClick() {
    // Clicking a choice that is already on returns before SetChecked, so OnClick is not raised.
    if (checked_) return;
    SetChecked(true);
    Raise(OnClick);
}

} // namespace kelvara::forms
