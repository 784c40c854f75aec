// Layout of the plot record in the drawing area: the pixel position of every
// displayed point inside the square figure, which the mouse handling uses. What is
// drawn is the picture of pf_picture.
#pragma once

#include <string>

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

// The value-range text of the plot summary: "max/min=" max "/" min, 2 decimals.
std::string MaxMinText(const Plot_Record& rec);

// Computes the pixel position of every displayed point inside the square part of a
// w x h drawing area (nothing before the first pole figure is read).
void LayoutPlot(int w, int h, PlotterData& data);

} // namespace kelvara::tarnwick
