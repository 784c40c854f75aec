/*
 * Places the displayed points of record entry 1 in pixel space. LayoutPlot sizes the plot area as
 * the square from PlotSquare minus the margins. It then maps each point's plot coordinates
 * linearly from the shown range into that area, with y flipped so that larger values lie higher.
 */
#include "tarnwick/plot_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "core/number_format.hpp"

namespace kelvara::tarnwick {

namespace {

// Number of displayed points that the arrays of entry 1 can hold.
int ShownCount(const Plot_Record& rec) {
    // Element 0 is unused, so the arrays hold size - 1 points; NPTS[1] is clamped to this so that
    // the loop cannot index past any array.
    const int capacity = static_cast<int>(std::min({rec.PlotXCoord[1].size(),
                                                    rec.PlotYCoord[1].size(), rec.Colors.size()})) -
                         1;
    return std::clamp(rec.NPTS[1], 0, std::max(capacity, 0));
}

} // namespace

std::string MaxMinText(const Plot_Record& rec) {
    using core::FloatFormat;
    return "max/min=" + core::FloatToStrF(rec.GMaxZ, FloatFormat::Fixed, 15, 2) + "/" +
           core::FloatToStrF(rec.GMinZ, FloatFormat::Fixed, 15, 2);
}

void LayoutPlot(int w, int h, PlotterData& data) {
    if (data.RecordCount < 1) return;
    Plot_Record& rec = data.Plot();
    const int s = PlotSquare(w, h);
    rec.Width = s - rec.MarginLeft - rec.MarginRight;
    rec.Height = s - rec.MarginTop - rec.MarginBottom;
    // A zero-width range would divide by zero, so the pixel positions are left as they were.
    if (rec.GMaxX == rec.GMinX || rec.GMaxY == rec.GMinY) return;
    rec.Lines[1] = false;
    rec.Errorbars[1] = false;
    rec.DrawSymbolBorder = false;
    const int n = ShownCount(rec);
    const Extended spanX = s - rec.MarginLeft - rec.MarginRight;
    const Extended spanY = s - rec.MarginTop - rec.MarginBottom;
    for (int j = 1; j <= n; ++j) {
        const Extended fx = (rec.PlotX[1][j] - rec.GMinX) / (rec.GMaxX - rec.GMinX);
        const Extended fy = (rec.PlotY[1][j] - rec.GMinY) / (rec.GMaxY - rec.GMinY);
        rec.PlotXCoord[1][j] = rec.MarginLeft + static_cast<int>(std::lround(fx * spanX));
        rec.PlotYCoord[1][j] = s - rec.MarginBottom - static_cast<int>(std::lround(fy * spanY));
    }
}

} // namespace kelvara::tarnwick
