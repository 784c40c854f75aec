// A status bar of text panels.
#pragma once

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

struct StatusPanel {
    std::string Text;
    int Width = 100; // pixels; the last panel takes the rest of the bar
};

class StatusBar : public Control {
public:
    using Control::Control;

    const std::vector<StatusPanel>& Panels() const { return panels_; }
    // Sets the number of panels and their widths; texts of kept panels stay.
    void SetPanelWidths(const std::vector<int>& widths);
    // Text of panel `index`; empty for a panel that does not exist.
    const std::string& PanelText(int index) const;
    // Writing a panel that does not exist does nothing.
    void SetPanelText(int index, const std::string& text);

    bool Focusable() const override { return false; }
    // The panels' texts separated by " | ".
    std::string ScriptText() const override;

private:
    std::vector<StatusPanel> panels_;
};

} // namespace kelvara::forms
