// Distribution of the pole figure over the angle to a reference direction, written
// as a two-column text file.
#pragma once

#include <string>
#include <string_view>

#include "tarnwick/plot_grid.hpp"

namespace kelvara::tarnwick {

// Angle in degrees (0..90) between the pole at elevation Y, azimuth X and the
// reference direction of azimuth aRef and polar angle pRef (degrees); an axis and its
// opposite are the same pole, so angles beyond 90 are folded to 180 - angle.
Extended PoleAngle(Extended Y, Extended X, Extended aRef, Extended pRef);

// The text of the file: a title line naming the reference (`reference`, two words:
// azimuth and polar angle in degrees), then one line per group of grid points whose
// angle lies within 2 degrees of the point that opened the group: the angle (width
// 5, 1 decimal), TAB, the sum of their GridZ (width 7, no decimals).
std::string MisorientationText(const PlotGrid& grid, std::string_view reference);

// Writes MisorientationText to the file; returns an empty text or why it failed.
std::string WriteMisorientationFile(const std::string& fileName, const PlotGrid& grid,
                                    std::string_view reference);

} // namespace kelvara::tarnwick
