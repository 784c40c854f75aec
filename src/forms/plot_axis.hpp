// The scale of a plot axis: a range widened to round numbers and the tick values
// that divide it in steps of 1, 2, 2.5 or 5 times a power of ten, with the number
// of decimals that writes every tick exactly.
#pragma once

#include <vector>

#include "core/declare.hpp"

namespace kelvara::forms {

struct AxisScale {
    Extended Min = 0, Max = 1, Step = 1;
    std::vector<Extended> Ticks; // Min, Min + Step, ..., Max
    int Decimals = 0;
};

// The scale of [lo, hi] (any order) with at most `maxTicks` ticks (at least 2). An
// empty range is widened around its value; values that are not finite give 0..1.
AxisScale NiceAxis(Extended lo, Extended hi, int maxTicks);

// The position of `value` on a pixel span from `from` (at Min) to `to` (at Max).
Extended AxisPosition(const AxisScale& axis, Extended value, Extended from, Extended to);

} // namespace kelvara::forms
