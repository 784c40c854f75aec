#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/random_tensors.hpp"
#include "crystallography/euler_angles.hpp"
#include "plasticity/rate_sensitive_stress.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"
#include "plasticity/vector_helpers.hpp"
#include "plasticity/yield_surface_vertices.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;

namespace {

using testutil::Contract;
using testutil::RateIndependentFactor;

// The least rate-independent factor over the contraction ratios of the sweep.
Extended RelaxedRateIndependentFactor(const Tensor2& g) {
    Extended best = RateIndependentFactor(g, 0);
    for (int k = 1; k <= TaylorContractionSteps; ++k)
        best = std::min(best, RateIndependentFactor(g, Extended(k) / TaylorContractionSteps));
    return best;
}

// Orientation whose sample axes 1, 2, 3 lie along the given crystal directions.
Tensor2 AxesAlong(Tensor1 x, Tensor1 y) {
    const Tensor1 z{
        {x(2) * y(3) - x(3) * y(2), x(3) * y(1) - x(1) * y(3), x(1) * y(2) - x(2) * y(1)}};
    Tensor2 g;
    const Tensor1* axes[3] = {&x, &y, &z};
    for (int c = 0; c < 3; ++c) {
        const Tensor1& a = *axes[c];
        const Extended norm = std::sqrt(a(1) * a(1) + a(2) * a(2) + a(3) * a(3));
        for (int r = 1; r <= 3; ++r)
            g(r, c + 1) = a(r) / norm;
    }
    return g;
}

constexpr Extended ExponentStep = 0.1L;

// The rate-sensitive crystal stress from the vertex of the rate-independent solution.
RateSensitiveSolution VertexStartStress(const SlipModel& model, const Tensor2& Dc) {
    return SolveRateSensitiveStress(model, Dc, FindLeastWorkSlip(model, Dc).vertex);
}

// The solver stops at a rate residual of TaylorRateTolerance times the largest component
// of d (at most 2 for the rates here); the components of the strain rate tensor follow
// from those of d with factors below 1.
constexpr Extended RateTolerance = 4 * TaylorRateTolerance;

} // namespace

// The vertex oracle reproduces the classical axisymmetric values (Bishop & Hill 1951;
// the same for {110}<111> as for {111}<110>, the roles of b and n exchanged).
TEST(RateIndependentOracle, GivesTheClassicalAxisymmetricFactors) {
    EXPECT_NEAR(RateIndependentFactor(AxesAlong({{1, 0, 0}}, {{0, 1, 0}}), 0.5L), std::sqrt(6.0L),
                1e-12L);
    EXPECT_NEAR(RateIndependentFactor(AxesAlong({{1, 1, 1}}, {{1, -1, 0}}), 0.5L),
                3 * std::sqrt(6.0L) / 2, 1e-12L);
}

struct AxisCase {
    const char* name;
    Tensor1 x, y;
};

class TaylorAlongAxis : public ::testing::TestWithParam<AxisCase> {};

// At exponent 65 the rate-sensitive factor lies within about 1 % of the rate-independent
// one (the slip rates of the active systems spread over |tau| within (1 +- 1/65) tau0),
// and never below it: its slip rates produce the same rate, and the least total shear is
// the least of all. The rate-independent factor is the oracle's to the last digits.
TEST_P(TaylorAlongAxis, ApproachesTheRateIndependentFactor) {
    const Tensor2 g = AxesAlong(GetParam().x, GetParam().y);
    const TaylorFactorResult r = RelaxedTaylorFactor(BccSlipModel(), g);
    ASSERT_EQ(r.status, TaylorStatus::Solved);
    const Extended expected = RelaxedRateIndependentFactor(g);
    EXPECT_NEAR(r.factor / expected, 1, 0.01L) << r.factor << " vs " << expected;
    EXPECT_GE(r.factor, expected * (1 - RateTolerance));
    EXPECT_GE(r.contraction, 0);
    EXPECT_LE(r.contraction, 1);
    const TaylorFactorResult rigid =
        RelaxedTaylorFactor(BccSlipModel(), g, TaylorLaw::RateIndependent);
    ASSERT_EQ(rigid.status, TaylorStatus::Solved);
    EXPECT_NEAR(rigid.factor, expected, 1e-14L);
}

INSTANTIATE_TEST_SUITE_P(
    LowIndexAxes, TaylorAlongAxis,
    ::testing::Values(AxisCase{"cube_axis_100", {{1, 0, 0}}, {{0, 1, 0}}},
                      AxisCase{"body_diagonal_111", {{1, 1, 1}}, {{1, -1, 0}}},
                      AxisCase{"face_diagonal_110", {{1, 1, 0}}, {{-1, 1, 0}}},
                      AxisCase{"face_diagonal_110_normal_001", {{1, 1, 0}}, {{0, 0, 1}}}),
    [](const ::testing::TestParamInfo<AxisCase>& c) { return std::string(c.param.name); });

// Along [100] the rate-independent factor is sqrt(6) for every contraction ratio, the
// axisymmetric (s = 1/2) and the plane-strain (s = 0, 1) cases alike (Bishop & Hill 1951,
// and the oracle by its convexity in s); the rate-sensitive factor at s = 1/2 lies within
// 1 % of it, and so does the least one over the sweep.
TEST(RelaxedTaylorFactor, CubeAxisReachesSqrtSix) {
    const Tensor2 identity = AxesAlong({{1, 0, 0}}, {{0, 1, 0}});
    for (int k = 0; k <= TaylorContractionSteps; ++k)
        EXPECT_NEAR(RateIndependentFactor(identity, Extended(k) / TaylorContractionSteps),
                    std::sqrt(6.0L), 1e-12L);
    const SlipModel model = BccSlipModel();
    const RateSensitiveSolution sigma = VertexStartStress(model, ElongationRate(1, 0.5L));
    ASSERT_EQ(sigma.status, TaylorStatus::Solved);
    EXPECT_NEAR(TotalSlipRate(model, sigma.stress, 65) / std::sqrt(6.0L), 1, 0.01L);
    EXPECT_NEAR(sigma.totalSlipRate, TotalSlipRate(model, sigma.stress, 65), 1e-15L);
    const TaylorFactorResult r = RelaxedTaylorFactor(model, identity);
    EXPECT_NEAR(r.factor / std::sqrt(6.0L), 1, 0.01L);
    EXPECT_GE(r.factor, std::sqrt(6.0L) * (1 - RateTolerance));
}

// The converged stress obeys the slip-rate law: sum_s c sign(tau_s) |tau_s|^n P_s equals
// the deviatoric imposed rate.
TEST(RateSensitiveStress, ProducesTheImposedStrainRate) {
    const SlipModel model = BccSlipModel();
    testutil::RandomSource random(8);
    for (int trial = 0; trial < 3; ++trial) {
        const Tensor2 Dc =
            RotateTensor2(random.Rotation(), ElongationRate(1, random.Uniform(0, 1)));
        const RateSensitiveSolution solution = VertexStartStress(model, Dc);
        ASSERT_EQ(solution.status, TaylorStatus::Solved);
        Tensor2 rate;
        for (int s = 1; s <= 12; ++s) {
            const Extended tau = Contract(solution.stress, model.Schmid[s]);
            const Extended gamma = std::copysign(std::pow(std::fabs(tau), 65.0L), tau);
            for (int k = 0; k < 9; ++k)
                rate.v[k] += gamma * model.Schmid[s].v[k];
        }
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(rate.v[k], Dc.v[k], RateTolerance);
    }
}

// Doubling every critical shear stress doubles the stress and leaves the slip rates, and
// so the Taylor factor, unchanged.
TEST(RelaxedTaylorFactor, DoesNotDependOnAUniformCriticalShearStress) {
    SlipModel hard = BccSlipModel();
    for (int s = 1; s <= 12; ++s)
        hard.CriticalShear[s] = 2;
    testutil::RandomSource random(4);
    const Tensor2 g = random.Rotation();
    const Tensor2 Dc = RotateTensor2(g, ElongationRate(1, 0.3L));
    const Tensor2 soft = VertexStartStress(BccSlipModel(), Dc).stress;
    const Tensor2 doubled = VertexStartStress(hard, Dc).stress;
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(doubled.v[k], 2 * soft.v[k], 1e-9L);
    const TaylorFactorResult a = RelaxedTaylorFactor(BccSlipModel(), g);
    const TaylorFactorResult b = RelaxedTaylorFactor(hard, g);
    EXPECT_NEAR(a.factor, b.factor, 1e-8L);
    EXPECT_EQ(a.contraction, b.contraction);
}

// Turning the sample by 90 degrees about the elongation axis exchanges the lateral axes
// and turns s into 1 - s: the least factor stays, whichever side of 1/2 it lies on.
TEST(RelaxedTaylorFactor, IsTheSameWithTheLateralAxesExchanged) {
    testutil::RandomSource random(21);
    Tensor2 turn; // columns: the turned sample axes in the old sample frame
    turn(1, 1) = 1;
    turn(3, 2) = 1;
    turn(2, 3) = -1;
    for (int trial = 0; trial < 4; ++trial) {
        const Tensor2 g = random.Rotation();
        Tensor2 turned;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 3; ++k)
                    turned(i, j) += g(i, k) * turn(k, j);
        const TaylorFactorResult a = RelaxedTaylorFactor(BccSlipModel(), g);
        const TaylorFactorResult b = RelaxedTaylorFactor(BccSlipModel(), turned);
        EXPECT_NEAR(a.factor, b.factor, 1e-8L);
        EXPECT_NEAR(a.contraction, 1 - b.contraction, 1e-15L);
    }
}

// The vertex start with its Newton steps ends at the stress of the plain continuation in
// exponent steps of 0.1 in extended precision: the solution is unique (phi is strictly
// convex), so the path leaves no trace beyond the last digits; and it gets there in a
// handful of steps instead of some hundreds.
TEST(RateSensitiveStress, VertexStartAgreesWithTheContinuation) {
    const SlipModel model = BccSlipModel();
    testutil::RandomSource random(31);
    for (int trial = 0; trial < 2; ++trial) {
        const Tensor2 Dc =
            RotateTensor2(random.Rotation(), ElongationRate(1, random.Uniform(0, 1)));
        const RateSensitiveSolution fast = VertexStartStress(model, Dc);
        const RateSensitiveSolution plain = ContinuedRateSensitiveStress(model, Dc, ExponentStep);
        ASSERT_EQ(fast.status, TaylorStatus::Solved);
        ASSERT_EQ(plain.status, TaylorStatus::Solved);
        EXPECT_LE(fast.iterations, 20);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(fast.stress.v[k], plain.stress.v[k], 1e-12L);
        EXPECT_NEAR(fast.totalSlipRate / plain.totalSlipRate, 1, 1e-12L);
    }
}

namespace {

struct NamedOrientation {
    const char* name;
    Extended phi1, Phi, phi2; // Bunge, degrees
    Extended closedForm;      // the least factor where one is known, else 0
};

Tensor2 Matrix(const NamedOrientation& o) {
    return crystallography::EulerMatrix(core::DegToRad(o.phi1), core::DegToRad(o.Phi),
                                        core::DegToRad(o.phi2));
}

} // namespace

// The components and the two orientations whose rate-sensitive factors fell below the
// rigid minimum (the continuation stopped short of the kinematic constraints): the
// rate-independent least factor over the sweep is the oracle's (and sqrt(6) along <100>
// and, with free lateral flow, along <110>); the rate-sensitive one converges and is never
// below it.
TEST(RelaxedTaylorFactor, NamedOrientationsStayAtOrAboveTheRigidMinimum) {
    const Extended root6 = std::sqrt(6.0L);
    const NamedOrientation cases[] = {{"cube", 0, 0, 0, root6},     {"Goss", 0, 45, 0, root6},
                                      {"brass", 35, 45, 0, 0},      {"copper", 90, 35, 45, 0},
                                      {"S", 59, 37, 63, 0},         {"(0,0,45)", 0, 0, 45, root6},
                                      {"(45,35,45)", 45, 35, 45, 0}};
    const SlipModel model = BccSlipModel();
    for (const NamedOrientation& c : cases) {
        SCOPED_TRACE(c.name);
        const Tensor2 g = Matrix(c);
        const Extended oracle = RelaxedRateIndependentFactor(g);
        if (c.closedForm > 0) {
            EXPECT_NEAR(oracle, c.closedForm, 1e-14L);
        }
        const TaylorFactorResult rigid = RelaxedTaylorFactor(model, g, TaylorLaw::RateIndependent);
        ASSERT_EQ(rigid.status, TaylorStatus::Solved);
        EXPECT_NEAR(rigid.factor, oracle, 1e-14L);
        const TaylorFactorResult r = RelaxedTaylorFactor(model, g);
        ASSERT_EQ(r.status, TaylorStatus::Solved);
        EXPECT_GE(r.factor, oracle * (1 - RateTolerance));
        EXPECT_LT(r.factor, oracle * 1.01L);
    }
}

// With a fixed contraction ratio and the rate-independent law the factor is the least
// work itself: the oracle's at every ratio of the sweep.
TEST(TaylorFactor, RateIndependentIsTheLeastWorkAtEachRatio) {
    testutil::RandomSource random(5);
    for (int trial = 0; trial < 3; ++trial) {
        const Tensor2 g = random.Rotation();
        for (int k = 0; k <= TaylorContractionSteps; k += 4) {
            const Extended s = Extended(k) / TaylorContractionSteps;
            const TaylorFactorResult r =
                TaylorFactor(BccSlipModel(), g, s, TaylorLaw::RateIndependent);
            ASSERT_EQ(r.status, TaylorStatus::Solved);
            EXPECT_NEAR(r.factor, RateIndependentFactor(g, s), 1e-14L);
            EXPECT_EQ(r.contraction, s);
        }
    }
}

namespace {

// The twelve {111}<110> systems of face-centred cubic crystals, enumerated here: each of
// the four {111} planes with the three <110> directions in it.
SlipModel FccSlipModel() {
    SlipModel model;
    const Tensor1 normals[4] = {{{1, 1, 1}}, {{-1, 1, 1}}, {{1, -1, 1}}, {{1, 1, -1}}};
    const Tensor1 directions[6] = {{{1, -1, 0}}, {{1, 0, -1}}, {{0, 1, -1}},
                                   {{1, 1, 0}},  {{1, 0, 1}},  {{0, 1, 1}}};
    for (const Tensor1& n : normals)
        for (const Tensor1& b : directions) {
            if (testutil::Dot(n, b) != 0) continue;
            ++model.SystemCount;
            model.CriticalShear[model.SystemCount] = 1;
            model.Schmid[model.SystemCount] = SchmidTensor(testutil::Unit(b), testutil::Unit(n));
        }
    return model;
}

struct RandomTextureAverages {
    Extended fullConstraints = 0; // s = 1/2, axisymmetric flow
    Extended relaxed = 0;         // least over the sweep
};

// Averages over a uniform ODF: the midpoint rule on 5-degree cells of phi1, Phi, phi2 in
// [0, 90] with the invariant weight sin(Phi). That box holds whole copies of orientation
// space under the cubic crystal symmetry and the orthorhombic symmetry of the imposed
// rate, so its average is that of every orientation.
RandomTextureAverages AverageOverUniformOdf(const SlipModel& model, bool relaxedToo) {
    Extended weights = 0;
    RandomTextureAverages sum;
    for (int a = 0; a < 18; ++a)
        for (int b = 0; b < 18; ++b)
            for (int c = 0; c < 18; ++c) {
                const Extended Phi = core::DegToRad(5 * b + 2.5L);
                const Tensor2 g = crystallography::EulerMatrix(core::DegToRad(5 * a + 2.5L), Phi,
                                                               core::DegToRad(5 * c + 2.5L));
                const Extended w = std::sin(Phi);
                weights += w;
                sum.fullConstraints +=
                    w * TaylorFactor(model, g, 0.5L, TaylorLaw::RateIndependent).factor;
                if (relaxedToo)
                    sum.relaxed +=
                        w * RelaxedTaylorFactor(model, g, TaylorLaw::RateIndependent).factor;
            }
    return {sum.fullConstraints / weights, sum.relaxed / weights};
}

} // namespace

// The classical random-texture Taylor factors: 3.06-3.07 for axisymmetric flow with full
// constraints (Taylor 1938; Bishop & Hill 1951: 3.067), the same for {111}<110> as for
// {110}<111> (the Schmid tensors are symmetric in b and n); about 2.80 when the lateral
// contraction is free.
TEST(TaylorFactorAverages, RandomTextureGivesTheClassicalValues) {
    ASSERT_EQ(FccSlipModel().SystemCount, 12);
    const RandomTextureAverages bcc = AverageOverUniformOdf(BccSlipModel(), true);
    const RandomTextureAverages fcc = AverageOverUniformOdf(FccSlipModel(), false);
    EXPECT_GE(bcc.fullConstraints, 3.06L);
    EXPECT_LE(bcc.fullConstraints, 3.07L);
    EXPECT_NEAR(fcc.fullConstraints, bcc.fullConstraints, 1e-12L);
    EXPECT_NEAR(bcc.relaxed, 2.80L, 0.01L);
}
