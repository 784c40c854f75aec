// A caption that names a field; takes no input.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class Label : public Control {
public:
    Label(Form& owner, std::string name, const std::string& caption = "");
    Label(Control& parent, std::string name, const std::string& caption = "");
    bool Focusable() const override { return false; }
};

} // namespace kelvara::forms
