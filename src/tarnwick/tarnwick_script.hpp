// Script commands of the plotter window, added to the forms script language:
//
//   resize W H                 the drawing area becomes W x H pixels (window resize)
//   paint PATH                 writes the drawing area as PNG, or SVG for a .svg PATH
//   polefigure N               shows pole figure N (1-based) of the file on display
//   mouse down|move|up X Y [left|right|middle] [ctrl] [shift] [alt]
//                              a mouse action at pixel (X, Y) of the drawing area
//   drag X1 Y1 X2 Y2           Ctrl-drag with the left button from (X1, Y1) to (X2, Y2)
//   contours [LEVEL...]        contour lines at the m.r.d. levels (none without levels),
//                              as typed into ContourEdit and confirmed with Enter
//   plot                       writes what the drawing shows: "plot: LABEL, N of M
//                              points, max/min=MAX/MIN, full view|restricted view"
//                              ("plot: empty" before the first pole figure)
#pragma once

#include <string>

#include "forms/script_runner.hpp"
#include "tarnwick/pf_mainform.hpp"

namespace kelvara::tarnwick {

void AddTarnwickCommands(forms::ScriptRunner& runner, TPFMainForm& form);

// The summary line of the `plot` command.
std::string PlotSummary(const TPFMainForm& form);

// Writes the picture of the drawing area to PATH (PNG; SVG when PATH ends in
// ".svg"). Returns an empty text or why it failed.
std::string PaintToFile(TPFMainForm& form, const std::string& path);

} // namespace kelvara::tarnwick
