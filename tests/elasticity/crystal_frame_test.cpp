#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/crystal_frame.hpp"
#include "elasticity/elastic_test_helpers.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using namespace kelvara::testing_helpers;

namespace {

constexpr Extended C11 = 237, C12 = 141, C44 = 116; // iron, GPa

} // namespace

TEST(DirectionFrame, ColumnsAreTheNormalisedDirections) {
    const Tensor2 r = DirectionFrame({{2, 0, 0}}, {{0, 0, 5}});
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(r(i, j), i == j ? 1 : 0) << i << j;

    const Tensor2 q = DirectionFrame({{1, -1, 0}}, {{1, 1, 1}});
    // Orthonormal for normal directions: columns of unit length, mutually normal,
    // right-handed (x, z x x, z).
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) {
            Extended dot = 0;
            for (int i = 1; i <= 3; ++i)
                dot += q(i, a) * q(i, b);
            EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-18L);
        }
    EXPECT_NEAR(q(1, 3), 1 / std::sqrt(3.0L), 1e-18L);
    EXPECT_NEAR(q(1, 2), 1 / std::sqrt(6.0L), 1e-18L); // (z x x)/|..| = (1, 1, -2)/sqrt 6
    EXPECT_NEAR(q(3, 2), -2 / std::sqrt(6.0L), 1e-18L);
}

// Closed forms of a cubic stiffness in rotated frames (e.g. Nye 1957):
// along <110>: C'11 = (C11 + C12)/2 + C44; along <111>: C'33 = (C11 + 2 C12 + 4 C44)/3.
TEST(SingleCrystalTensorInFrame, CubicAlongLowIndexDirections) {
    const auto same = SingleCrystalTensorInFrame(CubicIron(), {{1, 0, 0}}, {{0, 0, 1}}, 0, false);
    ASSERT_TRUE(same);
    for (int n = 0; n < 81; ++n)
        EXPECT_NEAR(same->v[n], CubicIron().v[n], 1e-13L);

    const auto x110 = SingleCrystalTensorInFrame(CubicIron(), {{1, 1, 0}}, {{0, 0, 1}}, 0, false);
    ASSERT_TRUE(x110);
    EXPECT_NEAR((*x110)(1, 1, 1, 1), (C11 + C12) / 2 + C44, 1e-12L);
    EXPECT_NEAR((*x110)(3, 3, 3, 3), C11, 1e-12L);

    const auto z111 =
        SingleCrystalTensorInFrame(CubicIron(), {{1, -1, 0}}, {{1, 1, 1}}, 0.7L, false);
    ASSERT_TRUE(z111);
    EXPECT_NEAR((*z111)(3, 3, 3, 3), (C11 + 2 * C12 + 4 * C44) / 3, 1e-12L);
}

TEST(SingleCrystalTensorInFrame, TurnAboutZAndTransverseAverage) {
    // A turn by 45 degrees about z moves <110> onto the x axis.
    const auto turned =
        SingleCrystalTensorInFrame(CubicIron(), {{1, 0, 0}}, {{0, 0, 1}}, core::Pi / 4, false);
    ASSERT_TRUE(turned);
    EXPECT_NEAR((*turned)(1, 1, 1, 1), (C11 + C12) / 2 + C44, 1e-12L);

    // The transverse average about a <100> axis of a cubic crystal:
    // C'11 = (3 C11 + C12 + 2 C44)/4, the mean of C11 and the <110> value.
    const auto averaged =
        SingleCrystalTensorInFrame(CubicIron(), {{1, 0, 0}}, {{0, 0, 1}}, 0.3L, true);
    ASSERT_TRUE(averaged);
    EXPECT_NEAR((*averaged)(1, 1, 1, 1), (3 * C11 + C12 + 2 * C44) / 4, 1e-12L);
    EXPECT_NEAR((*averaged)(2, 2, 2, 2), (*averaged)(1, 1, 1, 1), 1e-12L);
}

TEST(SingleCrystalTensorInFrame, DegenerateDirectionsAreRefused) {
    EXPECT_FALSE(SingleCrystalTensorInFrame(CubicIron(), {{0, 0, 0}}, {{0, 0, 1}}, 0, false));
    EXPECT_FALSE(SingleCrystalTensorInFrame(CubicIron(), {{1, 0, 0}}, {{0, 0, 0}}, 0, false));
    EXPECT_FALSE(SingleCrystalTensorInFrame(CubicIron(), {{1, 1, 1}}, {{2, 2, 2}}, 0, false));
}
