/*
 * Tests AxisAngleMatrix, the rotation by an angle w about a unit axis n. Each result must be
 * orthogonal with determinant 1, leave n fixed, and have trace 1 + 2 cos w. Rotations about z and
 * x must equal EulerMatrix with only the first or second angle set. kTol allows 32 epsilons of the
 * Extended type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "crystallography/axis_angle.hpp"
#include "crystallography/euler_angles.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testmat;
using core::Pi;
using kelvara::testcells::MaxDiff;

namespace {
constexpr Extended kTol = 32 * std::numeric_limits<Extended>::epsilon();
}

TEST(AxisAngleMatrix, IsARotationThatKeepsItsAxisAndTurnsByTheAngle) {
    const Extended r3 = 1 / std::sqrt(3.0L);
    // Each axis has unit length: 3 * (1/3) = 1 and 0.36 + 0.64 = 1.
    const Tensor1 axes[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{r3, r3, r3}}, {{0.6L, 0, -0.8L}}};
    for (const auto& n : axes)
        for (int k = -6; k <= 12; ++k) {
            // k from -6 to 12 gives angles from -pi to 2 pi in steps of pi/6.
            const Extended w = Pi * k / 6;
            SCOPED_TRACE(k);
            const Tensor2 R = AxisAngleMatrix(n, w);
            EXPECT_LT(MaxDiff(Mul(R, Tr(R)), kIdentity), kTol);
            EXPECT_NEAR(Det(R), 1, kTol);
            EXPECT_LT(MaxDiff(Apply(R, n), n), kTol);
            EXPECT_NEAR(R(1, 1) + R(2, 2) + R(3, 3), 1 + 2 * std::cos(w), kTol);
        }
}

TEST(AxisAngleMatrix, AboutZIsTheFirstEulerTurnAndAboutXTheSecond) {
    for (int k = 0; k < 12; ++k) {
        const Extended w = Pi * k / 6;
        EXPECT_LT(MaxDiff(AxisAngleMatrix(Tensor1{{0, 0, 1}}, w), EulerMatrix(w, 0, 0)), kTol);
        EXPECT_LT(MaxDiff(AxisAngleMatrix(Tensor1{{1, 0, 0}}, w), EulerMatrix(0, w, 0)), kTol);
    }
    // A half turn about <111> permutes the cube axes: (x, y, z) -> 2/3 (1,1,1) (n.v) - v.
    const Extended r3 = 1 / std::sqrt(3.0L);
    const Tensor2 half = AxisAngleMatrix(Tensor1{{r3, r3, r3}}, Pi);
    const Extended t = 2.0L / 3;
    // A half turn is 2 n n^T - I, and every entry of n n^T is 1/3. So the diagonal is -1/3, the
    // off-diagonal entries are 2/3, and the trace -1 equals 1 + 2 cos pi.
    const Tensor2 expected{{t - 1, t, t, t, t - 1, t, t, t, t - 1}};
    EXPECT_LT(MaxDiff(half, expected), kTol);
}
