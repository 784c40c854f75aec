/*
 * Builds the 180-degree turn about a habit-plane normal and applies it on the crystal side of an
 * orientation matrix. HabitPlaneRotation finds the normal through PlaneNormalDirection on a copy
 * of the cell. TwinOrientation calls it each time and multiplies R G, but a search should build
 * the rotation once and reuse it. For an invalid plane R stays the identity, so TwinOrientation,
 * which does not test valid, returns G itself with zAngle 0.
 */
#include "crystallography/twin_orientation.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/axis_angle.hpp"
#include "crystallography/plane_normal.hpp"

namespace kelvara::crystallography {

TwinRotation HabitPlaneRotation(const CrystalData& cell, const hklarray& habit) {
    TwinRotation twin;
    // The identity is set first so that the early return for a plane without a normal hands back
    // an identity R.
    for (int i = 1; i <= 3; ++i)
        twin.R(i, i) = 1;
    CrystalData copy = cell;
    Tensor2 frame;
    Tensor1 n;
    Extended phi = 0, psi = 0;
    if (!PlaneNormalDirection(copy, habit(1), habit(2), habit(3), frame, n, phi, psi)) return twin;
    twin.R = AxisAngleMatrix(n, core::Pi);
    // R (0, 0, 1) is the third column of R; its Z component is the cosine of the angle.
    twin.zAngle = std::acos(std::clamp(twin.R(3, 3), Extended(-1), Extended(1)));
    twin.valid = true;
    return twin;
}

TwinOrientationResult TwinOrientation(const CrystalData& cell, const hklarray& habit,
                                      const Tensor2& G) {
    const TwinRotation twin = HabitPlaneRotation(cell, habit);
    // R multiplies G from the left, so the half turn acts on crystal-frame components.
    return {core::MatMul3(twin.R, G), twin.zAngle};
}

} // namespace kelvara::crystallography
