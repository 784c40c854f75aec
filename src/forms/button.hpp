// A push button.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class Button : public Control {
public:
    Button(Form& owner, std::string name, const std::string& caption = "");
    Button(Control& parent, std::string name, const std::string& caption = "");

    Event OnClick;
    void UserClick();
};

} // namespace kelvara::forms
