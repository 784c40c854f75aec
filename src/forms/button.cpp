#include "forms/button.hpp"

namespace kelvara::forms {

Button::Button(Form& owner, std::string name, const std::string& caption)
    : Control(owner, std::move(name)) {
    SetCaption(caption);
}

Button::Button(Control& parent, std::string name, const std::string& caption)
    : Control(parent, std::move(name)) {
    SetCaption(caption);
}

void Button::UserClick() {
    Raise(OnClick);
}

} // namespace kelvara::forms
