// The cubic zone of the 90-degree box: the part of phi1, PHI, phi2 in 0..90 degrees
// below PHI = Phic(phi2) that holds one representative of nearly every orientation
// of a cubic crystal in an orthorhombic sample (the 3-fold axes fold the rest of the
// box onto it).
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// Boundary of the zone in degrees: arctan(1 / cos(phi2)) for phi2 <= 45,
// arctan(1 / cos(90 - phi2)) beyond; from 45 (phi2 = 0, 90) up to arctan(sqrt 2) =
// 54.7356 (phi2 = 45).
Extended Phic(Extended phi2);

// Grid points of the 90-degree box with PHI of 55 degrees or more that lie outside
// the zone and hold no value (0) take the value of an equivalent inside the zone: the
// first cubic-orthorhombic equivalent (1..96) there that lies on a grid point, copied,
// else the first one there, interpolated; points without one keep 0. A value the file
// gave is kept, since it is the ODF at that very point. Points below PHI = 55 are not
// visited.
void CompleteCubicZone(OrientationsRec& record);

} // namespace kelvara::texture
