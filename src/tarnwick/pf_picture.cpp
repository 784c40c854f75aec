#include "tarnwick/pf_picture.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "tarnwick/pf_contours.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"

namespace kelvara::tarnwick {

namespace {

using forms::PictureColor;
using forms::PicturePoint;

constexpr PictureColor Ink{0, 0, 0};
constexpr PictureColor WindowBackground{240, 240, 240};
constexpr PictureColor ContourInk{20, 20, 20};
// Arcs of cells and of the rim are drawn as chords of at most this many degrees.
constexpr Extended ArcStep = 2;

PictureColor P(TColor c) {
    return {c.r, c.g, c.b};
}

// Plot coordinates -> pixels, as LayoutPlot maps them (without its rounding).
struct PixelMap {
    Extended Left, Bottom, SpanX, SpanY, MinX, MinY, RangeX, RangeY;
    PicturePoint operator()(Extended x, Extended y) const {
        return {static_cast<double>(Left + (x - MinX) / RangeX * SpanX),
                static_cast<double>(Bottom - (y - MinY) / RangeY * SpanY)};
    }
    PicturePoint Polar(Extended r, Extended degrees) const {
        const Extended a = core::DegToRad(degrees);
        return (*this)(r * std::cos(a), r * std::sin(a));
    }
};

PixelMap MapOf(const Plot_Record& rec, int s) {
    return {static_cast<Extended>(rec.MarginLeft),
            static_cast<Extended>(s - rec.MarginBottom),
            static_cast<Extended>(s - rec.MarginLeft - rec.MarginRight),
            static_cast<Extended>(s - rec.MarginTop - rec.MarginBottom),
            rec.GMinX,
            rec.GMinY,
            rec.GMaxX - rec.GMinX,
            rec.GMaxY - rec.GMinY};
}

// The annular sector from radius r1 to r2 and azimuth a1 to a2 (degrees).
std::vector<PicturePoint> Sector(const PixelMap& map, Extended r1, Extended r2, Extended a1,
                                 Extended a2) {
    const int steps = std::max(1, static_cast<int>(std::ceil((a2 - a1) / ArcStep)));
    std::vector<PicturePoint> corners;
    for (int k = 0; k <= steps; ++k)
        corners.push_back(map.Polar(r2, a1 + (a2 - a1) * k / steps));
    for (int k = steps; k >= 0; --k)
        corners.push_back(map.Polar(r1, a1 + (a2 - a1) * k / steps));
    return corners;
}

// One cell per displayed point: halfway to the neighbouring rings and azimuths, the
// rim ring reaching the rim and the centre point a disc.
void AddCells(forms::Picture& picture, const PlotterData& data, const PixelMap& map) {
    const Plot_Record& rec = data.Plot();
    const PlotGrid& grid = data.Grid;
    const std::vector<GridRing> rings = GridRings(grid);
    // A figure measured to a tilt below 90 degrees ends at that tilt's circle; beyond
    // it the disc stays blank.
    const Extended edge = data.MeasuredChi >= 0 ? EqualAreaRadius(90 - data.MeasuredChi) : 0.5L;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const GridRing& ring = rings[k];
        const Extended outer = std::min(
            edge, k == 0 ? ring.Radius : (ring.Radius + rings[k - 1].Radius) / 2);
        const Extended inner = k + 1 < rings.size() ? (ring.Radius + rings[k + 1].Radius) / 2 : 0;
        const int n = ring.Last - ring.First + 1;
        const Extended half = n > 1 ? 180.0L / n : 180;
        for (int g = ring.First; g <= ring.Last; ++g) {
            const int shown = g < static_cast<int>(rec.RecIndex.size()) ? rec.RecIndex[g] : 0;
            if (shown < 1 || shown >= static_cast<int>(rec.Colors.size())) continue;
            if (!PointMeasured(grid, g) || inner >= outer) continue;
            const Extended a = n > 1 ? grid.GridX[g] : 0;
            picture.Add(forms::PictureCell{Sector(map, inner, outer, a - half, a + half),
                                           P(rec.Colors[shown])});
        }
    }
}

std::vector<PicturePoint> Circle(const PixelMap& map, Extended r) {
    std::vector<PicturePoint> points;
    for (Extended a = 0; a < 360; a += ArcStep)
        points.push_back(map.Polar(r, a));
    return points;
}

std::string Number(Extended v, int decimals) {
    return core::FloatToStrF(v, core::FloatFormat::Fixed, 15, decimals);
}

void AddColorBar(forms::Picture& picture, const PlotterData& data, int s, int h) {
    const bool logarithmic = data.Scale.Fixed && data.Scale.Logarithmic &&
                             data.Scale.Min > 0 && !data.Difference;
    forms::PictureColorBar bar;
    // As tall as the figure's square, whatever room the window leaves below it.
    const double top = 34, bottom = std::max(top + 20, std::min(h, s) - 30.0);
    bar.Frame = {s + 8.0, top, 16, bottom - top};
    for (int c = 0; c < 1024; c += 8)
        bar.Colors.push_back(P(data.Difference ? DivergingColor((c + 4) / 1023.0L)
                                               : MapColor(data.Map, (c + 4) / 1023.0L)));
    bar.Ticks = ColorBarTicks(data.ScaleLow, data.ScaleHigh, logarithmic);
    bar.Title = "m.r.d.";
    bar.Ink = Ink;
    const forms::PictureRect frame = bar.Frame;
    picture.Add(std::move(bar));
    // Each contour level in the bar's range as a line across it.
    for (Extended level : data.ContourLevels) {
        if (level < data.ScaleLow || level > data.ScaleHigh) continue;
        const double y =
            frame.Top +
            frame.Height * (1 - static_cast<double>(ScaleFraction(level, data.ScaleLow,
                                                                  data.ScaleHigh, logarithmic)));
        picture.Add(forms::PicturePolyline{
            {{frame.Left, y}, {frame.Left + frame.Width, y}}, ContourInk, 1.5, false, false});
    }
}

// The rim, ticks of the sample axes outside it and their labels beyond the ticks:
// RD right of the rim (azimuth 0), TD above it (azimuth 90).
void AddAxes(forms::Picture& picture, const PixelMap& map, const PoleFigureLabels& labels) {
    picture.Add(forms::PicturePolyline{Circle(map, 0.5L), Ink, 1.2, true});
    for (int a = 0; a < 360; a += 90)
        picture.Add(forms::PicturePolyline{{map.Polar(0.5L, a), map.Polar(0.53L, a)}, Ink, 1.2});
    const PicturePoint right = map(0.535L, 0), up = map(0, 0.535L);
    using forms::TextAlign;
    picture.Add(forms::PictureText{{right.X + 2, right.Y},
                                   labels.Horizontal,
                                   Ink,
                                   12,
                                   TextAlign::Start,
                                   TextAlign::Centre,
                                   true});
    picture.Add(forms::PictureText{
        {up.X, up.Y - 1}, labels.Vertical, Ink, 12, TextAlign::Centre, TextAlign::End, true});
}

// The contour lines at the chosen levels, over the cells and under the axes.
void AddContours(forms::Picture& picture, const PlotterData& data, const PixelMap& map) {
    for (Extended level : data.ContourLevels)
        for (const ContourSegment& c : ContourSegments(data.Grid, data.Mean, level))
            picture.Add(forms::PicturePolyline{{map(c.X1, c.Y1), map(c.X2, c.Y2)}, ContourInk, 1});
}

// "contours 1, 2, 4 m.r.d." below the value range; empty without contour lines.
std::string ContourText(const std::vector<Extended>& levels) {
    std::string text;
    for (Extended v : levels)
        text += (text.empty() ? "contours " : ", ") + core::FloatToStr(v);
    return text.empty() ? text : text + " m.r.d.";
}

// The measured 5-degree data's largest and smallest value (and a difference's mean)
// in m.r.d.: the values the colour bar spans and a saved file's title states.
std::string RangeText(const PlotterData& data) {
    if (data.Mean == 0) return {};
    const PoleFigureStatistics& s = data.Statistics;
    if (data.Difference)
        return "difference max " + Number(s.Max / data.Mean, 2) + "  min " +
               Number(s.Min / data.Mean, 2) + "  mean " + Number(s.Mean / data.Mean, 2) +
               " m.r.d.";
    return "max " + Number(s.Max / data.Mean, 2) + "  min " + Number(s.Min / data.Mean, 2) +
           " m.r.d.";
}

// "measured to 80 deg" for a partial figure, "blank: not measured" when its measured
// part is no longer whole rings (tilted); empty for a complete figure.
std::string CoverageText(Extended measuredChi) {
    if (measuredChi >= 90) return {};
    if (measuredChi < 0) return "blank: not measured";
    return "measured to " + core::FloatToStr(measuredChi) + " deg";
}

// A line of small text at the plot area's left edge, its foot `rise` pixels above the
// area's bottom.
void AddFootLine(forms::Picture& picture, const forms::PictureRect& area, double rise,
                 const std::string& text) {
    picture.Add(forms::PictureText{{area.Left + 4, area.Top + area.Height - rise},
                                   text,
                                   Ink,
                                   11,
                                   forms::TextAlign::Start,
                                   forms::TextAlign::End});
}

// A ring around every point picked with the mouse.
void AddPicks(forms::Picture& picture, const Plot_Record& rec, const PixelMap& map) {
    for (std::size_t k = 1; k < rec.SubSel.size(); ++k) {
        const int g = rec.SubSel[k];
        const int shown = g >= 0 && g < static_cast<int>(rec.RecIndex.size()) ? rec.RecIndex[g] : 0;
        if (shown < 1) continue;
        forms::PictureMarker marker;
        marker.At = map(rec.PlotX[1][shown], rec.PlotY[1][shown]);
        marker.Size = 9;
        marker.Pen = Ink;
        picture.Add(marker);
    }
}

// The bar's two ends labelled with their values (2 decimals), the round ticks that
// would crowd them (closer than EndClearance of the height) left out.
constexpr double EndClearance = 0.06;
std::vector<forms::PictureColorBar::Tick>
WithEnds(std::vector<forms::PictureColorBar::Tick> ticks, Extended low, Extended high) {
    std::vector<forms::PictureColorBar::Tick> out{{0, Number(low, 2)}};
    for (const auto& t : ticks)
        if (t.Fraction > EndClearance && t.Fraction < 1 - EndClearance) out.push_back(t);
    out.push_back({1, Number(high, 2)});
    return out;
}

} // namespace

std::vector<forms::PictureColorBar::Tick> ColorBarTicks(Extended low, Extended high,
                                                        bool logarithmic) {
    std::vector<forms::PictureColorBar::Tick> ticks;
    if (!(high > low)) {
        ticks.push_back({0, Number(low, 2)});
        return ticks;
    }
    auto add = [&](Extended v, int decimals) {
        const Extended f = ScaleFraction(v, low, high, logarithmic);
        ticks.push_back({static_cast<double>(f), Number(v, std::max(decimals, 0))});
    };
    if (logarithmic) {
        for (int e = static_cast<int>(std::floor(std::log10(low))); e <= std::log10(high); ++e)
            for (int m : {1, 2, 5}) {
                const Extended v = m * std::pow(10.0L, e);
                if (v >= low * (1 - 1e-12L) && v <= high * (1 + 1e-12L)) add(v, -e);
            }
        return WithEnds(std::move(ticks), low, high);
    }
    const Extended raw = (high - low) / 5;
    const Extended power = std::pow(10.0L, std::floor(std::log10(raw)));
    Extended step = power;
    for (Extended m : {2.0L, 5.0L, 10.0L})
        if (step < raw) step = m * power;
    const int decimals = static_cast<int>(std::max<Extended>(0, -std::floor(std::log10(step))));
    for (Extended v = std::ceil(low / step - 1e-9L) * step; v <= high * (1 + 1e-12L) + 1e-12L;
         v += step)
        add(v, decimals);
    return WithEnds(std::move(ticks), low, high);
}

forms::Picture PoleFigurePicture(const PlotterData& data, int w, int h,
                                 const PoleFigureLabels& labels) {
    forms::Picture picture;
    picture.Width = w;
    picture.Height = h;
    picture.Background = WindowBackground;
    if (data.RecordCount < 1) return picture;
    const Plot_Record& rec = data.Plot();
    const int s = PlotSquare(w, h);
    if (rec.GMaxX == rec.GMinX || rec.GMaxY == rec.GMinY) return picture;
    const PixelMap map = MapOf(rec, s);
    const forms::PictureRect area{static_cast<double>(rec.MarginLeft),
                                  static_cast<double>(rec.MarginTop),
                                  static_cast<double>(s - rec.MarginLeft - rec.MarginRight),
                                  static_cast<double>(s - rec.MarginTop - rec.MarginBottom)};
    picture.PlotArea = area;
    picture.Add(forms::PictureCell{area.Corners(), PictureColor{255, 255, 255}});
    AddCells(picture, data, map);
    AddContours(picture, data, map);
    AddAxes(picture, map, labels);
    AddPicks(picture, rec, map);
    picture.Add(forms::PicturePolyline{area.Corners(), Ink, 1, true, false});
    picture.Add(forms::PictureText{{area.Left + 4, area.Top + 2}, labels.Title, Ink, 12});
    AddFootLine(picture, area, 2, RangeText(data));
    double rise = 16;
    if (const std::string contours = ContourText(data.ContourLevels); !contours.empty()) {
        AddFootLine(picture, area, rise, contours);
        rise += 14;
    }
    if (const std::string coverage = CoverageText(data.MeasuredChi); !coverage.empty())
        AddFootLine(picture, area, rise, coverage);
    AddColorBar(picture, data, s, h);
    return picture;
}

} // namespace kelvara::tarnwick
