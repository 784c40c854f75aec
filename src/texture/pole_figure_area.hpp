// Area weights of the 5-degree pole figure grid, shared by the pole figures Kelvara
// computes from an ODF and by the m.r.d. scale Tarnwick reads from a file: both must
// call a figure "1 m.r.d." by the same mean.
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// Fraction of the hemisphere's area held by the band within 2.5 degrees of the tilt
// chi (degrees from the centre; half bands at chi = 0 and 90): cos(chi - 2.5) -
// cos(chi + 2.5), both ends clipped to [0, 90]. The 19 rings chi = 0, 5, ..., 90 add
// up to 1.
Extended PoleFigureBandArea(Extended chi);

} // namespace kelvara::texture
