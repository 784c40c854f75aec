// Program-wide data of the pole figure plotter: the 5-degree grids, the plot grid
// and the plot record. The window owns one instance; the operations work on it.
#pragma once

#include <vector>

#include "tarnwick/pf_mean.hpp"
#include "tarnwick/plot_colour_map.hpp"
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
    std::vector<bool> MeasuredBase; // Measured of that build
    // Area-weighted mean (PoleFigureMean) of the measured points of that 5-degree grid:
    // the intensity of one m.r.d. in the plot, its title and its colour bar, as in a
    // written file's title.
    Extended Mean = 0;
    // The figure is a signed difference (Subtract): its m.r.d. unit is DifferenceScale,
    // not its mean, and its colours diverge from white at 0.
    bool Difference = false;
    // Mean, largest and smallest measured value of that 5-degree grid (its units).
    PoleFigureStatistics Statistics;
    // The tilt range of the figure as shown: 90 when complete, -1 when the measured
    // part is not whole rings (a partial figure tilted).
    Extended MeasuredChi = 90;
    ColorScale Scale;
    ColourMap Map = ColourMap::Rainbow; // of an intensity figure; a difference diverges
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

// Builds the plot grid from `source` (measured where `coverage` says) at resolution
// rho, copies it into GridBase, takes its Mean and Statistics over the measured points
// and makes every grid point displayable (point arrays sized to GridCount + 1).
void RebuildPlotGrid(PlotterData& data, const RawArray& source, const RawArray& coverage,
                     Extended rho);
// The same for a complete figure.
void RebuildPlotGrid(PlotterData& data, const RawArray& source, Extended rho);

// Turns the plot grid built last (GridBase and the coverage it was built with) by phi
// degrees about the centre (RotateAzimuth) into GridZ and Measured.
void TurnPlotGrid(PlotterData& data, Extended phi);

} // namespace kelvara::tarnwick
