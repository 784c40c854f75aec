#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testmat;
using core::DegToRad;
using core::Pi;
using core::RadToDeg;
using kelvara::testcells::MaxDiff;

namespace {
// Products and sums of a few sines and cosines in long double.
constexpr Extended kTol = 32 * std::numeric_limits<Extended>::epsilon();
} // namespace

TEST(EulerMatrix, IsTheBungeProductOfPassiveTurnsAndARotation) {
    for (int i1 = -2; i1 <= 12; ++i1)
        for (int iP = 0; iP <= 6; ++iP)
            for (int i2 = -2; i2 <= 12; ++i2) {
                const Extended p1 = DegToRad(30 * i1 + 7), P = DegToRad(30 * iP),
                               p2 = DegToRad(30 * i2 + 11);
                const Tensor2 g = EulerMatrix(p1, P, p2);
                SCOPED_TRACE(testing::Message() << i1 << " " << iP << " " << i2);
                EXPECT_LT(MaxDiff(g, Mul(Rz(p2), Mul(Rx(P), Rz(p1)))), kTol);
                EXPECT_LT(MaxDiff(Mul(g, Tr(g)), kIdentity), kTol);
                EXPECT_NEAR(Det(g), 1, kTol);
                EXPECT_LT(MaxDiff(Mul(InverseEulerMatrix(p1, P, p2), g), kIdentity), kTol);
            }
}

// Angles -> matrix -> angles -> matrix over a grid that includes PHI = 0 and 180
// degrees, where phi1 and phi2 are not unique, so the matrices are compared.
TEST(EulerFromMatrix, RoundTripReproducesTheMatrixAndStaysInRange) {
    for (int i1 = -12; i1 <= 12; ++i1)
        for (int iP = 0; iP <= 12; ++iP)
            for (int i2 = -12; i2 <= 12; ++i2) {
                const Extended p1 = DegToRad(30 * i1 + 5 * (iP % 3)), P = DegToRad(15 * iP),
                               p2 = DegToRad(30 * i2 + 13);
                SCOPED_TRACE(testing::Message()
                             << RadToDeg(p1) << " " << RadToDeg(P) << " " << RadToDeg(p2));
                const Tensor2 g = EulerMatrix(p1, P, p2);
                const EulerAnglesRec e = EulerFromMatrix(g);
                // Angles come from quotients of entries by sin PHI (>= 0.26 here off the
                // poles): a few rounding errors each.
                EXPECT_LT(MaxDiff(EulerMatrix(e), g), 4 * kTol);
                EXPECT_EQ(EulerPHI(g), e.phi);
                EXPECT_GE(e.phi1, 0);
                EXPECT_LT(e.phi1, 2 * Pi);
                EXPECT_GE(e.phi2, 0);
                EXPECT_LT(e.phi2, 2 * Pi);
                EXPECT_GE(e.phi, 0);
                EXPECT_LE(e.phi, Pi);
                if (iP > 0 && iP < 12) {
                    // Off the poles the angles themselves are unique.
                    EXPECT_NEAR(e.phi, P, kTol * 4);
                    EXPECT_NEAR(std::cos(e.phi1), std::cos(p1), kTol * 4);
                    EXPECT_NEAR(std::sin(e.phi1), std::sin(p1), kTol * 4);
                    EXPECT_NEAR(std::cos(e.phi2), std::cos(p2), kTol * 4);
                    EXPECT_NEAR(std::sin(e.phi2), std::sin(p2), kTol * 4);
                }
            }
}

TEST(EulerFromMatrix, WorkedAnglesInDegrees) {
    struct Case {
        Extended in[3], out[3]; // at the poles the turn about Z goes into phi1:
                                // PHI = 0: phi1 + phi2; PHI = 180: phi1 - phi2 mod 360
    } cases[] = {
        {{30, 40, 50}, {30, 40, 50}},     {{30, 0, 50}, {80, 0, 0}}, {{30, 180, 50}, {340, 180, 0}},
        {{-30, 40, -50}, {330, 40, 310}}, {{0, 0, 0}, {0, 0, 0}},    {{400, 90, 370}, {40, 90, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(c.in[0]) << " " << static_cast<double>(c.in[1]) << " "
                     << static_cast<double>(c.in[2]));
        const EulerAnglesRec e =
            EulerFromMatrix(EulerMatrix(DegToRad(c.in[0]), DegToRad(c.in[1]), DegToRad(c.in[2])));
        EXPECT_NEAR(RadToDeg(e.phi1), c.out[0], 1e-12L);
        EXPECT_NEAR(RadToDeg(e.phi), c.out[1], 1e-12L);
        EXPECT_NEAR(RadToDeg(e.phi2), c.out[2], 1e-12L);
    }
}

TEST(EulerFromMatrix, NearTheLowerPoleTheErrorIsThatOfTheArcCosine) {
    // PHI = arccos(g33) turns the rounding eps of g33 into an error eps / sin PHI; phi1
    // and phi2, quotients of small entries by sin PHI, add nothing worse.
    const Extended eps = std::numeric_limits<Extended>::epsilon();
    for (Extended P : {1e-9L, 1e-7L, 1e-5L, 1e-3L}) {
        SCOPED_TRACE(static_cast<double>(P));
        const Tensor2 g = EulerMatrix(DegToRad(30), P, DegToRad(50));
        EXPECT_LT(MaxDiff(EulerMatrix(EulerFromMatrix(g)), g), 4 * eps / std::sin(P) + kTol);
    }
}

TEST(EulerFromMatrix, WithinOneMillionthOfPiOfTheUpperPoleTheTurnGoesIntoPhiOne) {
    // There the matrix is treated as PHI = pi: the reconstruction keeps PHI but drops
    // the split between phi1 and phi2, an error of the order of sin PHI.
    const Extended P = Pi - 1e-7L;
    const Tensor2 g = EulerMatrix(DegToRad(30), P, DegToRad(50));
    const EulerAnglesRec e = EulerFromMatrix(g);
    EXPECT_EQ(e.phi2, 0);
    EXPECT_LT(MaxDiff(EulerMatrix(e), g), 4 * std::sin(P));
}

TEST(EulerFromMatrix, MatrixThatIsNotARotationGivesNoNaN) {
    const Tensor2 bad{{2, 0, 0, 0, 2, 0, 0, 0, 1.5L}};
    const EulerAnglesRec e = EulerFromMatrix(bad);
    EXPECT_TRUE(std::isfinite(e.phi1) && std::isfinite(e.phi) && std::isfinite(e.phi2));
    const EulerAnglesRec z = EulerFromMatrix(Tensor2{});
    EXPECT_TRUE(std::isfinite(z.phi1) && std::isfinite(z.phi) && std::isfinite(z.phi2));
}
