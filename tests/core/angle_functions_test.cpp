#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/angle_functions.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {
// Rounding of a few operations in long double.
constexpr Extended kEps = 8 * std::numeric_limits<Extended>::epsilon();
} // namespace

TEST(ArcCosine, AgreesWithTheLibraryArcCosineOverTheWholeDomain) {
    for (int i = -1000; i <= 1000; ++i) {
        const Extended x = i / 1000.0L;
        SCOPED_TRACE(static_cast<double>(x));
        // acosl is an independent implementation; near +-1 both are limited by the
        // conditioning of acos (error ~ eps / sqrt(1 - x^2)), so compare with that.
        const Extended tol = kEps / std::sqrt(std::max<Extended>(1 - x * x, kEps));
        EXPECT_NEAR(ArcCosine(x), std::acos(x), tol);
    }
}

TEST(ArcCosine, ExactValuesAtTheEndsAndAtZero) {
    EXPECT_EQ(ArcCosine(1), 0);
    EXPECT_EQ(ArcCosine(-1), Pi);
    EXPECT_EQ(ArcCosine(0), Pi / 2);
    EXPECT_EQ(ArcCosine(-0.0L), Pi / 2);
}

TEST(ArcCosine, CosineBeyondOneFromRoundingGivesTheEndAngleNotNaN) {
    const Extended just = 1 + 4 * std::numeric_limits<Extended>::epsilon();
    EXPECT_EQ(ArcCosine(just), 0);
    EXPECT_EQ(ArcCosine(-just), Pi);
    EXPECT_EQ(ArcCosine(7), 0);
    EXPECT_FALSE(IsCosine(just));
    EXPECT_FALSE(IsCosine(-just));
    EXPECT_TRUE(IsCosine(1));
    EXPECT_TRUE(IsCosine(-1));
    EXPECT_TRUE(IsCosine(0.3L));
}

TEST(ArcTangent2, QuadrantsAxesAndTheNegativeXAxis) {
    struct Case {
        Extended x, y, expected; // expected: atan2(y, x) of the C library, or the
                                 // documented -pi on the negative x axis
    } cases[] = {
        {1, 0, 0},
        {-1, 0, -Pi}, // -pi, not +pi as atan2 gives
        {0, 0, 0},
        {0, 3, Pi / 2},
        {0, -2, -Pi / 2},
        {1, 1, std::atan2(1.0L, 1.0L)},
        {-1, 1, std::atan2(1.0L, -1.0L)},
        {-1, -1, std::atan2(-1.0L, -1.0L)},
        {2, -1, std::atan2(-1.0L, 2.0L)},
        {-3, 1e-30L, std::atan2(1e-30L, -3.0L)},
        {-3, -1e-30L, std::atan2(-1e-30L, -3.0L)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "x=" << static_cast<double>(c.x) << " y=" << static_cast<double>(c.y));
        EXPECT_NEAR(ArcTangent2(c.x, c.y), c.expected, kEps);
        EXPECT_GE(ArcTangent2(c.x, c.y), -Pi);
        EXPECT_LE(ArcTangent2(c.x, c.y), Pi); // pi - 3e-31 rounds to pi
    }
}

TEST(RealPower, SpecialCasesAndSignedPowersOfNegativeBases) {
    struct Case {
        Extended base, exponent, expected; // closed forms
    } cases[] = {
        {-2, 3, -8}, {-2, 2, 4},    {0, 0, 0},    {0, -1, 0},      {5, 0, 1},
        {-5, 0, 1},  {2, 10, 1024}, {4, 0.5L, 2}, {-2, -1, -0.5L}, {-3, 65, -std::pow(3.0L, 65)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent));
        Extended r = -99;
        EXPECT_TRUE(TryRealPower(c.base, c.exponent, r));
        EXPECT_NEAR(r, c.expected, kEps * std::fabs(c.expected));
        EXPECT_EQ(RealPower(c.base, c.exponent), r);
    }
}

TEST(RealPower, NegativeBaseWithFractionalExponentIsReportedAndGivesZero) {
    Extended r = -99;
    EXPECT_FALSE(TryRealPower(-8, 1.0L / 3, r));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(RealPower(-2, 0.5L), 0);
    EXPECT_FALSE(std::isnan(RealPower(-2, 2.5L)));
}

TEST(VectorAngle, KnownAnglesZeroVectorsAndAntiparallelVectors) {
    const Tensor1 x{{1, 0, 0}}, y{{0, 2, 0}}, zero{{0, 0, 0}};
    EXPECT_NEAR(VectorAngle(x, y), Pi / 2, kEps);
    EXPECT_NEAR(VectorAngle(x, Tensor1{{1, 1, 0}}), Pi / 4, kEps);
    EXPECT_NEAR(VectorAngle(Tensor1{{1, 1, 1}}, Tensor1{{1, 0, 0}}), std::acos(1 / std::sqrt(3.0L)),
                kEps); // angle of <111> to <100>
    EXPECT_EQ(VectorAngle(zero, x), 0);
    EXPECT_EQ(VectorAngle(x, zero), 0);
    // Antiparallel vectors whose normalised dot product rounds just below -1.
    const Tensor1 u{{0.1L, 0.7L, 0.3L}};
    const Tensor1 v{{-0.3L, -2.1L, -0.9L}};
    // acos near +-1 turns a rounding error eps of the cosine into sqrt(2 eps) ~ 2e-10.
    EXPECT_NEAR(VectorAngle(u, v), Pi, 1e-9L);
    EXPECT_NEAR(VectorAngle(u, u), 0, 1e-9L);
}
