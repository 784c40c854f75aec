/*
 * Holds the state that every control shares. Each setter stores its value and calls Touch, so a
 * view sees the revision move. Construction and destruction keep the form's name table current.
 * Events reach handlers only through the form's RunHandler.
 */
#include "forms/control.hpp"

namespace kelvara::forms {

Control::Control(Form& owner, std::string name, const std::string& caption)
    : owner_(owner), name_(std::move(name)), caption_(caption) {
    // Register throws on an empty or repeated name before adding anything, and a throwing
    // constructor runs no destructor, so no Unregister follows.
    owner_.Register(*this);
}

Control::Control(Control& parent, std::string name, const std::string& caption)
    : owner_(parent.Owner()), parent_(&parent), name_(std::move(name)), caption_(caption) {
    owner_.Register(*this);
}

Control::~Control() {
    owner_.Unregister(*this);
}

void Control::SetParent(Control* parent) {
    parent_ = parent;
    Touch();
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    Touch();
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Touch();
}

bool Control::IsShowing() const {
    // Walks up the parent chain, so a hidden box hides everything inside it even when the
    // control's own flag is set.
    return visible_ && (parent_ == nullptr || parent_->IsShowing());
}

bool Control::IsUsable() const {
    for (const Control* c = this; c != nullptr; c = c->parent_)
        if (!c->visible_ || !c->enabled_) return false;
    return true;
}

void Control::SetCaption(const std::string& caption) {
    caption_ = caption;
    Touch();
}

void Control::SetHint(const std::string& hint) {
    hint_ = hint;
    Touch();
}

void Control::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Touch();
}

void Control::SetWidth(int width) {
    width_ = width;
    Touch();
}

void Control::SetHeight(int height) {
    height_ = height;
    Touch();
}

void Control::Repaint() {
    owner_.Repaint();
}

void Control::UserExit() {
    Raise(OnExit);
}

bool Control::RaiseKeyEvents(KeyStroke& stroke) {
    RaiseWith(OnKeyDown, stroke);
    if (stroke.key == Key::None) return false;
    // The handler gets `c` by reference, and setting it to 0 consumes the key; a key with no
    // character, such as Delete, skips the key-press event.
    char c = KeyChar(stroke);
    if (c != 0 && OnKeyPress) {
        RaiseWith(OnKeyPress, c);
        if (c == 0) return false;
    }
    return true;
}

void Control::UserKey(KeyStroke stroke) {
    // The stroke is a copy, and any change a key-down handler makes to it is what DefaultKeyAction
    // receives.
    if (RaiseKeyEvents(stroke)) DefaultKeyAction(stroke);
}

void Control::Raise(const Event& event) {
    if (event) owner_.RunHandler(event);
}

} // namespace kelvara::forms
