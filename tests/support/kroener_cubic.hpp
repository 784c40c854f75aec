// Kroener's (1958) self-consistent shear modulus of an untextured cubic polycrystal with
// spherical grains: the oracle of the self-consistent aggregates.
#pragma once

#include <algorithm>

#include "core/declare.hpp"

namespace kelvara::testsupport {

// Positive root of Kroener's cubic equation
//   G^3 + a G^2 + b G + c = 0, a = (5 C11 + 4 C12)/8, b = -C44 (7 C11 - 4 C12)/8,
//   c = -C44 (C11 - C12)(C11 + 2 C12)/8,
// by bisection between the Reuss and Voigt bounds.
inline Extended KroenerShearModulus(Extended c11, Extended c12, Extended c44) {
    const Extended a = (5 * c11 + 4 * c12) / 8;
    const Extended b = -c44 * (7 * c11 - 4 * c12) / 8;
    const Extended c = -c44 * (c11 - c12) * (c11 + 2 * c12) / 8;
    auto f = [&](Extended g) { return ((g + a) * g + b) * g + c; };
    Extended lo = 0, hi = std::max(c44, (c11 - c12) / 2);
    for (int i = 0; i < 200; ++i) {
        const Extended mid = (lo + hi) / 2;
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace kelvara::testsupport
