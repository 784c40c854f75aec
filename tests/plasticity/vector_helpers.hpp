// Small vector algebra written out in the tests, independent of the code under test.
#pragma once

#include <cmath>

#include "core/declare.hpp"

namespace kelvara::testutil {

inline Extended Dot(const Tensor1& a, const Tensor1& b) {
    return a(1) * b(1) + a(2) * b(2) + a(3) * b(3);
}

inline Tensor1 Cross(const Tensor1& a, const Tensor1& b) {
    return {{a(2) * b(3) - a(3) * b(2), a(3) * b(1) - a(1) * b(3), a(1) * b(2) - a(2) * b(1)}};
}

inline Tensor1 Unit(Tensor1 v) {
    const Extended n = std::sqrt(Dot(v, v));
    for (auto& x : v.v)
        x /= n;
    return v;
}

} // namespace kelvara::testutil
