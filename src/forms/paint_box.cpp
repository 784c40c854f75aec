/*
 * Forwards the view's paint and mouse calls to the matching events; Invalidate only calls Touch
 * and raises nothing itself.
 */
#include "forms/paint_box.hpp"

namespace kelvara::forms {

void PaintBox::Invalidate() {
    Touch();
}

void PaintBox::UserPaint() {
    Raise(OnPaint);
}

void PaintBox::UserMouseDown(const MouseEvent& mouse) {
    RaiseWith(OnMouseDown, mouse);
}

void PaintBox::UserMouseMove(const MouseEvent& mouse) {
    RaiseWith(OnMouseMove, mouse);
}

void PaintBox::UserMouseUp(const MouseEvent& mouse) {
    RaiseWith(OnMouseUp, mouse);
}

} // namespace kelvara::forms
