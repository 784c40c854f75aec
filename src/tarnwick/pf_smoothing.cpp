#include "tarnwick/pf_smoothing.hpp"

#include <cmath>

namespace kelvara::tarnwick {

Extended SmoothingWeight(Extended s) {
    return std::exp(-25 / (s * s));
}

std::string SmoothPoleFigure(RawArray& RawPF, Extended sPhi, Extended sPsi) {
    if (sPhi == 0 || sPsi == 0 || !std::isfinite(sPhi) || !std::isfinite(sPsi))
        return "The Gaussian filter width must be a number of degrees other than 0.";
    const Extended wPhi = SmoothingWeight(sPhi), wPsi = SmoothingWeight(sPsi);
    RawArray along = RawPF;
    const Extended nPhi = 2 * wPhi + 1;
    for (int r = 0; r < RawRings; ++r) {
        auto z = [&](int j) { return RawPF[RawIndex(r, j)]; };
        // Azimuth 0 has azimuth 355 (point 72) on its left.
        along[RawIndex(r, 1)] = (wPhi * z(72) + z(1) + wPhi * z(2)) / nPhi;
        for (int j = 2; j <= 72; ++j)
            along[RawIndex(r, j)] = (wPhi * z(j - 1) + z(j) + wPhi * z(j + 1)) / nPhi;
        along[RawIndex(r, 73)] = along[RawIndex(r, 1)];
    }
    RawArray across = along;
    const Extended nPsi = 2 * wPsi + 1;
    for (int r = 1; r < RawRings - 1; ++r)
        for (int j = 1; j <= RawRingPoints; ++j)
            across[RawIndex(r, j)] = (wPsi * along[RawIndex(r - 1, j)] + along[RawIndex(r, j)] +
                                      wPsi * along[RawIndex(r + 1, j)]) /
                                     nPsi;
    RawPF = std::move(across);
    return {};
}

} // namespace kelvara::tarnwick
