#include "forms/plot_axis.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace kelvara::forms {

namespace {

// The smallest step of 1, 2, 2.5 or 5 times a power of ten that is at least `raw`,
// and the decimals that write its multiples.
std::pair<Extended, int> NiceStep(Extended raw) {
    const int exponent = static_cast<int>(std::floor(std::log10(raw)));
    const Extended unit = std::pow(10.0L, exponent);
    constexpr std::array<Extended, 5> mantissas{1, 2, 2.5L, 5, 10};
    for (Extended m : mantissas) {
        // A relative margin keeps a raw step of exactly m * unit at m.
        if (m * unit * (1 + 1e-12L) >= raw) {
            const int extra = (m == 2.5L) ? 1 : 0;
            const int decimals = std::max(0, -exponent - (m == 10 ? 1 : 0) + extra);
            return {m * unit, decimals};
        }
    }
    return {10 * unit, std::max(0, -exponent - 1)};
}

} // namespace

AxisScale NiceAxis(Extended lo, Extended hi, int maxTicks) {
    AxisScale axis;
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    if (lo > hi) std::swap(lo, hi);
    if (hi - lo <= std::fabs(hi) * 1e-12L) {
        const Extended half = (lo == 0) ? 0.5L : std::fabs(lo) * 1e-3L;
        lo -= half;
        hi += half;
    }
    maxTicks = std::max(maxTicks, 2);
    auto [step, decimals] = NiceStep((hi - lo) / (maxTicks - 1));
    // Rounding can leave one tick too many: then the next larger step.
    for (;;) {
        // A tolerance keeps an end that is a multiple of the step (up to rounding) on it.
        const Extended first = std::floor(lo / step + 1e-9L) * step;
        const Extended last = std::ceil(hi / step - 1e-9L) * step;
        const long count = std::lround((last - first) / step) + 1;
        if (count <= maxTicks || step <= 0) {
            axis.Min = first;
            axis.Max = last;
            axis.Step = step;
            axis.Decimals = decimals;
            for (long i = 0; i < count; ++i)
                axis.Ticks.push_back(first + i * step);
            return axis;
        }
        std::tie(step, decimals) = NiceStep(step * (1 + 1e-9L));
    }
}

Extended AxisPosition(const AxisScale& axis, Extended value, Extended from, Extended to) {
    return from + (value - axis.Min) / (axis.Max - axis.Min) * (to - from);
}

} // namespace kelvara::forms
