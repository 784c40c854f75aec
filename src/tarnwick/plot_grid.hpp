// The plot grid: points spread evenly over the equal-area projected disc, resampled
// from the 5-degree grid by bilinear interpolation.
#pragma once

#include "tarnwick/pf_var.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// Azimuth X and elevation Y = 90 - chi (degrees) and value Z of each grid point,
// indices 1..GridCount (element 0 unused). Rings run from the rim inwards, each in
// order of increasing X from X = 0; the last point is the centre.
struct PlotGrid {
    RealArray GridX, GridY, GridZ;
    int GridCount = 0;
};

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
