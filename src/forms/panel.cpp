/*
 * GroupBox constructors build the underlying Panel on a form or another control, then set the
 * box's caption.
 */
#include "forms/panel.hpp"

namespace kelvara::forms {

GroupBox::GroupBox(Form& owner, std::string name, const std::string& caption)
    : Panel(owner, std::move(name)) {
    SetCaption(caption);
}

GroupBox::GroupBox(Control& parent, std::string name, const std::string& caption)
    : Panel(parent, std::move(name)) {
    SetCaption(caption);
}

} // namespace kelvara::forms
