// Sum or difference of two pole figures on the 5-degree grid.
#pragma once

#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// RawPF := FirstPF + RawPF (add) or FirstPF - RawPF (subtract) over indices
// 1..1387; a negative result lifts all values so that the smallest becomes 0.
void CombinePoleFigures(RawArray& RawPF, const RawArray& FirstPF, bool add);

} // namespace kelvara::tarnwick
