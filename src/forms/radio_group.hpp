// A box of radio choices given as a list of captions, one of them on.
#pragma once

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

class RadioGroup : public Control {
public:
    using Control::Control;

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& items);
    // Index of the choice that is on, -1 for none.
    int ItemIndex() const { return index_; }
    // From code: no event; an index outside the items turns every choice off.
    void SetItemIndex(int index);
    // Number of columns in which the choices are laid out.
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    Event OnClick;
    // The user turns choice `index` on: OnClick (raised only when it changes).
    void UserSelect(int index);

    // "INDEX CAPTION" of the choice that is on ("-1 " for none).
    std::string ScriptText() const override;

private:
    std::vector<std::string> items_;
    int index_ = -1;
    int columns_ = 1;
};

} // namespace kelvara::forms
