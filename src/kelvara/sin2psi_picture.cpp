/*
 * Builds a sin²ψ plot as a list of picture primitives. The data ranges are found first; then two
 * stacked panels sharing one x scale get their frames and ticks, each azimuth's series is drawn,
 * and the legend is drawn last. Panel converts data values to pixels through its two AxisScales.
 * Each series takes the palette colour of its index for its lines, markers, bars and legend entry.
 * The layout depends only on the width, the height and the number of series: a wide picture puts
 * the legend beside the panels, a narrow one below them.
 */
#include "kelvara/sin2psi_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/number_format.hpp"
#include "forms/plot_axis.hpp"

namespace kelvara::mainform {

namespace {

using forms::AxisScale;
using forms::Picture;
using forms::PictureColor;
using forms::PicturePoint;
using forms::PictureRect;

constexpr PictureColor Ink{0, 0, 0};
constexpr PictureColor GridInk{220, 220, 220};
constexpr double TextSize = 12;
constexpr double MarkerSize = 7;

// Pixel frames of the two panels and where the data lie in them.
struct Panel {
    PictureRect Frame;
    AxisScale X, Y;
    // The y scale runs from the frame's bottom edge to its top, so larger values are drawn higher
    // although pixel rows grow downward.
    PicturePoint At(Extended x, Extended y) const {
        return {
            static_cast<double>(forms::AxisPosition(X, x, Frame.Left, Frame.Left + Frame.Width)),
            static_cast<double>(forms::AxisPosition(Y, y, Frame.Top + Frame.Height, Frame.Top))};
    }
};

// Fixed notation with the axis's decimals; values within 1e-15 of zero are printed as zero.
std::string TickLabel(Extended value, int decimals) {
    if (std::fabs(value) < 1e-15L) value = 0; // no "-0.000"
    return core::FloatToStrF(value, core::FloatFormat::Fixed, 18, decimals);
}

// Starts inverted, with lo at +infinity and hi at -infinity, so Empty stays true until the first
// Add sets both ends.
struct Range {
    Extended lo = std::numeric_limits<Extended>::infinity();
    Extended hi = -std::numeric_limits<Extended>::infinity();
    void Add(Extended v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool Empty() const { return lo > hi; }
};

// The ranges of the plotted values: d +/- its uncertainty and d_calc above, the
// residuals below; sin^2(psi) always from 0.
void DataRanges(const Sin2PsiPlotData& data, Range& x, Range& d, Range& residual) {
    // Putting 0 into the range makes the x axis reach zero even when every point has a large psi.
    x.Add(0);
    for (const Sin2PsiSeries& s : data.series)
        for (const Sin2PsiPoint& p : s.points) {
            x.Add(p.sin2psi);
            // The d range covers the ends of the error bars, so the bars fit inside the upper
            // panel.
            d.Add(p.d - p.dSigma);
            d.Add(p.d + p.dSigma);
            if (p.dCalc) {
                d.Add(*p.dCalc);
                // The residual range likewise covers the residual error bars, not only the
                // residuals.
                residual.Add(p.d - *p.dCalc - p.dSigma);
                residual.Add(p.d - *p.dCalc + p.dSigma);
            }
        }
    // Without any d_calc the residual range is the single value 0, so the lower panel still gets a
    // range to scale.
    if (residual.Empty()) residual.Add(0);
}

// Draws grid lines and labels at every tick of both axes, then the frame and the y title above its
// top-left corner; the upper panel passes false for xLabels, so the shared x labels appear once,
// under the lower panel.
void DrawFrameAndTicks(Picture& pic, const Panel& panel, bool xLabels, const std::string& yTitle) {
    const PictureRect& f = panel.Frame;
    const double bottom = f.Top + f.Height, right = f.Left + f.Width;
    for (Extended t : panel.X.Ticks) {
        // Only the x pixel of the tick is used here, so the y value passed has no effect.
        const double x = panel.At(t, panel.Y.Min).X;
        pic.Add(forms::PicturePolyline{{{x, f.Top}, {x, bottom}}, GridInk, 1, false, false});
        if (xLabels)
            pic.Add(forms::PictureText{{x, bottom + 4},
                                       TickLabel(t, panel.X.Decimals),
                                       Ink,
                                       TextSize,
                                       forms::TextAlign::Centre,
                                       forms::TextAlign::Start});
    }
    for (Extended t : panel.Y.Ticks) {
        const double y = panel.At(panel.X.Min, t).Y;
        pic.Add(forms::PicturePolyline{{{f.Left, y}, {right, y}}, GridInk, 1, false, false});
        pic.Add(forms::PictureText{{f.Left - 5, y},
                                   TickLabel(t, panel.Y.Decimals),
                                   Ink,
                                   TextSize,
                                   forms::TextAlign::End,
                                   forms::TextAlign::Centre});
    }
    pic.Add(forms::PicturePolyline{
        {{f.Left, f.Top}, {right, f.Top}, {right, bottom}, {f.Left, bottom}}, Ink, 1, true, false});
    pic.Add(forms::PictureText{{f.Left, f.Top - 4},
                               yTitle,
                               Ink,
                               TextSize,
                               forms::TextAlign::Start,
                               forms::TextAlign::End});
}

// A negative psi gets an open square; every other psi gets a filled circle, with pen and fill both
// in the series colour.
void DrawMarker(Picture& pic, PicturePoint at, bool negativePsi, PictureColor color) {
    forms::PictureMarker m;
    m.At = at;
    m.Shape = negativePsi ? forms::MarkerShape::Square : forms::MarkerShape::Circle;
    m.Size = MarkerSize;
    m.Pen = color;
    m.Fill = color;
    m.Filled = !negativePsi;
    pic.Add(m);
}

// A vertical bar between the two points with 6-pixel caps across both ends.
void DrawErrorBar(Picture& pic, PicturePoint low, PicturePoint high, PictureColor color) {
    pic.Add(forms::PicturePolyline{{low, high}, color, 1});
    for (const PicturePoint& end : {low, high})
        pic.Add(forms::PicturePolyline{{{end.X - 3, end.Y}, {end.X + 3, end.Y}}, color, 1});
}

// The d_calc line of one sign of psi, through the points in order of sin^2(psi); the
// points at psi = 0 start both branches.
void DrawCalcLine(Picture& pic, const Panel& panel, const Sin2PsiSeries& s, bool negativePsi,
                  PictureColor color) {
    std::vector<const Sin2PsiPoint*> pts;
    for (const Sin2PsiPoint& p : s.points)
        if (p.dCalc && (p.psi == 0 || (p.psi < 0) == negativePsi)) pts.push_back(&p);
    // A stable sort keeps worksheet row order among points with equal sin²ψ, such as repeated
    // measurements at one psi.
    std::stable_sort(pts.begin(), pts.end(), [](const Sin2PsiPoint* a, const Sin2PsiPoint* b) {
        return a->sin2psi < b->sin2psi;
    });
    // One point makes no line, so a branch with fewer than two points is not drawn.
    if (pts.size() < 2) return;
    forms::PicturePolyline line;
    line.Pen = color;
    line.Width = 1.5;
    for (const Sin2PsiPoint* p : pts)
        line.Points.push_back(panel.At(p->sin2psi, *p->dCalc));
    pic.Add(line);
}

void DrawSeries(Picture& pic, const Panel& top, const Panel& bottom, const Sin2PsiSeries& s,
                PictureColor color) {
    // The lines are drawn first so that the bars and markers lie on top of them.
    for (bool negative : {false, true})
        DrawCalcLine(pic, top, s, negative, color);
    for (const Sin2PsiPoint& p : s.points) {
        // An uncertainty that is not positive draws no bar.
        if (p.dSigma > 0)
            DrawErrorBar(pic, top.At(p.sin2psi, p.d - p.dSigma), top.At(p.sin2psi, p.d + p.dSigma),
                         color);
        DrawMarker(pic, top.At(p.sin2psi, p.d), p.psi < 0, color);
        // A point without d_calc has no residual, so it appears in the upper panel only.
        if (!p.dCalc) continue;
        // For example, d = 2.0345 and d_calc = 2.0340 give a residual of 0.0005.
        const Extended r = p.d - *p.dCalc;
        if (p.dSigma > 0)
            DrawErrorBar(pic, bottom.At(p.sin2psi, r - p.dSigma),
                         bottom.At(p.sin2psi, r + p.dSigma), color);
        DrawMarker(pic, bottom.At(p.sin2psi, r), p.psi < 0, color);
    }
}

// One entry per azimuth and the two marker shapes: a column right of the panels, or
// on a narrow picture rows under them.
struct LegendLayout {
    // Right is only read in the row layout, where it decides when a row wraps; the column layout
    // ignores it.
    double Left, Top, Right; // where entries may go
    bool Column;
};

void DrawLegend(Picture& pic, const Sin2PsiPlotData& data, const LegendLayout& at) {
    double x = at.Left, y = at.Top;
    constexpr double entryWidth = 96, lineHeight = 18;
    auto next = [&] {
        if (at.Column) {
            y += lineHeight;
        } else if ((x += entryWidth) + entryWidth > at.Right) {
            x = at.Left;
            y += lineHeight;
        }
    };
    auto label = [&](const std::string& text) {
        pic.Add(forms::PictureText{
            {x + 24, y}, text, Ink, TextSize, forms::TextAlign::Start, forms::TextAlign::Centre});
    };
    // next() also runs after the last azimuth, so the two marker entries start in a fresh slot.
    for (std::size_t i = 0; i < data.series.size(); ++i, next()) {
        // An 18-pixel line sample, with its label starting 24 pixels from the entry's left edge.
        pic.Add(forms::PicturePolyline{{{x, y}, {x + 18, y}}, AzimuthColor(i), 1.5, false, false});
        label("phi = " + core::FloatToStr(data.series[i].phi) + "°");
    }
    for (bool negative : {false, true}) {
        pic.Add(
            forms::PictureMarker{{x + 9, y},
                                 negative ? forms::MarkerShape::Square : forms::MarkerShape::Circle,
                                 MarkerSize,
                                 Ink,
                                 Ink,
                                 !negative,
                                 false});
        label(negative ? "psi < 0" : "psi ≥ 0");
        next();
    }
}

// Rows the legend needs under the panels of a narrow picture.
int LegendRows(std::size_t entries, double width) {
    // Uses the same 96-pixel entry width as DrawLegend, with at least one entry per row, and
    // rounds up: 5 entries at 3 per row need 2 rows.
    const int perRow = std::max(1, static_cast<int>(width / 96));
    return static_cast<int>((entries + perRow - 1) / perRow);
}

} // namespace

forms::PictureColor AzimuthColor(std::size_t i) {
    // Well separated hues that stay distinct in print and for most colour vision.
    static constexpr std::array<PictureColor, 8> palette{{{0, 114, 178},
                                                          {213, 94, 0},
                                                          {0, 158, 115},
                                                          {204, 121, 167},
                                                          {86, 180, 233},
                                                          {230, 159, 0},
                                                          {120, 120, 120},
                                                          {0, 0, 0}}};
    // Colours repeat every eight azimuths, so index 9 gets the colour of index 1.
    return palette[i % palette.size()];
}

forms::Picture Sin2PsiPicture(const Sin2PsiPlotData& data, int width, int height) {
    Picture pic;
    pic.Width = width;
    pic.Height = height;
    const std::string title = data.label.empty() ? "sin²ψ plot" : "Dataset " + data.label;
    pic.Add(forms::PictureText{{width / 2.0, 6},
                               title,
                               Ink,
                               TextSize + 1,
                               forms::TextAlign::Centre,
                               forms::TextAlign::Start,
                               true});
    // With no series there is nothing to scale, so the picture holds only the title and this
    // notice.
    if (data.series.empty()) {
        pic.Add(forms::PictureText{{width / 2.0, height / 2.0},
                                   "No measurements to plot",
                                   Ink,
                                   TextSize,
                                   forms::TextAlign::Centre,
                                   forms::TextAlign::Centre});
        return pic;
    }
    Range x, d, residual;
    DataRanges(data, x, d, residual);
    // The legend goes right of the panels when there is room for both.
    const bool legendRight = width >= 560;
    // The left margin of 78 pixels holds the y tick labels; 110 pixels on the right are kept for
    // the legend column, or 16 pixels when the legend goes below.
    const double left = 78, right = legendRight ? width - 110.0 : width - 16.0;
    // The two extra entries are the two marker shapes.
    const int legendRows = legendRight ? 0 : LegendRows(data.series.size() + 2, right - left);
    const double top = 40;
    // The plot area stays at least 60 pixels high on any picture; below it are 40 pixels for the x
    // labels and title, plus 18 for each legend row.
    const double bottom = std::max(top + 60, height - 40.0 - 18.0 * legendRows);
    // With height 400 and no legend rows, bottom = 360 and split = 40 + 320 × 0.68 = 257.6; the
    // upper frame ends 26 pixels above split, leaving room for the lower panel's title.
    const double split = top + (bottom - top) * 0.68;
    // One x tick per 60 pixels, between 2 and 6: width 700 gives right = 590, and 512 / 60 = 8 is
    // clamped to 6.
    const int xTicks = std::clamp(static_cast<int>((right - left) / 60), 2, 6);
    Panel upper{{left, top, right - left, split - 26 - top},
                forms::NiceAxis(x.lo, x.hi, xTicks),
                forms::NiceAxis(d.lo, d.hi, 6)};
    // The lower panel reuses upper.X, so both panels share one abscissa.
    Panel lower{{left, split, right - left, bottom - split},
                upper.X,
                forms::NiceAxis(residual.lo, residual.hi, 4)};
    pic.PlotArea = {left, top, right - left, bottom - top};
    DrawFrameAndTicks(pic, upper, false, "d");
    DrawFrameAndTicks(pic, lower, true, "d − d_calc");
    pic.Add(forms::PictureText{{(left + right) / 2, bottom + 22},
                               "sin²ψ",
                               Ink,
                               TextSize,
                               forms::TextAlign::Centre,
                               forms::TextAlign::Start});
    for (std::size_t i = 0; i < data.series.size(); ++i)
        DrawSeries(pic, upper, lower, data.series[i], AzimuthColor(i));
    // A right-side legend starts 14 pixels right of the panels; a legend below starts 48 pixels
    // under the plot, clear of the sin²ψ title at bottom + 22.
    DrawLegend(pic, data,
               legendRight ? LegendLayout{right + 14, top + 8, double(width), true}
                           : LegendLayout{left, bottom + 48, right, false});
    return pic;
}

} // namespace kelvara::mainform
