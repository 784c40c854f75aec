// Drop-down lists: DropDownList offers fixed items and a selection index (-1 for
// none); EditableList also takes free text typed by the user.
#pragma once

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

class DropDownList : public Control {
public:
    using Control::Control;

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& items);
    void AddItem(const std::string& item);
    void ClearItems();

    int ItemIndex() const { return index_; }
    // From code: no event. An index outside the items selects nothing and
    // empties the text.
    void SetItemIndex(int index);
    // The text shown: the selected item (or what was typed into an editable list).
    const std::string& Text() const { return text_; }

    // Raised by a user's choice of an item, before OnChange.
    Event OnClick;
    // Raised by a user's choice of an item and by typing.
    Event OnChange;

    // The user picks item `index`: OnClick, then OnChange.
    void UserSelect(int index);

    // "INDEX TEXT".
    std::string ScriptText() const override;

    virtual bool Editable() const { return false; }

protected:
    void SetTextOnly(const std::string& text);

private:
    std::vector<std::string> items_;
    int index_ = -1;
    std::string text_;
};

class EditableList : public DropDownList {
public:
    using DropDownList::DropDownList;

    // From code: no event; the selection index follows (the item equal to the
    // text, case-sensitive, or -1).
    void SetText(const std::string& text);
    // The user replaces the text by typing: the index follows as in SetText,
    // then OnChange.
    void UserType(const std::string& text);

    bool Editable() const override { return true; }
};

} // namespace kelvara::forms
