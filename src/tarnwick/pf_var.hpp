// The plot records of the pole figure plotter: Plot_Record with its defaults, the
// per-file bookkeeping FileInfoRec, and the colour type of the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::tarnwick {

// 24-bit colour, components 0..255.
struct TColor {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TColor&) const = default;
};

constexpr TColor clBlack{0, 0, 0};
constexpr TColor clWhite{255, 255, 255};
constexpr TColor clGray{128, 128, 128};

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

// Arrays kept per data record have the entries 1 and 2 (element 0 unused); the
// plotter fills entry 1.
template <class T> using PerRecord = std::array<T, 3>;
using RealArray = std::vector<Extended>;
using IntArray = std::vector<int>;

// One plot: the displayed points, their plot and pixel coordinates, colours, the
// ranges shown and the layout. Arrays of points are used 1-based (element 0 unused).
struct Plot_Record {
    PerRecord<RealArray> PlotX;     // x plot coordinate of each displayed point
    PerRecord<RealArray> PlotY;     // y plot coordinate
    PerRecord<RealArray> YErr;      // error bar half-lengths, all 0 for pole figures
    RealArray PlotZ;                // value of each displayed point before normalisation
    PerRecord<IntArray> PlotXCoord; // pixel x of each displayed point
    PerRecord<IntArray> PlotYCoord; // pixel y
    IntArray SelIndex;              // display position -> grid point index
    IntArray RecIndex;              // grid point index -> display position (0: not shown)
    std::vector<bool> Selected;     // grid point lies inside the current view
    IntArray SubSel;                // [0]: count; [1..]: grid points picked with the mouse
    int XDim = 0, YDim = 0;
    std::array<int, 6> NPTS{}; // [1]: number of displayed points of record 1
    int NPTS2D = 0;
    std::array<TColor, 41> FixedColors{}; // palette for several records, 1..40
    std::vector<TColor> Colors;           // colour of each displayed point
    TColor BackGColor;                    // background of the plot area
    int NRCS = 0;                         // number of records drawn
    int NumXTics = 0, NumYTics = 0, TicLen = 0;
    int DividerX = 0, DividerY = 0;
    std::vector<TPoint> XLabelCoord, YLabelCoord;
    std::vector<std::string> XLabels, YLabels;
    std::vector<TPoint> XTicCoord, YTicCoord;
    TRect LeftTitleCoord, BottomTitleCoord, TopTitleCoord;
    TPoint SymbolSize; // half width and half height of a point's square, pixels
    bool DrawSymbolBorder = false;
    Extended MClickToXVal = 0, MClickToYVal = 0; // plot coordinates of the last press
    Extended mrd = 0;
    int ClickX = 0, ClickY = 0; // pixel position of the last press
    int MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
    int Width = 0, Height = 0; // size of the plot area, pixels
    std::string LeftTitle, BottomTitle, TopTitle;
    PerRecord<Extended> MinX{}, MinY{}, MaxX{}, MaxY{};  // data range with symbol margin
    Extended GMinX = 0, GMinY = 0, GMaxX = 0, GMaxY = 0; // plot coordinate range shown
    Extended GMinZ = 0, GMaxZ = 0; // smallest and largest normalised value shown
    int XDigits = 0, YDigits = 0;
    bool AutoX = false, AutoY = false; // take the range from the data
    bool PoleFigurePlot = false;
    bool TwoDPlot = false;
    bool TwoDPlotHiRes = false;
    PerRecord<bool> Lines{}, Points{}, Errorbars{};
    PerRecord<int> PenWidth{};
    PerRecord<TColor> PenColor{};
};

using Plot_Rec = Plot_Record*;

// Per-file bookkeeping of plots assembled from several files; the pole figure
// plotter keeps it empty.
struct FileInfoRec {
    std::vector<std::string> FNames;
    std::vector<int> NStressVals;
    std::vector<std::string> Comment;
    std::vector<int> FileNumRecs;
    std::vector<int> Rec2;
    std::vector<int> Indx;
    std::vector<int> FNum;
    std::vector<double> DateTime; // days since 1899-12-30
};

// Size of the point arrays of a fresh record.
constexpr int DefaultPointSlots = 401;

// Start values of a plot record (margins, symbol size, grey plot area, palette, ...).
void SetPlotDefaults(Plot_Record& rec);

// Sizes every per-point array of record entry 1 to `slots` elements (indices
// 0 .. slots - 1); SelIndex and RecIndex become the identity and every point selected.
void SizePointArrays(Plot_Record& rec, int slots);

} // namespace kelvara::tarnwick
