// One line of text that the user types (an edit field).
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class TextField : public Control {
public:
    using Control::Control;

    const std::string& Text() const { return text_; }
    // From code: no change event.
    void SetText(const std::string& text);

    // The text changed by typing.
    Event OnChange;

    // The user replaces the whole text by `text` (select all, type): OnChange.
    void UserType(const std::string& text);

    std::string ScriptText() const override { return text_; }

protected:
    // Keys not consumed by a handler act on the whole text, as after selecting
    // all of it: Ctrl+C copies it to the clipboard, Ctrl+X copies and clears,
    // Ctrl+V replaces it by the clipboard's first line, Delete clears it; each
    // change raises OnChange.
    void DefaultKeyAction(const KeyStroke& stroke) override;

private:
    std::string text_;
};

} // namespace kelvara::forms
