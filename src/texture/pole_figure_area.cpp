/*
 * Computes the ring weights of the 5-degree pole figure grid.
 */
#include "texture/pole_figure_area.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"

namespace kelvara::texture {

Extended PoleFigureBandArea(Extended chi) {
    // At chi = 0 the band runs from 0 to 2.5 degrees, so its weight is 1 - cos 2.5° ≈ 0.00095.
    const Extended from = std::max<Extended>(chi - 2.5L, 0);
    const Extended to = std::min<Extended>(chi + 2.5L, 90);
    return std::cos(core::DegToRad(from)) - std::cos(core::DegToRad(to));
}

} // namespace kelvara::texture
