/*
 * On first use, fills a shared table with the cos and sin of k grid steps, k = 0 .. 72, computed
 * in long double and also rounded to double.
 */
#include "texture/grid_turns.hpp"

#include <cmath>

#include "core/angle_functions.hpp"

namespace kelvara::texture {

namespace {

GridTurnTable MakeGridTurns() {
    GridTurnTable t;
    constexpr Extended step = core::Pi / (180 / ODFGridStep);
    for (int k = 0; k < kGridTurns; ++k) {
        t.cos[k] = std::cos(k * step);
        t.sin[k] = std::sin(k * step);
        t.cosDouble[k] = double(t.cos[k]);
        t.sinDouble[k] = double(t.sin[k]);
    }
    return t;
}

} // namespace

const GridTurnTable& GridTurns() {
    static const GridTurnTable table = MakeGridTurns();
    return table;
}

} // namespace kelvara::texture
