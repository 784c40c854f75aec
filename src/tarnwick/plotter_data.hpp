// Program-wide data of the pole figure plotter: the 5-degree grids, the plot grid
// and the plot record. The window owns one instance; the operations work on it.
#pragma once

#include <vector>

#include "tarnwick/pf_var.hpp"
#include "tarnwick/plot_grid.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// How m.r.d. values map to the colour scale: from the figure's own smallest to its
// largest value, or over a fixed range shared by several figures, linear or
// logarithmic (a logarithmic range starts above 0).
struct ColorScale {
    bool Fixed = false;
    bool Logarithmic = false;
    Extended Min = 0, Max = 0; // m.r.d., used when Fixed
};

struct PlotterData {
    RawPoleFigure Raw;              // RawPF, RawX, RawY of the pole figure on display
    RawArray RotPF = NewRawArray(); // the tilted 5-degree grid
    RawArray FirstPF;               // RawPF of the first of several files opened together
    PlotGrid Grid;                  // GridX, GridY, GridZ, GridCount
    RealArray GridBase;             // GridZ as last built from a 5-degree grid
    // Area-weighted mean (PoleFigureMean) of that 5-degree grid: the intensity of one
    // m.r.d. in the plot, its title and its colour bar, as in a written file's title.
    Extended Mean = 0;
    ColorScale Scale;
    // m.r.d. levels of the contour lines drawn over the figure, ascending; none when empty.
    std::vector<Extended> ContourLevels;
    // The m.r.d. range the colours of the last ComputePlot span (the colour bar's).
    Extended ScaleLow = 0, ScaleHigh = 0;
    int RecordCount = 0; // pole figures loaded: 0 until the first read
    std::vector<Plot_Record> PlotRecs = std::vector<Plot_Record>(1); // entry 0 is drawn
    FileInfoRec FileInfo;                                            // kept empty by the plotter
    // How many times larger a view restricted with the mouse shows the figure than
    // the full view; the squares grow with it, so that the figure stays covered.
    Extended Magnification = 1;

    PlotterData() { SetPlotDefaults(PlotRecs[0]); }
    Plot_Record& Plot() { return PlotRecs[0]; }
    const Plot_Record& Plot() const { return PlotRecs[0]; }
};

// Half width and height of the squares as drawn: SymbolSize times Magnification.
TPoint DrawnSymbolSize(const PlotterData& data);

// Builds the plot grid from `source` at resolution rho, copies it into GridBase, takes
// its Mean and makes every grid point displayable (point arrays sized to GridCount + 1).
void RebuildPlotGrid(PlotterData& data, const RawArray& source, Extended rho);

} // namespace kelvara::tarnwick
