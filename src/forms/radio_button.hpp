// A single radio choice. Of the radio buttons with the same parent box and the
// same GroupIndex exactly one is on: turning one on turns the others off.
#pragma once

#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

class RadioButton : public Control {
public:
    using Control::Control;

    bool Checked() const { return checked_; }
    // From code: no event. Turning it on turns the others of its group off.
    void SetChecked(bool checked);

    int GroupIndex() const { return group_; }
    void SetGroupIndex(int group) { group_ = group; }
    // Every radio button of this one's group, this one included, in creation order.
    std::vector<RadioButton*> Group() const;

    // Raised when a click turns the choice on.
    Event OnClick;
    // Turns the choice on (the others of the group off) and raises OnClick;
    // a click on the choice that is already on changes nothing.
    void UserClick();

    std::string ScriptText() const override { return checked_ ? "1" : "0"; }

private:
    bool checked_ = false;
    int group_ = 0;
};

} // namespace kelvara::forms
