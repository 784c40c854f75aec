/*
 * Holds one line of text; code sets it without an event, while typing and unhandled keys raise
 * OnChange.
 */
#include "forms/text_field.hpp"

namespace kelvara::forms {

void TextField::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Touch();
}

void TextField::UserType(const std::string& text) {
    // OnChange is raised even when the text was already equal and SetText changed nothing.
    SetText(text);
    Raise(OnChange);
}

void TextField::DefaultKeyAction(const KeyStroke& stroke) {
    UiServices& ui = Owner().Ui();
    // Shift+Delete also clears; only Ctrl+Delete is not handled here.
    if (stroke.key == Key::Delete && !stroke.Ctrl) {
        UserType("");
    } else if (stroke.Ctrl && stroke.key == Key::C) {
        ui.SetClipboardText(text_);
    } else if (stroke.Ctrl && stroke.key == Key::X) {
        ui.SetClipboardText(text_);
        UserType("");
    } else if (stroke.Ctrl && stroke.key == Key::V) {
        std::string pasted = ui.ClipboardText();
        // Only the first line is pasted: "ab\r\ncd" gives "ab".
        auto end = pasted.find_first_of("\r\n");
        UserType(end == std::string::npos ? pasted : pasted.substr(0, end));
    }
}

} // namespace kelvara::forms
