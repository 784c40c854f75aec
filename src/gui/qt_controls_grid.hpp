// Binding of a text grid to a GridWidget (part of qt_controls).
#pragma once

#include <memory>

#include "gui/qt_controls.hpp"

namespace kelvara::gui {

std::unique_ptr<ControlBinding> MakeGridBinding(forms::TextGrid& grid, FormBinding& binding,
                                                QWidget* parent);

} // namespace kelvara::gui
