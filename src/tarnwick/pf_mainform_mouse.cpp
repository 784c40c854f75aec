// Mouse handling of the drawing area: picking points, and the Ctrl-drag that
// restricts the view to a rectangle (left again with "Full view").
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"

#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/plot_drawing.hpp"

namespace kelvara::tarnwick {

namespace {

// A rubber band narrower than this (pixels) is taken for a click, not a region.
constexpr int SmallestZoom = 3;

// The plot area of the square drawing in a w x h paint area.
struct PlotArea {
    int Left, Top, Right, Bottom;
    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

PlotArea AreaOf(const Plot_Record& rec, int w, int h) {
    const int s = PlotSquare(w, h);
    return {rec.MarginLeft, rec.MarginTop, s - rec.MarginRight, s - rec.MarginBottom};
}

// Plot coordinates of a pixel of the drawing. The plot is drawn into the square
// part of the paint area, so the mapping uses the square's plot area.
void PixelToPlot(const Plot_Record& rec, const PlotArea& a, int x, int y, Extended& px,
                 Extended& py) {
    const Extended w = std::max(a.Right - a.Left, 1), h = std::max(a.Bottom - a.Top, 1);
    px = rec.GMinX + (rec.GMaxX - rec.GMinX) * (x - a.Left) / w;
    py = rec.GMinY + (rec.GMaxY - rec.GMinY) * (1 - (y - a.Top) / h);
}

// The displayed point nearest to plot position (x, y), or 0.
int NearestShown(const Plot_Record& rec, Extended x, Extended y) {
    const int n = std::min<int>(rec.NPTS[1], static_cast<int>(rec.PlotX[1].size()) - 1);
    int best = 0;
    Extended bestD = 0;
    for (int j = 1; j <= n; ++j) {
        const Extended dx = rec.PlotX[1][j] - x, dy = rec.PlotY[1][j] - y;
        const Extended d = dx * dx + dy * dy;
        if (best == 0 || d < bestD) {
            best = j;
            bestD = d;
        }
    }
    return best;
}

// "v m.r.d. at phi, chi" for the plot position (x, y) of the equal-area disc (radius
// sin(chi/2)/sqrt(2)); empty outside the disc.
std::string ValueText(const PlotterData& data, Extended x, Extended y) {
    const Plot_Record& rec = data.Plot();
    const Extended r = std::sqrt(x * x + y * y);
    if (r > 0.5L || data.Mean == 0) return {};
    const int j = NearestShown(rec, x, y);
    if (j == 0) return {};
    const Extended chi = core::RadToDeg(2 * std::asin(std::min<Extended>(r * std::sqrt(2.0L), 1)));
    Extended phi = r > 0 ? core::RadToDeg(std::atan2(y, x)) : 0;
    if (phi < 0) phi += 360;
    using core::FloatFormat;
    const std::string value =
        PointMeasured(data.Grid, rec.SelIndex[j])
            ? core::FloatToStrF(rec.PlotZ[j] / data.Mean, FloatFormat::Fixed, 15, 2) + " m.r.d."
            : std::string("not measured");
    return value + " at phi " + core::FloatToStrF(phi, FloatFormat::Fixed, 15, 1) + ", chi " +
           core::FloatToStrF(chi, FloatFormat::Fixed, 15, 1);
}

} // namespace

bool TPFMainForm::RestrictedView() const {
    return !Data.Plot().AutoX || !Data.Plot().AutoY;
}

void TPFMainForm::PaintBox2MouseDown(const forms::MouseEvent& m) {
    Plot_Record& rec = Data.Plot();
    rec.ClickX = m.X;
    rec.ClickY = m.Y;
    const PlotArea area = AreaOf(rec, PaintWidth(), PaintHeight());
    if (!area.Contains(m.X, m.Y) || Data.Grid.GridCount <= 0 || !Loaded()) return;
    const int n = std::min<int>(rec.NPTS[1], static_cast<int>(rec.PlotXCoord[1].size()) - 1);
    const TPoint symbol = DrawnSymbolSize(Data);
    for (int j = 1; j <= n; ++j) {
        if (std::abs(m.X - rec.PlotXCoord[1][j]) > symbol.X ||
            std::abs(m.Y - rec.PlotYCoord[1][j]) > symbol.Y)
            continue;
        const int g = rec.SelIndex[j];
        if (m.Button == forms::MouseButton::Left && m.Shift && m.Ctrl) {
            rec.SubSel.push_back(g);
        } else {
            rec.SubSel.assign(1, 0);
            rec.SubSel.push_back(g);
        }
        rec.SubSel[0] = static_cast<int>(rec.SubSel.size()) - 1;
        break;
    }
    PixelToPlot(rec, area, m.X, m.Y, rec.MClickToXVal, rec.MClickToYVal);
    const std::string value = ValueText(Data, rec.MClickToXVal, rec.MClickToYVal);
    StatusBar1.SetPanelText(1, value.empty() ? std::string() : "picked " + value);
    PaintBox2.Invalidate();
    if (m.Button == forms::MouseButton::Left && m.Ctrl && !m.Shift && !m.Alt) {
        Drawing = true;
        Origin = MovePt = {m.X, m.Y};
    }
}

void TPFMainForm::PaintBox2MouseMove(const forms::MouseEvent& m) {
    const PlotArea area = AreaOf(Data.Plot(), PaintWidth(), PaintHeight());
    if (!Drawing) {
        if (!Loaded() || !area.Contains(m.X, m.Y)) {
            StatusBar1.SetPanelText(0, "");
            return;
        }
        Extended x = 0, y = 0;
        PixelToPlot(Data.Plot(), area, m.X, m.Y, x, y);
        StatusBar1.SetPanelText(0, ValueText(Data, x, y));
        return;
    }
    MovePt = {std::clamp(m.X, area.Left, area.Right), std::clamp(m.Y, area.Top, area.Bottom)};
    PaintBox2.Invalidate();
}

void TPFMainForm::PaintBox2MouseUp(const forms::MouseEvent& m) {
    if (!Drawing || m.Button != forms::MouseButton::Left) return;
    if (m.Shift && m.Ctrl) return;
    Drawing = false;
    PaintBox2.Invalidate();
    const int left = std::min(Origin.X, MovePt.X), right = std::max(Origin.X, MovePt.X);
    const int top = std::min(Origin.Y, MovePt.Y), bottom = std::max(Origin.Y, MovePt.Y);
    if (right - left < SmallestZoom || bottom - top < SmallestZoom) return;
    Plot_Record& rec = Data.Plot();
    const PlotArea area = AreaOf(rec, PaintWidth(), PaintHeight());
    Extended x1, y1, x2, y2;
    PixelToPlot(rec, area, left, bottom, x1, y1);
    PixelToPlot(rec, area, right, top, x2, y2);
    // The view keeps the figure's proportions: the shorter side of the rectangle is
    // widened about its centre to the longer one.
    const Extended side = std::max(x2 - x1, y2 - y1);
    const Extended cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    rec.GMinX = cx - side / 2;
    rec.GMaxX = cx + side / 2;
    rec.GMinY = cy - side / 2;
    rec.GMaxY = cy + side / 2;
    rec.AutoX = rec.AutoY = false;
    RedrawPlot();
}

void TPFMainForm::FullView1Click() {
    Data.Plot().AutoX = Data.Plot().AutoY = true;
    if (Loaded()) RedrawPlot();
}

} // namespace kelvara::tarnwick
