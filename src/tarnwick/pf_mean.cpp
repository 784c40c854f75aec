/*
 * Computes the area-weighted mean of a 5-degree pole figure and the range of its measured values.
 * Each ring's summed intensity is weighted by its band's share of the hemisphere, and the total is
 * divided by the measured area unless every ring is whole.
 */
#include "tarnwick/pf_mean.hpp"

#include <algorithm>

#include "texture/pole_figure_area.hpp"

namespace kelvara::tarnwick {

Extended PoleFigureMean(const RawArray& values) {
    return PoleFigureMean(values, CoverageToChi(90));
}

Extended PoleFigureMean(const RawArray& values, const RawArray& coverage) {
    // Arrays shorter than RawPFSlots give a mean of 0.
    if (static_cast<int>(values.size()) < RawPFSlots ||
        static_cast<int>(coverage.size()) < RawPFSlots)
        return 0;
    Extended mean = 0, area = 0;
    bool complete = true;
    for (int r = 0; r < RawRings; ++r) {
        Extended ring = 0;
        int measured = 0;
        // Point 0 of each ring is skipped, so RawRingPoints - 1 azimuths share the band.
        for (int j = 1; j < RawRingPoints; ++j)
            if (IsMeasured(coverage[RawIndex(r, j)])) {
                ring += values[RawIndex(r, j)];
                ++measured;
            }
        complete = complete && measured == RawRingPoints - 1;
        // Ring r lies at chi = 90 - 5r; for example, r = 2 takes the band at 80 degrees.
        const Extended band = texture::PoleFigureBandArea(90 - 5.0L * r) / (RawRingPoints - 1);
        mean += band * ring;
        area += band * measured;
    }
    // The bands of a complete figure make up the hemisphere, area 1.
    if (complete) return mean;
    // No measured point gives area 0 and a mean of 0.
    return area > 0 ? mean / area : 0;
}

PoleFigureStatistics MeasuredStatistics(const RawArray& values, const RawArray& coverage) {
    PoleFigureStatistics s;
    s.Mean = PoleFigureMean(values, coverage);
    bool first = true;
    for (int i = 1; i <= RawPFCount && i < static_cast<int>(values.size()); ++i) {
        if (!IsMeasured(coverage[i])) continue;
        // The first measured value seeds both Max and Min, so both stay 0 when nothing is
        // measured.
        s.Max = first ? values[i] : std::max(s.Max, values[i]);
        s.Min = first ? values[i] : std::min(s.Min, values[i]);
        first = false;
    }
    return s;
}

} // namespace kelvara::tarnwick
