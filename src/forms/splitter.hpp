// A bar between two boxes that the user drags to share the width between them.
#pragma once

#include "forms/control.hpp"

namespace kelvara::forms {

class Splitter : public Control {
public:
    using Control::Control;

    // Width of the box before the bar, in pixels (0: not set, toolkit default).
    int Position() const { return position_; }
    void SetPosition(int position);

    Event OnMoved;
    // The user drags the bar: OnMoved.
    void UserMove(int position);

    bool Focusable() const override { return false; }
    std::string ScriptText() const override { return std::to_string(position_); }

private:
    int position_ = 0;
};

} // namespace kelvara::forms
