// Whether a window can be opened at all, and the pointer to batch mode when not.
#pragma once

#include <string>

namespace kelvara::gui {

// True when an X11 or Wayland display is named, or Qt is told which platform to use.
bool HasDisplay();

// Writes why `program` cannot open its window and how to run a script instead;
// returns the exit status for main().
int ReportNoDisplay(const std::string& program);

} // namespace kelvara::gui
