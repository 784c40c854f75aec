/*
 * Decides from environment variables whether a window can be opened, and prints advice to use
 * batch mode when not. A variable set to the empty text counts as unset.
 */
#include "gui/display_check.hpp"

#include <cstdlib>
#include <iostream>

namespace kelvara::gui {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

int ReportNoDisplay(const std::string& program) {
    std::cerr << program
              << ": no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                 "set).\nRun it on a desktop, or run a script without a display: "
              << program << " --batch FILE\n";
    return 1;
}

} // namespace kelvara::gui
