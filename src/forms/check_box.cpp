/*
 * Holds a tick state; SetChecked and UserClick store it, then raise OnClick, only when it changes.
 */
#include "forms/check_box.hpp"

namespace kelvara::forms {

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    SetCheckedWithoutClick(checked);
    Raise(OnClick);
}

void CheckBox::SetCheckedWithoutClick(bool checked) {
    checked_ = checked;
    Touch();
}

void CheckBox::UserClick() {
    SetChecked(!checked_);
}

} // namespace kelvara::forms
