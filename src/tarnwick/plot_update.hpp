// From the plot grid to the plot record: equal-area projection, normalisation to
// multiples of a random distribution, the colours (plot_colour_map) and the
// coordinate ranges shown.
#pragma once

#include "tarnwick/plot_colour_map.hpp"
#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

// Position (0..1) of m.r.d. value v on the scale from low to high, linear or
// logarithmic; values outside the range are clamped.
Extended ScaleFraction(Extended v, Extended low, Extended high, bool logarithmic);

// Half the side of the square of plot coordinates shown in the full view: the disc
// (radius 0.5) and a tenth of its radius around it for the sample axes' labels.
constexpr Extended PoleFigureReach = 0.55L;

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
