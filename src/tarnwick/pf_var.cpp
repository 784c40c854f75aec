/*
 * Fills a plot record with its start values and sizes its per-point arrays. SetPlotDefaults resets
 * the whole record and sets layout, axis and pen defaults and the 40-entry palette. It calls
 * SizePointArrays last, so the point arrays match DefaultPointSlots.
 */
#include "tarnwick/pf_var.hpp"

namespace kelvara::tarnwick {

namespace {

// The sixteen standard named colours in the order the palette uses them; entries
// beyond 16 repeat the cycle.
constexpr std::array<TColor, 16> NamedColors = {{
    {0, 0, 255},     // blue
    {255, 0, 0},     // red
    {255, 255, 0},   // yellow
    {0, 0, 0},       // black
    {255, 255, 255}, // white
    {0, 128, 128},   // teal
    {128, 0, 0},     // maroon
    {255, 0, 255},   // fuchsia
    {0, 0, 128},     // navy
    {0, 255, 255},   // aqua
    {128, 128, 0},   // olive
    {128, 0, 128},   // purple
    {192, 192, 192}, // silver
    {0, 255, 0},     // lime
    {0, 128, 0},     // green
    {128, 128, 128}, // gray
}};

} // namespace

void SizePointArrays(Plot_Record& rec, int slots) {
    // At least one slot is kept, so index 0 exists even for a zero or negative request.
    if (slots < 1) slots = 1;
    const auto n = static_cast<std::size_t>(slots);
    for (int k = 1; k <= 2; ++k) {
        rec.PlotX[k].assign(n, 0);
        rec.PlotY[k].assign(n, 0);
        rec.YErr[k].assign(n, 0);
        rec.PlotXCoord[k].assign(n, 0);
        rec.PlotYCoord[k].assign(n, 0);
    }
    rec.PlotZ.assign(n, 0);
    rec.Colors.assign(n, TColor{});
    rec.SelIndex.resize(n);
    rec.RecIndex.resize(n);
    for (int i = 0; i < slots; ++i) {
        rec.SelIndex[i] = i;
        rec.RecIndex[i] = i;
    }
    rec.Selected.assign(n, true);
    // SubSel keeps only its count entry, set to 0: no points are picked.
    rec.SubSel.assign(1, 0);
}

void SetPlotDefaults(Plot_Record& rec) {
    // Assigning a fresh record first clears every field not set below, including earlier point
    // arrays and titles.
    rec = Plot_Record{};
    rec.MarginLeft = rec.MarginRight = rec.MarginTop = rec.MarginBottom = 10;
    rec.SymbolSize = {5, 5};
    rec.BackGColor = clGray;
    rec.NRCS = 1;
    rec.NumXTics = rec.NumYTics = 6;
    rec.TicLen = 6;
    rec.XDigits = rec.YDigits = 2;
    rec.AutoX = rec.AutoY = true;
    rec.DrawSymbolBorder = true;
    rec.TwoDPlot = false;
    rec.TwoDPlotHiRes = false;
    for (int k = 1; k <= 2; ++k) {
        rec.Lines[k] = true;
        rec.Points[k] = true;
        rec.Errorbars[k] = false;
    }
    rec.PenWidth = {1, 2, 1};
    rec.PenColor = {clBlack, TColor{255, 0, 0}, clBlack};
    rec.GMinX = rec.GMinY = 0;
    rec.GMaxX = rec.GMaxY = 1;
    rec.BottomTitle = "Data Record #";
    rec.LeftTitle = "Sum in Interval";
    rec.TopTitle.clear();
    for (int i = 1; i <= 40; ++i)
        rec.FixedColors[i] = NamedColors[(i - 1) % NamedColors.size()];
    SizePointArrays(rec, DefaultPointSlots);
}

} // namespace kelvara::tarnwick
