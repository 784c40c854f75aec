/*
 * Constructors for a label on a form or inside another control; each sets the caption once the
 * base control is built.
 */
#include "forms/label.hpp"

namespace kelvara::forms {

Label::Label(Form& owner, std::string name, const std::string& caption)
    : Control(owner, std::move(name)) {
    SetCaption(caption);
}

Label::Label(Control& parent, std::string name, const std::string& caption)
    : Control(parent, std::move(name)) {
    SetCaption(caption);
}

} // namespace kelvara::forms
