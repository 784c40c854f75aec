// A push button.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class Button : public Control {
public:
    using Control::Control;

    Event OnClick;
    void UserClick();
};

} // namespace kelvara::forms
