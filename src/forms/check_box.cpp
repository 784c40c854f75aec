#include "forms/check_box.hpp"

namespace kelvara::forms {

CheckBox::CheckBox(Form& owner, std::string name, const std::string& caption)
    : Control(owner, std::move(name)) {
    SetCaption(caption);
}

CheckBox::CheckBox(Control& parent, std::string name, const std::string& caption)
    : Control(parent, std::move(name)) {
    SetCaption(caption);
}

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
