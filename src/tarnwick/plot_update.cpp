#include "tarnwick/plot_update.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "tarnwick/plot_drawing.hpp"

namespace kelvara::tarnwick {

namespace {

// The azimuth of a plotted point is converted with this 6-digit value of pi; the
// drawn figure is turned by about 1e-6 rad against the exact projection.
constexpr Extended AzimuthPi = 3.14159L;

struct Range {
    Extended Min = 0, Max = 0;
};

// Tick values of the axes; kept in the record although pole figures draw no axes.
void ComputeTicks(Plot_Record& rec) {
    auto labels = [](int count, Extended lo, Extended hi, int digits) {
        std::vector<std::string> out;
        for (int k = 0; k < count; ++k) {
            const Extended v = count > 1 ? lo + (hi - lo) * k / (count - 1) : lo;
            out.push_back(core::FloatToStrF(v, core::FloatFormat::Fixed, 15, digits));
        }
        return out;
    };
    rec.DividerX = std::max(rec.NumXTics - 1, 1);
    rec.DividerY = std::max(rec.NumYTics - 1, 1);
    rec.XLabels = labels(rec.NumXTics, rec.GMinX, rec.GMaxX, rec.XDigits);
    rec.YLabels = labels(rec.NumYTics, rec.GMinY, rec.GMaxY, rec.YDigits);
}

// The points of the grid that lie in the view: every point in the full view; in a
// restricted view those whose square (as drawn) reaches into it.
bool InView(const Plot_Record& rec, TPoint symbol, Extended x, Extended y) {
    if (rec.AutoX && rec.AutoY) return true;
    const Extended mx = rec.Width > 0 ? (rec.GMaxX - rec.GMinX) * symbol.X / rec.Width : 0;
    const Extended my = rec.Height > 0 ? (rec.GMaxY - rec.GMinY) * symbol.Y / rec.Height : 0;
    return x >= rec.GMinX - mx && x <= rec.GMaxX + mx && y >= rec.GMinY - my && y <= rec.GMaxY + my;
}

} // namespace

Extended ScaleFraction(Extended v, Extended low, Extended high, bool logarithmic) {
    if (!(high > low)) return 0;
    Extended f = 0;
    if (logarithmic && low > 0)
        f = std::log(std::max(v, low) / low) / std::log(high / low);
    else
        f = (v - low) / (high - low);
    return std::clamp<Extended>(f, 0, 1);
}

Extended EqualAreaRadius(Extended Y) {
    return std::sin(core::DegToRad(90 - Y) / 2) / std::sqrt(2.0L);
}

void ComputePlot(PlotterData& data) {
    Plot_Record& rec = data.Plot();
    const PlotGrid& grid = data.Grid;
    rec.PoleFigurePlot = true;
    rec.TwoDPlot = true;
    rec.NRCS = 1;
    const int n = grid.GridCount;
    if (n < 1) return;
    if (static_cast<int>(rec.Selected.size()) < n + 1) SizePointArrays(rec, n + 1);

    // Projection and normalisation of every grid point, in grid order.
    RealArray x(n + 1), y(n + 1), v(n + 1);
    for (int g = 1; g <= n; ++g) {
        const Extended r = EqualAreaRadius(grid.GridY[g]);
        x[g] = r * std::cos(grid.GridX[g] * AzimuthPi / 180);
        y[g] = r * std::sin(grid.GridX[g] * AzimuthPi / 180);
        v[g] = grid.GridZ[g];
    }
    rec.LeftTitle.clear();
    rec.BottomTitle.clear();
    rec.Errorbars[1] = false;
    // One m.r.d. is the area-weighted mean of the 5-degree grid the plot grid came
    // from, the same a written file's title uses.
    const Extended mean = data.Mean;
    RealArray norm = v;
    if (mean != 0)
        for (int g = 1; g <= n; ++g)
            norm[g] /= mean;
    // The range of the measured points: an unmeasured rim is not data.
    int iMax = 0, iMin = 0;
    for (int g = 1; g <= n; ++g) {
        if (!PointMeasured(grid, g)) continue;
        if (iMax == 0 || norm[g] > norm[iMax]) iMax = g;
        if (iMin == 0 || norm[g] < norm[iMin]) iMin = g;
    }
    const Extended vMax = iMax ? norm[iMax] : 0, vMin = iMin ? norm[iMin] : 0;
    rec.GMaxZ = vMax;
    rec.GMinZ = vMin;
    const ColorScale& scale = data.Scale;
    const bool logarithmic = scale.Fixed && scale.Logarithmic && scale.Min > 0;
    // The colours span the measured 5-degree data (which the plot grid interpolates,
    // so that its values lie within), the range a written file's title states.
    const Extended dataMin = mean != 0 ? data.Statistics.Min / mean : vMin;
    const Extended dataMax = mean != 0 ? data.Statistics.Max / mean : vMax;
    data.ScaleLow = scale.Fixed && scale.Max > scale.Min ? scale.Min : dataMin;
    data.ScaleHigh = scale.Fixed && scale.Max > scale.Min ? scale.Max : dataMax;
    if (data.Difference) {
        // Centred on 0, as far below as above, so that white means no difference.
        const Extended reach = std::max(std::fabs(dataMin), std::fabs(dataMax));
        data.ScaleLow = reach > 0 ? -reach : -1;
        data.ScaleHigh = reach > 0 ? reach : 1;
    }

    // The view unless one was chosen with the mouse: the same square around the disc
    // whatever the size or turn, so that the disc is round and the sample axes are
    // labelled outside its rim.
    const Range rx{-PoleFigureReach, PoleFigureReach}, ry = rx;
    rec.MinX[1] = rx.Min;
    rec.MaxX[1] = rx.Max;
    rec.MinY[1] = ry.Min;
    rec.MaxY[1] = ry.Max;
    if (rec.AutoX) {
        rec.GMinX = rx.Min;
        rec.GMaxX = rx.Max;
    }
    if (rec.AutoY) {
        rec.GMinY = ry.Min;
        rec.GMaxY = ry.Max;
    }
    data.Magnification =
        (rec.AutoX || rec.GMaxX <= rec.GMinX) ? 1 : (rx.Max - rx.Min) / (rec.GMaxX - rec.GMinX);
    const TPoint symbol = DrawnSymbolSize(data);

    // The displayed points: display position i shows grid point SelIndex[i].
    int shown = 0;
    for (int g = 1; g <= n; ++g) {
        rec.Selected[g] = InView(rec, symbol, x[g], y[g]);
        rec.RecIndex[g] = 0;
        if (!rec.Selected[g]) continue;
        ++shown;
        rec.SelIndex[shown] = g;
        rec.RecIndex[g] = shown;
        rec.PlotX[1][shown] = x[g];
        rec.PlotY[1][shown] = y[g];
        rec.YErr[1][shown] = 0;
        rec.PlotZ[shown] = v[g];
        const Extended f = ScaleFraction(norm[g], data.ScaleLow, data.ScaleHigh,
                                         logarithmic && !data.Difference);
        rec.Colors[shown] = data.Difference ? DivergingColor(f) : MapColor(data.Map, f);
    }
    rec.NPTS[1] = shown;
    ComputeTicks(rec);
}

void UpdatePlot(PlotterData& data, int w, int h) {
    ComputePlot(data);
    LayoutPlot(w, h, data);
}

} // namespace kelvara::tarnwick
