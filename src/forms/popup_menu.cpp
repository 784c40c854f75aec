/*
 * Builds a menu item under its menu with a caption; a click only raises OnClick.
 */
#include "forms/popup_menu.hpp"

namespace kelvara::forms {

MenuItem::MenuItem(PopupMenu& menu, std::string name, const std::string& caption)
    : Control(menu, std::move(name)) {
    SetCaption(caption);
}

void MenuItem::UserClick() {
    Raise(OnClick);
}

} // namespace kelvara::forms
