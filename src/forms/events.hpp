// Keys and mouse presses as the window logic sees them, and the handler types of
// events. Only the keys that a handler of either program reacts to are named;
// every other key is Key::Other.
#pragma once

#include <functional>

namespace kelvara::forms {

enum class Key { None, Enter, Delete, C, X, V, Other };

// One key going down with the modifier keys held at that moment. A handler
// that consumes the key sets `key` to Key::None, so no default editing follows.
struct KeyStroke {
    Key key = Key::None;
    bool Ctrl = false;
    bool Shift = false;
    bool Alt = false;
};

// The character that a key press delivers after the key went down, 0 for none:
// Enter gives CR (13), Ctrl+Enter LF (10), Ctrl+C/X/V the control codes 3/24/22;
// Delete delivers no character.
char KeyChar(const KeyStroke& stroke);

enum class MouseButton { Left, Right, Middle };

// A mouse press, move or release at pixel position (X, Y) of the control.
struct MouseEvent {
    MouseButton Button = MouseButton::Left;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    int X = 0;
    int Y = 0;
    // On a grid: the cell under the pointer (title cells included); -1 elsewhere.
    int Col = -1;
    int Row = -1;
};

using Event = std::function<void()>;
using KeyDownEvent = std::function<void(KeyStroke&)>;
using KeyPressEvent = std::function<void(char&)>;
using MouseEventHandler = std::function<void(const MouseEvent&)>;

} // namespace kelvara::forms
