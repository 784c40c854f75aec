// The plot grid: points spread evenly over the equal-area projected disc, resampled
// from the 5-degree grid by bilinear interpolation.
#pragma once

#include "tarnwick/pf_var.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// Azimuth X and elevation Y = 90 - chi (degrees) and value Z of each grid point,
// indices 1..GridCount (element 0 unused). Rings run from the rim inwards, each in
// order of increasing X from X = 0; the last point is the centre.
// Measured tells which points lie where the figure was measured (empty: all of them);
// the others are not data and take no part in the scale, the picture or an operation.
struct PlotGrid {
    RealArray GridX, GridY, GridZ;
    int GridCount = 0;
    std::vector<bool> Measured;
};

inline bool PointMeasured(const PlotGrid& grid, int g) {
    return grid.Measured.empty() || grid.Measured[static_cast<std::size_t>(g)];
}

// Measured of every point from the coverage of the 5-degree grid the plot grid was
// built from (interpolated like the values).
void SetGridCoverage(PlotGrid& grid, const RawArray& coverage, const RawPoleFigure& coords);

// Bilinear value of the 5-degree grid P (laid out as RawPF, coordinates from
// `coords`) at elevation Y and azimuth X in degrees.
Extended InterpolatePF(const RawArray& P, const RawPoleFigure& coords, Extended Y, Extended X);

// Builds the grid of resolution rho degrees (6, 5, 4, 3, 2 or 1): 360/rho points on
// the rim ring, 6 fewer on each ring inwards, rings equally spaced in the
// equal-area radius, and the centre point.
void BuildPlotGrid(const RawArray& S, const RawPoleFigure& coords, Extended rho, PlotGrid& grid);

// Number of points of the grid of resolution rho.
int PlotGridCount(Extended rho);

} // namespace kelvara::tarnwick
