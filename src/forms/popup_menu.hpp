// A context menu of commands, opened by a right click on the control that names
// it with SetPopupMenu. Its items are MenuItems with the menu as their parent.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class PopupMenu : public Control {
public:
    using Control::Control;
    bool Focusable() const override { return false; }
};

class MenuItem : public Control {
public:
    MenuItem(PopupMenu& menu, std::string name, const std::string& caption);

    Event OnClick;
    void UserClick();
    bool Focusable() const override { return false; }
};

} // namespace kelvara::forms
