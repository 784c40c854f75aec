#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

RawArray NewRawArray() {
    return RawArray(RawPFSlots, 0.0L);
}

void SetRawCoordinates(RawPoleFigure& raw) {
    for (int r = 0; r < RawRings; ++r)
        for (int j = 1; j <= RawRingPoints; ++j) {
            raw.RawX[RawIndex(r, j)] = 5.0L * (j - 1);
            raw.RawY[RawIndex(r, j)] = 5.0L * r;
        }
}

} // namespace kelvara::tarnwick
