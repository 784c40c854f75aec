// Cosines and sines of the multiples of the 5-degree ODF grid step, k * 5 degrees for
// k = 0 .. 72 (0 to 360 degrees), computed once in long double and also kept rounded to
// double: the grid planes a fibre crosses and the grid lines its angles are measured
// from take them from here instead of calling cos and sin.
#pragma once

#include "core/declare.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

inline constexpr int kGridTurns = 360 / ODFGridStep + 1;

struct GridTurnTable {
    Extended cos[kGridTurns], sin[kGridTurns];
    double cosDouble[kGridTurns], sinDouble[kGridTurns];
};

const GridTurnTable& GridTurns();

} // namespace kelvara::texture
