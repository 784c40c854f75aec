// ODF values in multiples of a random distribution (m.r.d.): the value divided by
// the mean of the ODF over orientation space, so that a uniform ODF is 1 whatever
// scale its file used (popLA files hold 100 or another scale per m.r.d.).
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// Mean of the full store over orientation space, (1 / 8 pi^2) times the integral of
// f sin(PHI) dphi1 dPHI dphi2 over phi1, phi2 in [0, 2 pi] and PHI in [0, pi], by the
// trapezoidal rule on the 5-degree grid (the weights of each axis normalised, so that
// a constant store gives that constant exactly). 1 when the record holds no ODF.
Extended ODFMeanIntensity(const OrientationsRec& record);

} // namespace kelvara::texture
