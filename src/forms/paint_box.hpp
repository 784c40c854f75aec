// A drawing area. The view draws the window's picture into it in its paint event;
// the mouse events carry pixel positions in the area.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class PaintBox : public Control {
public:
    using Control::Control;

    // The area must be drawn again (it was uncovered, resized or invalidated).
    Event OnPaint;
    MouseEventHandler OnMouseDown;
    MouseEventHandler OnMouseMove;
    MouseEventHandler OnMouseUp;

    // Asks for a paint; the view raises OnPaint when it draws.
    void Invalidate();
    void UserPaint();
    void UserMouseDown(const MouseEvent& mouse);
    void UserMouseMove(const MouseEvent& mouse);
    void UserMouseUp(const MouseEvent& mouse);

    bool Focusable() const override { return false; }
};

} // namespace kelvara::forms
