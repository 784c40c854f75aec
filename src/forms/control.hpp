// A control is a named value holder of a window: its value (text, items and
// selection, tick state, grid of texts) plus visible/enabled flags and events.
// Setting a value from code raises no event (the one exception is ticking a check
// box, which raises its click event as a user's click does). The User* methods
// are what a person does with the control - the script runner and the Qt layer
// call them - and they raise the events that person's action raises.
#pragma once

#include <functional>
#include <string>

#include "forms/events.hpp"

namespace kelvara::forms {

class Form;
class PopupMenu;

class Control {
public:
    // A control directly on the form, or inside a box (group box, panel, tab),
    // with its caption (the text of a button, label, check box or box; the
    // label that names a field).
    Control(Form& owner, std::string name, const std::string& caption = "");
    Control(Control& parent, std::string name, const std::string& caption = "");
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Form& Owner() const { return owner_; }
    // The box that holds this control, nullptr directly on the form.
    Control* Parent() const { return parent_; }
    // Moves the control into another box of the same form (or onto the form).
    void SetParent(Control* parent);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Visible itself and inside visible boxes: a person can see it.
    bool IsShowing() const;
    // Showing and enabled itself and in all its boxes: a person can use it.
    bool IsUsable() const;

    // Caption of a button, label, check box, radio button or box.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Tool tip shown when the pointer rests on the control.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    // Position and size in pixels as the window logic computes them (layout
    // arithmetic of the window); a toolkit may lay out differently.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width);
    void SetHeight(int height);

    // A control that takes the keyboard focus (fields, lists, grids, buttons);
    // only these have exit and key events.
    virtual bool Focusable() const { return true; }

    // Text that `print` shows and `expect` compares.
    virtual std::string ScriptText() const { return caption_; }

    // Menu that a right click on the control opens, nullptr for none.
    PopupMenu* Popup() const { return popup_; }
    void SetPopupMenu(PopupMenu* menu) { popup_ = menu; }

    // Shows every change now (a status bar panel during a long loop).
    void Repaint();

    // Counts the changes of the control's state; a view refreshes a control
    // only when its revision moved.
    unsigned long Revision() const { return revision_; }

    // Focus leaves the control.
    Event OnExit;
    KeyDownEvent OnKeyDown;
    KeyPressEvent OnKeyPress;

    void UserExit();
    // A key goes down: the key-down event, then the key-press event with the
    // key's character, then the control's own editing (DefaultKeyAction) unless
    // a handler consumed the key.
    void UserKey(KeyStroke stroke);
    // Only the two events, for a view whose widget does its own editing.
    // Returns false when a handler consumed the key.
    bool RaiseKeyEvents(KeyStroke& stroke);

protected:
    // Raises an event through the form: no exception leaves it.
    void Raise(const Event& event);
    template <class F, class... Args> void RaiseWith(const F& handler, Args&&... args);
    // Marks the control changed.
    void Touch() { ++revision_; }
    // Editing that the control does by itself with a key nobody consumed.
    virtual void DefaultKeyAction(const KeyStroke&) {}

private:
    Form& owner_;
    Control* parent_ = nullptr;
    PopupMenu* popup_ = nullptr;
    std::string name_;
    std::string caption_;
    std::string hint_;
    bool visible_ = true;
    bool enabled_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    unsigned long revision_ = 0;
};

} // namespace kelvara::forms

#include "forms/form.hpp"

namespace kelvara::forms {

template <class F, class... Args> void Control::RaiseWith(const F& handler, Args&&... args) {
    if (handler) owner_.RunHandler([&] { handler(std::forward<Args>(args)...); });
}

} // namespace kelvara::forms
