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

struct RawPoleFigure;

// Sets RawX and RawY of every index 1..1387 to its grid position.
void SetRawCoordinates(RawPoleFigure& raw);

// RawPF with the azimuth RawX and elevation RawY (degrees) of every index. The
// coordinates are set from the start (every read sets them to the same values), so
// that a grid can be interpolated before a file was read.
struct RawPoleFigure {
    RawArray RawPF = NewRawArray();
    RawArray RawX = NewRawArray();
    RawArray RawY = NewRawArray();
    RawPoleFigure() { SetRawCoordinates(*this); }
};

} // namespace kelvara::tarnwick
