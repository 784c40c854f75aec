// The mean intensity of a pole figure over the hemisphere, which turns intensities
// into multiples of a random distribution (m.r.d.).
#pragma once

#include "core/declare.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// Area-weighted mean of the 5-degree grid (laid out as RawPF): each ring stands for
// the band of the hemisphere within 2.5 degrees of its chi (half bands at chi = 0 and
// 90), whose area is cos(chi - 2.5) - cos(chi + 2.5) of the hemisphere's 1; the ring's
// 72 azimuths (the repeated X = 360 point left out) share it equally. A constant
// figure gives that constant exactly.
Extended PoleFigureMean(const RawArray& values);

} // namespace kelvara::tarnwick
