// The pole figure as a toolkit-free picture: the equal-area disc tiled by one cell
// per displayed grid point (edge to edge at any size), its rim, the sample axes
// labelled RD (x, azimuth 0) and TD (y, azimuth 90), the title with the reflection
// and the file, the value range, a colour bar in m.r.d., the contour lines at the
// chosen levels (also marked across the colour bar) and a marker at every picked
// point. The pixel geometry is that of LayoutPlot, so that the mouse
// handling and the picture agree.
#pragma once

#include <string>

#include "forms/picture.hpp"
#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

struct PoleFigureLabels {
    std::string Title;      // top line: reflection and file
    std::string Horizontal; // at the right end of the x axis
    std::string Vertical;   // at the top end of the y axis
};

// The picture of the plot record (after ComputePlot and LayoutPlot) on a w x h area;
// an empty picture of the window's background before the first pole figure.
forms::Picture PoleFigurePicture(const PlotterData& data, int w, int h,
                                 const PoleFigureLabels& labels);

// Ticks of a colour bar over [low, high]: about five round values (1, 2 or 5 times
// a power of ten apart) on a linear scale; 1, 2, 5 times powers of ten on a
// logarithmic one. Each with its fraction of the bar's height.
std::vector<forms::PictureColorBar::Tick> ColorBarTicks(Extended low, Extended high,
                                                        bool logarithmic);

} // namespace kelvara::tarnwick
