/*
 * Turns a simulated user click into the button's OnClick event.
 */
#include "forms/button.hpp"

namespace kelvara::forms {

void Button::UserClick() {
    Raise(OnClick);
}

} // namespace kelvara::forms
