/*
 * Maps a key stroke to the character its key press delivers; Ctrl takes precedence over Shift, and
 * Alt is not looked at.
 */
#include "forms/events.hpp"

namespace kelvara::forms {

char KeyChar(const KeyStroke& stroke) {
    switch (stroke.key) {
    case Key::Enter:
        return stroke.Ctrl ? '\n' : '\r';
    case Key::C:
        return stroke.Ctrl ? '\x03' : (stroke.Shift ? 'C' : 'c');
    case Key::X:
        return stroke.Ctrl ? '\x18' : (stroke.Shift ? 'X' : 'x');
    case Key::V:
        return stroke.Ctrl ? '\x16' : (stroke.Shift ? 'V' : 'v');
    default:
        return 0;
    }
}

} // namespace kelvara::forms
