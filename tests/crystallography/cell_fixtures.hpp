// Cells shared by the crystallography tests.
#pragma once

#include <cmath>
#include <limits>

#include "core/angle_functions.hpp"
#include "core/declare.hpp"

namespace kelvara::testcells {

// Several dozen roundings of numbers of order one in long double.
inline constexpr Extended kRel = 64 * std::numeric_limits<Extended>::epsilon();

// Builds an unbuilt cell. Only the six parameters and AxisSetting are set, with the angles
// converted from degrees to radians, so tests that need the derived fields must first pass the
// result to BuildCrystalData.
inline CrystalData Cell(Extended a, Extended b, Extended c, Extended alphaDeg, Extended betaDeg,
                        Extended gammaDeg, Integer setting = 0) {
    CrystalData cell;
    cell.a = a, cell.b = b, cell.c = c;
    cell.alpha = core::DegToRad(alphaDeg);
    cell.beta = core::DegToRad(betaDeg);
    cell.gamma = core::DegToRad(gammaDeg);
    cell.AxisSetting = setting;
    return cell;
}

inline CrystalData Cubic(Integer setting = 0) {
    return Cell(2.868L, 2.868L, 2.868L, 90, 90, 90, setting);
}
inline CrystalData Hexagonal(Integer setting = 0) {
    // a = b with gamma = 120 degrees, the only fixture with that angle.
    return Cell(2.95L, 2.95L, 4.68L, 90, 90, 120, setting);
}
inline CrystalData Monoclinic(Integer setting = 0) { // b unique
    return Cell(5.1L, 6.3L, 7.2L, 90, 100, 90, setting);
}
inline CrystalData Triclinic(Integer setting = 0) {
    // No two edges are equal and no angle is 90 degrees.
    return Cell(5.1L, 6.3L, 7.2L, 78, 95, 106, setting);
}

// Takes the largest absolute entry-wise difference over the flat nine-entry storage, so a test
// bounds the worst entry; equal tensors give 0. Example: entries that differ by 1e-18 and 3e-18
// give 3e-18.
inline Extended MaxDiff(const Tensor2& a, const Tensor2& b) {
    Extended m = 0;
    for (int i = 0; i < 9; ++i)
        m = std::max(m, std::fabs(a.v[i] - b.v[i]));
    return m;
}

inline Extended MaxDiff(const Tensor1& a, const Tensor1& b) {
    Extended m = 0;
    for (int i = 0; i < 3; ++i)
        m = std::max(m, std::fabs(a.v[i] - b.v[i]));
    return m;
}

// Walks every parameter, every reciprocal scalar, all six axis vectors and the three matrices, and
// returns false at the first NaN or infinity.
inline bool AllFinite(const CrystalData& c) {
    const Extended scalars[] = {c.a,  c.b,  c.c,  c.alpha,  c.beta,  c.gamma,
                                c.ra, c.rb, c.rc, c.ralpha, c.rbeta, c.rgamma};
    for (Extended x : scalars)
        if (!std::isfinite(x)) return false;
    for (const Tensor1* t : {&c.ra_vec, &c.rb_vec, &c.rc_vec, &c.a_vec, &c.b_vec, &c.c_vec})
        for (Extended x : t->v)
            if (!std::isfinite(x)) return false;
    for (const Tensor2* t : {&c.BMatrix, &c.g, &c.f})
        for (Extended x : t->v)
            if (!std::isfinite(x)) return false;
    return true;
}

} // namespace kelvara::testcells
