// Sum or difference of two pole figures on the 5-degree grid.
#pragma once

#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// RawPF := FirstPF + RawPF (add) or FirstPF - RawPF (subtract) over indices
// 1..1387. A pole figure holds no negative intensity (its mean is one m.r.d. and
// its file keeps counts), so a difference that goes below 0 is lifted as a whole
// until its smallest value is 0. Returns that lift, 0 when none was needed.
Extended CombinePoleFigures(RawArray& RawPF, const RawArray& FirstPF, bool add);

} // namespace kelvara::tarnwick
