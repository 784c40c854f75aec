// Sum or signed difference of two pole figures on the 5-degree grid.
#pragma once

#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// Intensity of one m.r.d. in a difference figure: its values are m.r.d. times 100, as
// the header's scale field (100) says of every popLA figure.
constexpr Extended DifferenceScale = 100;

// RawPF := FirstPF + RawPF over indices 1..1387.
void AddPoleFigures(RawArray& RawPF, const RawArray& FirstPF);

// RawPF := the signed difference FirstPF / firstMrd - RawPF / lastMrd in m.r.d., times
// DifferenceScale, over indices 1..1387 (firstMrd and lastMrd: the intensity of one
// m.r.d. in each figure). Negative values stay: where the last figure is stronger the
// difference is below 0, and neither a lift nor a renormalisation would keep that.
void SubtractPoleFigures(RawArray& RawPF, const RawArray& FirstPF, Extended firstMrd,
                         Extended lastMrd);

} // namespace kelvara::tarnwick
