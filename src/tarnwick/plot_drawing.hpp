// Layout and painting of the plot record on a Canvas: pixel positions of the
// displayed points, their squares, the file name, the value range and the frame.
#pragma once

#include <string>
#include <string_view>

#include "tarnwick/canvas.hpp"
#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

// Width kept right of the square figure for the colour bar and its labels, pixels.
constexpr int ColorBarSpace = 72;

// Side of the square drawing inside a surface of w x h pixels, the colour bar's
// space kept free on the right.
inline int PlotSquare(int w, int h) {
    const int room = w - ColorBarSpace;
    return room < h ? room : h;
}

// The value-range text drawn below the figure: "max/min=" max "/" min, 2 decimals.
std::string MaxMinText(const Plot_Record& rec);

// Computes the pixel position of every displayed point inside the square part of a
// w x h surface and draws the plot (nothing before the first pole figure is read).
// `label` is the text shown in the top-left corner (the file name without folder).
void LayoutPlot(Canvas& canvas, int w, int h, PlotterData& data, std::string_view label);

// Draws the plot from the stored pixel positions and colours (repaint, clipboard).
void DrawPlot(Canvas& canvas, int w, int h, const PlotterData& data, std::string_view label);

} // namespace kelvara::tarnwick
