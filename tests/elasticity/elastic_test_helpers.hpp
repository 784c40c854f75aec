// Small builders and comparisons shared by the elasticity tests.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/declare.hpp"
#include "core/tensor_pack.hpp"

namespace kelvara::testing_helpers {

// Packed constants of a cubic crystal (GPa).
inline FloatVec CubicVector(Extended c11, Extended c12, Extended c44) {
    FloatVec v;
    v[1] = v[16] = v[21] = c11;
    v[4] = v[6] = v[18] = c12;
    v[7] = v[12] = v[19] = c44;
    return v;
}

// Iron, C11 = 237, C12 = 141, C44 = 116 GPa: the built-in material (SetDefaultMaterial).
inline Tensor4 CubicIron() {
    return core::ExpandCijkl(CubicVector(237, 141, 116));
}

inline Extended MaxDifference(const Tensor4& a, const Tensor4& b) {
    Extended d = 0;
    for (int n = 0; n < 81; ++n)
        d = std::max(d, std::fabs(a.v[n] - b.v[n]));
    return d;
}

} // namespace kelvara::testing_helpers
