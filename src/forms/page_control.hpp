// Tabs: a PageControl holds TabSheets, one of which is shown at a time.
#pragma once

#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

class TabSheet;

class PageControl : public Control {
public:
    using Control::Control;

    // The tabs in creation order.
    const std::vector<TabSheet*>& Pages() const { return pages_; }
    int ActivePageIndex() const { return active_; }
    TabSheet* ActivePage() const;
    // From code: no event.
    void SetActivePageIndex(int index);

    // The active tab changed by the user.
    Event OnChange;
    // The user picks tab `index`: OnChange when it differs from the active one.
    void UserSelect(int index);

    // "INDEX CAPTION" of the active tab.
    std::string ScriptText() const override;

private:
    friend class TabSheet;
    std::vector<TabSheet*> pages_;
    int active_ = 0;
};

// A tab; controls on it take it as their parent. Controls on a tab that is not
// the active one stay usable from the window logic and from scripts.
class TabSheet : public Control {
public:
    TabSheet(PageControl& pages, std::string name, const std::string& caption);
    ~TabSheet() override;
    PageControl& Pages() const { return pages_; }
    int PageIndex() const;
    bool Focusable() const override { return false; }

private:
    PageControl& pages_;
};

} // namespace kelvara::forms
