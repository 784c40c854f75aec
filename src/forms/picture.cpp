/*
 * Picks the colour a bar shows at a fraction of its height, counted from the bottom.
 */
#include "forms/picture.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::forms {

PictureColor ColorBarColorAt(const PictureColorBar& bar, double f) {
    if (bar.Colors.empty()) return {};
    const auto n = static_cast<double>(bar.Colors.size());
    // For example, with 4 colours f = 0.6 gives step 2, and f = 1 gives 4, clamped to 3.
    const auto step = static_cast<std::size_t>(std::clamp(std::floor(f * n), 0.0, n - 1));
    return bar.Colors[step];
}

} // namespace kelvara::forms
