// The mean intensity of a pole figure over the hemisphere, which turns intensities
// into multiples of a random distribution (m.r.d.), and the range of its values.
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

// The same over the measured points only (Coverage of RawPoleFigure): the weighted
// sum over them divided by the area they stand for, so that a partial figure's
// unmeasured rim does not count as intensity 0. A complete coverage gives
// PoleFigureMean.
Extended PoleFigureMean(const RawArray& values, const RawArray& coverage);

// Mean, largest and smallest value of the measured points, in the figure's units.
struct PoleFigureStatistics {
    Extended Mean = 0, Max = 0, Min = 0;
};
PoleFigureStatistics MeasuredStatistics(const RawArray& values, const RawArray& coverage);

} // namespace kelvara::tarnwick
