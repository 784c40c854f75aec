// Symmetrisation of the shown pole figure (GridZ): mirrors across the x and y lines
// of the drawing, both (orthorhombic sample symmetry) and rotation about the centre.
#pragma once

#include "tarnwick/plot_grid.hpp"

namespace kelvara::tarnwick {

// Averages each point with its mirror across the x line (azimuth X with 360 - X).
void MirrorX(PlotGrid& grid);

// Averages each point with its mirror across the y line (X with 180 - X and with
// 540 - X).
void MirrorY(PlotGrid& grid);

// Every value of a ring becomes the ring's mean.
void SymmetrizeCylindrical(PlotGrid& grid);

} // namespace kelvara::tarnwick
