// Boxes that hold other controls: a plain Panel and a GroupBox with a caption.
// Hiding or disabling a box hides or disables everything in it.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class Panel : public Control {
public:
    using Control::Control;
    bool Focusable() const override { return false; }
};

class GroupBox : public Panel {
public:
    using Panel::Panel;
};

} // namespace kelvara::forms
