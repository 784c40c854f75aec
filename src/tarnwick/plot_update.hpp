// From the plot grid to the plot record: equal-area projection, normalisation to
// multiples of a random distribution, the blue-cyan-green-yellow-red colour scale
// and the coordinate ranges shown.
#pragma once

#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

// Colour of step c (0..1023) of the scale: 0 blue, 256 cyan, 512 green, 768 yellow,
// 1023 red; c outside the range is clamped.
TColor PoleFigureColor(int c);

// Colour of a signed difference at position f (0..1) of a range centred on 0: blue
// (f = 0, most negative) through white (f = 1/2, no difference) to red (f = 1); the
// two arms are straight lines in RGB of equal length, so equal |differences| of either
// sign are equally strong.
TColor DivergingColor(Extended f);

// Position (0..1) of m.r.d. value v on the scale from low to high, linear or
// logarithmic; values outside the range are clamped.
Extended ScaleFraction(Extended v, Extended low, Extended high, bool logarithmic);

// Equal-area radius of a pole at elevation Y (degrees): sin(chi/2)/sqrt(2), 0 at the
// centre (Y = 90) and 0.5 at the rim (Y = 0).
Extended EqualAreaRadius(Extended Y);

// Projects, normalises and colours every point of the plot grid into entry 0 of
// PlotRecs, sets the ranges (from the data while AutoX/AutoY, otherwise the view
// chosen with the mouse) and lists the displayed points: all of them, or in a
// restricted view those that lie inside it. Draws nothing.
void ComputePlot(PlotterData& data);

// ComputePlot, then LayoutPlot on a w x h drawing area.
void UpdatePlot(PlotterData& data, int w, int h);

} // namespace kelvara::tarnwick
