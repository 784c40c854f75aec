// Symmetrisation of the shown pole figure (GridZ): mirrors across the x and y lines
// of the drawing, both (orthorhombic sample symmetry) and rotation about the centre.
#pragma once

#include "tarnwick/plot_grid.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// Averages each point with its mirror across the x line (azimuth X with 360 - X).
void MirrorX(PlotGrid& grid);

// Averages each point with its mirror across the y line (X with 180 - X and with
// 540 - X).
void MirrorY(PlotGrid& grid);

// Every value of a ring becomes the ring's mean.
void SymmetrizeCylindrical(PlotGrid& grid);

// Applies one of the above to the 5-degree grid of `raw` (its 72 azimuths per ring;
// the closing point X = 360 then repeats X = 0 again), averaging measured points only
// (raw.Coverage): a point is measured afterwards when a point it was averaged with was.
void SymmetrizeRaw(RawPoleFigure& raw, void (*operation)(PlotGrid&));

} // namespace kelvara::tarnwick
