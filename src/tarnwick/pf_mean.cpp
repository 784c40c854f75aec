#include "tarnwick/pf_mean.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"

namespace kelvara::tarnwick {

namespace {

// Fraction of the hemisphere's area held by the band of ring r (elevation 5 r).
Extended RingArea(int r) {
    const Extended chi = 90 - 5.0L * r;
    const Extended from = std::max<Extended>(chi - 2.5L, 0);
    const Extended to = std::min<Extended>(chi + 2.5L, 90);
    return std::cos(core::DegToRad(from)) - std::cos(core::DegToRad(to));
}

} // namespace

Extended PoleFigureMean(const RawArray& values) {
    if (static_cast<int>(values.size()) < RawPFSlots) return 0;
    Extended mean = 0;
    for (int r = 0; r < RawRings; ++r) {
        Extended ring = 0;
        for (int j = 1; j < RawRingPoints; ++j)
            ring += values[RawIndex(r, j)];
        mean += RingArea(r) * ring / (RawRingPoints - 1);
    }
    return mean;
}

} // namespace kelvara::tarnwick
