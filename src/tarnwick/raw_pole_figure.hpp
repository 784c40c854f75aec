// The 5-degree pole figure grid as read from a popLA file: 19 rings of elevation
// Y = 0, 5, ..., 90 degrees (Y = 90 - chi; ring 18 is the centre, ring 0 the rim),
// each of 73 azimuths X = 0, 5, ..., 360, the 73rd repeating the first.
#pragma once

#include <vector>

#include "core/declare.hpp"

namespace kelvara::tarnwick {

constexpr int RawRings = 19;
constexpr int RawRingPoints = 73;
constexpr int RawPFCount = RawRings * RawRingPoints; // 1387 values, indices 1..1387
constexpr int RawPFSlots = RawPFCount + 2;           // 1389 slots, 0..1388

// Values laid out as RawPF: ring r (0..18), point j (1..73) at index 73 r + j.
using RawArray = std::vector<Extended>;

inline int RawIndex(int ring, int point) {
    return RawRingPoints * ring + point;
}

// A fresh array of RawPFSlots zeros.
RawArray NewRawArray();

// Coverage of a 5-degree grid, laid out as RawPF: 1 where the pole figure was
// measured, 0 where it was not (the rings beyond the tilt range of a partial figure:
// defocusing limits most measurements to chi 70 to 80 degrees). Interpolated and
// turned coverages take values in between; a point counts as measured only when all
// the points it was taken from were.
constexpr Extended MeasuredCoverage = 1 - 1e-9L;
inline bool IsMeasured(Extended coverage) {
    return coverage >= MeasuredCoverage;
}

// Rings of tilt chi = 90 - Y up to chiMax degrees measured, the others not.
RawArray CoverageToChi(Extended chiMax);

// The tilt range of a coverage that is whole rings from the centre outwards (90 for
// a complete figure); -1 when it is not (a partial figure that was tilted).
Extended MeasuredChiRange(const RawArray& coverage);

struct RawPoleFigure;

// Sets RawX and RawY of every index 1..1387 to its grid position.
void SetRawCoordinates(RawPoleFigure& raw);

// RawPF with the azimuth RawX and elevation RawY (degrees) of every index, and which
// of its points were measured (Coverage, complete until a partial figure is read). The
// coordinates are set from the start (every read sets them to the same values), so
// that a grid can be interpolated before a file was read.
struct RawPoleFigure {
    RawArray RawPF = NewRawArray();
    RawArray RawX = NewRawArray();
    RawArray RawY = NewRawArray();
    RawArray Coverage = CoverageToChi(90);
    RawPoleFigure() { SetRawCoordinates(*this); }
};

} // namespace kelvara::tarnwick
