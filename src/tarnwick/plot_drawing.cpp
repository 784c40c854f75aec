#include "tarnwick/plot_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "core/number_format.hpp"

namespace kelvara::tarnwick {

namespace {

// Number of displayed points that the arrays of entry 1 can hold.
int ShownCount(const Plot_Record& rec) {
    const int capacity = static_cast<int>(std::min({rec.PlotXCoord[1].size(),
                                                    rec.PlotYCoord[1].size(), rec.Colors.size()})) -
                         1;
    return std::clamp(rec.NPTS[1], 0, std::max(capacity, 0));
}

// Clears the surface and fills the plot area of the s x s drawing.
void ClearAndFillPlotArea(Canvas& canvas, int w, int h, int s, const Plot_Record& rec) {
    canvas.FillRect(0, 0, w, h, canvas.Background());
    canvas.FillRect(rec.MarginLeft, rec.MarginTop, s - rec.MarginRight, s - rec.MarginBottom,
                    rec.BackGColor);
}

void FillSquares(Canvas& canvas, const PlotterData& data) {
    const Plot_Record& rec = data.Plot();
    const int n = ShownCount(rec);
    const TPoint symbol = DrawnSymbolSize(data);
    const int sx = symbol.X, sy = symbol.Y;
    for (int j = 1; j <= n; ++j) {
        const int px = rec.PlotXCoord[1][j], py = rec.PlotYCoord[1][j];
        // The square centred on the point: pixels px - sx .. px + sx inclusive.
        canvas.FillRect(px - sx, py - sy, px + sx + 1, py + sy + 1, rec.Colors[j]);
    }
}

// Texts, the frame of the plot area, and the margins cleared around it so that
// squares reaching beyond the frame are cut off.
void DrawFrame(Canvas& canvas, int w, int h, int s, const Plot_Record& rec,
               std::string_view label) {
    const int left = rec.MarginLeft, top = rec.MarginTop;
    const int right = s - rec.MarginRight, bottom = s - rec.MarginBottom;
    canvas.TextOut(left + 4, top + 1, label, clBlack, rec.BackGColor);
    canvas.TextOut(left + 4, s - rec.MarginBottom - rec.MarginTop - 3, MaxMinText(rec), clBlack,
                   rec.BackGColor);
    const TColor bg = canvas.Background();
    canvas.FillRect(0, 0, left, h, bg);
    canvas.FillRect(right + 1, 0, w, h, bg);
    canvas.FillRect(0, 0, w, top, bg);
    canvas.FillRect(0, bottom + 1, w, h, bg);
    canvas.PolygonOutline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, clBlack);
}

} // namespace

std::string MaxMinText(const Plot_Record& rec) {
    using core::FloatFormat;
    return "max/min=" + core::FloatToStrF(rec.GMaxZ, FloatFormat::Fixed, 15, 2) + "/" +
           core::FloatToStrF(rec.GMinZ, FloatFormat::Fixed, 15, 2);
}

void LayoutPlot(Canvas& canvas, int w, int h, PlotterData& data, std::string_view label) {
    if (data.RecordCount < 1) return;
    Plot_Record& rec = data.Plot();
    const int s = PlotSquare(w, h);
    ClearAndFillPlotArea(canvas, w, h, s, rec);
    rec.Width = s - rec.MarginLeft - rec.MarginRight;
    rec.Height = s - rec.MarginTop - rec.MarginBottom;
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
    if (rec.TwoDPlot) FillSquares(canvas, data);
    DrawFrame(canvas, w, h, s, rec, label);
}

void DrawPlot(Canvas& canvas, int w, int h, const PlotterData& data, std::string_view label) {
    if (data.RecordCount < 1) return;
    const Plot_Record& rec = data.Plot();
    const int s = PlotSquare(w, h);
    ClearAndFillPlotArea(canvas, w, h, s, rec);
    FillSquares(canvas, data);
    DrawFrame(canvas, w, h, s, rec, label);
}

} // namespace kelvara::tarnwick
