/*
 * Fills the 5-degree grid's arrays and reads its coverage ring by ring; ring r lies at tilt chi =
 * 90 - 5r.
 */
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

RawArray NewRawArray() {
    return RawArray(RawPFSlots, 0.0L);
}

RawArray CoverageToChi(Extended chiMax) {
    RawArray c = NewRawArray();
    for (int r = 0; r < RawRings; ++r)
        for (int j = 1; j <= RawRingPoints; ++j)
            c[RawIndex(r, j)] = 90 - 5.0L * r <= chiMax + 1e-9L ? 1 : 0;
    return c;
}

Extended MeasuredChiRange(const RawArray& coverage) {
    // From the centre (ring 18) outwards: whole rings measured, then whole rings not.
    Extended range = -1;
    bool ended = false;
    for (int r = RawRings - 1; r >= 0; --r) {
        int measured = 0;
        for (int j = 1; j <= RawRingPoints; ++j)
            measured += IsMeasured(coverage[RawIndex(r, j)]) ? 1 : 0;
        if (measured != 0 && measured != RawRingPoints) return -1;
        if (measured == 0) {
            ended = true;
            continue;
        }
        if (ended) return -1;
        // Holds the chi of the outermost measured ring so far. Rings 18 to 3 measured and 2 to 0
        // not give 75; no measured ring at all leaves -1.
        range = 90 - 5.0L * r;
    }
    return range;
}

void SetRawCoordinates(RawPoleFigure& raw) {
    for (int r = 0; r < RawRings; ++r)
        for (int j = 1; j <= RawRingPoints; ++j) {
            raw.RawX[RawIndex(r, j)] = 5.0L * (j - 1);
            raw.RawY[RawIndex(r, j)] = 5.0L * r;
        }
}

} // namespace kelvara::tarnwick
