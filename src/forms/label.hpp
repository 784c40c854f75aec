// A caption that names a field; takes no input.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class Label : public Control {
public:
    using Control::Control;
    bool Focusable() const override { return false; }
};

} // namespace kelvara::forms
