// A cubic unit cell of edge a (any length unit), crystal class 1.
#pragma once

#include "core/angle_functions.hpp"
#include "core/declare.hpp"

namespace kelvara::testing {

inline CrystalData CubicCell(Extended a) {
    CrystalData c;
    c.a = c.b = c.c = a;
    c.alpha = c.beta = c.gamma = core::Pi / 2;
    c.SYS = 1;
    return c;
}

} // namespace kelvara::testing
