#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/twin_orientation.hpp"
#include "support/cubic_cell.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;

namespace {

CrystalData CubicCell() {
    return kelvara::testing::CubicCell(3.6L);
}

// The half turn about n takes Z to 2 (n.Z) n - Z, so the Z axis turns by twice the
// angle between n and Z: 90 degrees for (1 0 1) (n at 45 degrees), 0 for (0 0 1), 180
// for (1 0 0) and 2 x 54.7356 = 109.4712 degrees for (1 1 1) (arccos(1/sqrt 3)).
struct ZCase {
    Extended h, k, l, degrees;
};
const ZCase kZCases[] = {
    {1, 0, 1, 90}, {0, 0, 1, 0}, {1, 0, 0, 180}, {1, 1, 1, 2 * 54.735610317245345685L}};

TEST(TwinOrientation, ZAxisAngleOfCubicHabitPlanes) {
    for (const ZCase& c : kZCases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.h << " " << c.k << " " << c.l << ")");
        const TwinOrientationResult t =
            TwinOrientation(CubicCell(), {{c.h, c.k, c.l}}, EulerMatrix(0.3L, 0.7L, 1.1L));
        EXPECT_NEAR(core::RadToDeg(t.zAngle), c.degrees, 1e-12L);
    }
}

// T = R G with R a half turn: twinning twice gives G back, the normal of the habit
// plane stays (R n = n) and T is again a rotation (T T^t = I).
TEST(TwinOrientation, HalfTurnOnTheCrystalSide) {
    const CrystalData cell = CubicCell();
    const hklarray habit{{1, 1, 1}};
    const Tensor2 G = EulerMatrix(0.4L, 1.2L, 2.5L);
    const Tensor2 T = TwinOrientation(cell, habit, G).T;
    const Tensor2 back = TwinOrientation(cell, habit, T).T;
    const Tensor2 R = HabitPlaneRotation(cell, habit).R;
    const Extended s = 1 / std::sqrt(Extended(3));
    const Tensor1 n = core::MatVec3(R, Tensor1{{s, s, s}});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(n(i), s, 1e-15L);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(back(i, j), G(i, j), 1e-15L);
            Extended tt = 0;
            for (int k = 1; k <= 3; ++k)
                tt += T(i, k) * T(j, k);
            EXPECT_NEAR(tt, i == j ? 1 : 0, 1e-15L);
        }
    }
}

TEST(TwinOrientation, PlaneWithoutNormalIsNoTwin) {
    const TwinRotation t = HabitPlaneRotation(CubicCell(), {{0, 0, 0}});
    EXPECT_FALSE(t.valid);
    EXPECT_EQ(t.R(1, 1), 1);
    EXPECT_EQ(t.R(3, 3), 1);
}

} // namespace
