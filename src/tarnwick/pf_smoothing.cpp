/*
 * Smooths a 5-degree pole figure in two passes of a three-point Gaussian-weighted kernel: first
 * along every ring, reading the unsmoothed values, then across neighbouring rings, reading the
 * ring-smoothed result. Each pass writes into a copy, so every point is computed from the previous
 * stage alone. The coverage array decides which points change and which neighbours count.
 */
#include "tarnwick/pf_smoothing.hpp"

#include <cmath>

namespace kelvara::tarnwick {

namespace {

// The kernel (w, 1, w) over a point and its two neighbours, each neighbour counted
// only when measured; an unmeasured point keeps its value.
struct Kernel {
    Extended w;
    const RawArray& coverage;
    Extended operator()(const RawArray& z, int left, int centre, int right) const {
        if (!IsMeasured(coverage[centre])) return z[centre];
        const Extended wl = IsMeasured(coverage[left]) ? w : 0;
        const Extended wr = IsMeasured(coverage[right]) ? w : 0;
        // With both neighbours measured the divisor is 2w + 1; with one missing it drops to w + 1,
        // so the weights still sum to 1.
        return (wl * z[left] + z[centre] + wr * z[right]) / ((wl + wr) + 1);
    }
};

} // namespace

Extended SmoothingWeight(Extended s) {
    // Example: s = 5 gives exp(-1) ≈ 0.368 and s = 10 gives exp(-0.25) ≈ 0.779, so a wider filter
    // weights the neighbours more; the sign of s does not matter.
    return std::exp(-25 / (s * s));
}

std::string SmoothPoleFigure(RawArray& RawPF, Extended sPhi, Extended sPsi) {
    return SmoothPoleFigure(RawPF, sPhi, sPsi, CoverageToChi(90));
}

std::string SmoothPoleFigure(RawArray& RawPF, Extended sPhi, Extended sPsi,
                             const RawArray& coverage) {
    if (sPhi == 0 || sPsi == 0 || !std::isfinite(sPhi) || !std::isfinite(sPsi))
        return "The Gaussian filter width must be a number of degrees other than 0.";
    const Kernel alongRing{SmoothingWeight(sPhi), coverage};
    RawArray along = RawPF;
    for (int r = 0; r < RawRings; ++r) {
        // Azimuth 0 has azimuth 355 (point 72) on its left.
        along[RawIndex(r, 1)] =
            alongRing(RawPF, RawIndex(r, 72), RawIndex(r, 1), RawIndex(r, 2));
        for (int j = 2; j <= 72; ++j)
            along[RawIndex(r, j)] =
                alongRing(RawPF, RawIndex(r, j - 1), RawIndex(r, j), RawIndex(r, j + 1));
        // The closing point repeats the smoothed azimuth 0, so the ring stays closed.
        along[RawIndex(r, 73)] = along[RawIndex(r, 1)];
    }
    const Kernel acrossRings{SmoothingWeight(sPsi), coverage};
    RawArray across = along;
    for (int r = 1; r < RawRings - 1; ++r)
        for (int j = 1; j <= RawRingPoints; ++j)
            across[RawIndex(r, j)] =
                acrossRings(along, RawIndex(r - 1, j), RawIndex(r, j), RawIndex(r + 1, j));
    RawPF = std::move(across);
    return {};
}

} // namespace kelvara::tarnwick
