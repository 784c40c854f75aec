// A box that is ticked or not.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class CheckBox : public Control {
public:
    using Control::Control;

    bool Checked() const { return checked_; }
    // Ticking or unticking from code raises OnClick, as a user's click does;
    // setting the state it already has raises nothing.
    void SetChecked(bool checked);
    // Sets the state without the click event (initial state of a window).
    void SetCheckedWithoutClick(bool checked);

    Event OnClick;
    // A click toggles the tick and raises OnClick.
    void UserClick();

    std::string ScriptText() const override { return checked_ ? "1" : "0"; }

private:
    bool checked_ = false;
};

} // namespace kelvara::forms
