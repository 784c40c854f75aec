#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/random_tensors.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;

namespace {

using Row = std::array<Extended, 5>;

// A basis of the symmetric trace-free tensors: diag(1, 0, -1), diag(0, 1, -1) and the
// three symmetric off-diagonal pairs.
Tensor2 Basis(int k) {
    Tensor2 b;
    switch (k) {
    case 0:
        b(1, 1) = 1, b(3, 3) = -1;
        break;
    case 1:
        b(2, 2) = 1, b(3, 3) = -1;
        break;
    case 2:
        b(2, 3) = b(3, 2) = 1;
        break;
    case 3:
        b(1, 3) = b(3, 1) = 1;
        break;
    default:
        b(1, 2) = b(2, 1) = 1;
        break;
    }
    return b;
}

Extended Contract(const Tensor2& a, const Tensor2& b) {
    Extended s = 0;
    for (int k = 0; k < 9; ++k)
        s += a.v[k] * b.v[k];
    return s;
}

// Gaussian elimination with partial pivoting; false for a (nearly) singular matrix.
bool Solve(std::array<Row, 5> a, Row b, Row& x) {
    for (int c = 0; c < 5; ++c) {
        int p = c;
        for (int r = c + 1; r < 5; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-9L) return false;
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (int r = c + 1; r < 5; ++r) {
            const Extended f = a[r][c] / a[c][c];
            for (int k = c; k < 5; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int r = 4; r >= 0; --r) {
        Extended v = b[r];
        for (int k = r + 1; k < 5; ++k)
            v -= a[r][k] * x[k];
        x[r] = v / a[r][r];
    }
    return true;
}

// The rate-independent single-crystal yield surface |sigma : P_s| <= 1 as its vertices:
// every stress at which five independent systems reach +-1 and none exceeds 1 (Bishop &
// Hill 1951). The least total slip for a strain rate D is, by linear-programming duality,
// the largest sigma : D over these vertices.
std::vector<Tensor2> YieldSurfaceVertices() {
    const SlipModel model = BccSlipModel();
    std::array<Row, 13> rows{};
    for (int s = 1; s <= 12; ++s)
        for (int k = 0; k < 5; ++k)
            rows[s][k] = Contract(Basis(k), model.Schmid[s]);
    std::vector<Tensor2> vertices;
    int pick[5];
    const auto visit = [&](auto&& self, int depth, int from) -> void {
        if (depth == 5) {
            std::array<Row, 5> a;
            for (int i = 0; i < 5; ++i)
                a[i] = rows[pick[i]];
            for (int signs = 0; signs < 32; ++signs) {
                Row b, x{};
                for (int i = 0; i < 5; ++i)
                    b[i] = (signs >> i & 1) ? 1 : -1;
                if (!Solve(a, b, x)) return;
                bool inside = true;
                for (int s = 1; s <= 12 && inside; ++s) {
                    Extended tau = 0;
                    for (int k = 0; k < 5; ++k)
                        tau += rows[s][k] * x[k];
                    inside = std::fabs(tau) <= 1 + 1e-12L;
                }
                if (!inside) continue;
                Tensor2 sigma;
                for (int k = 0; k < 5; ++k)
                    for (int e = 0; e < 9; ++e)
                        sigma.v[e] += x[k] * Basis(k).v[e];
                vertices.push_back(sigma);
            }
            return;
        }
        for (int s = from; s <= 12; ++s) {
            pick[depth] = s;
            self(self, depth + 1, s + 1);
        }
    };
    visit(visit, 0, 1);
    return vertices;
}

// Rate-independent Taylor factor of orientation g at contraction ratio s.
Extended RateIndependentFactor(const Tensor2& g, Extended s) {
    static const std::vector<Tensor2> vertices = YieldSurfaceVertices();
    Tensor2 d; // g diag(1, -s, -(1 - s)) g^T
    const Extended diag[3] = {1, -s, -(1 - s)};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                d(i, j) += g(i, k) * diag[k - 1] * g(j, k);
    Extended best = 0;
    for (const Tensor2& v : vertices)
        best = std::max(best, Contract(v, d));
    return best;
}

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
// one (the slip rates of the active systems spread over |tau| within (1 +- 1/65) tau0).
TEST_P(TaylorAlongAxis, ApproachesTheRateIndependentFactor) {
    const Tensor2 g = AxesAlong(GetParam().x, GetParam().y);
    const TaylorFactorResult r = RelaxedTaylorFactor(BccSlipModel(), g, ExponentStep);
    const Extended expected = RelaxedRateIndependentFactor(g);
    EXPECT_NEAR(r.factor / expected, 1, 0.01L) << r.factor << " vs " << expected;
    EXPECT_GE(r.contraction, 0);
    EXPECT_LE(r.contraction, 1);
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
    const Tensor2 sigma = RateSensitiveStress(model, ElongationRate(1, 0.5L), ExponentStep);
    EXPECT_NEAR(TotalSlipRate(model, sigma, 65) / std::sqrt(6.0L), 1, 0.01L);
    const TaylorFactorResult r = RelaxedTaylorFactor(model, identity, ExponentStep);
    EXPECT_NEAR(r.factor / std::sqrt(6.0L), 1, 0.01L);
}

// The converged stress obeys the slip-rate law: sum_s c sign(tau_s) |tau_s|^n P_s equals
// the deviatoric imposed rate.
TEST(RateSensitiveStress, ProducesTheImposedStrainRate) {
    const SlipModel model = BccSlipModel();
    testutil::RandomSource random(8);
    for (int trial = 0; trial < 3; ++trial) {
        const Tensor2 Dc =
            RotateTensor2(random.Rotation(), ElongationRate(1, random.Uniform(0, 1)));
        const Tensor2 sigma = RateSensitiveStress(model, Dc, ExponentStep);
        Tensor2 rate;
        for (int s = 1; s <= 12; ++s) {
            const Extended tau = Contract(sigma, model.Schmid[s]);
            const Extended gamma = std::copysign(std::pow(std::fabs(tau), 65.0L), tau);
            for (int k = 0; k < 9; ++k)
                rate.v[k] += gamma * model.Schmid[s].v[k];
        }
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(rate.v[k], Dc.v[k], 1e-8L);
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
    const Tensor2 soft = RateSensitiveStress(BccSlipModel(), Dc, ExponentStep);
    const Tensor2 doubled = RateSensitiveStress(hard, Dc, ExponentStep);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(doubled.v[k], 2 * soft.v[k], 1e-9L);
    const TaylorFactorResult a = RelaxedTaylorFactor(BccSlipModel(), g, ExponentStep);
    const TaylorFactorResult b = RelaxedTaylorFactor(hard, g, ExponentStep);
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
        const TaylorFactorResult a = RelaxedTaylorFactor(BccSlipModel(), g, ExponentStep);
        const TaylorFactorResult b = RelaxedTaylorFactor(BccSlipModel(), turned, ExponentStep);
        EXPECT_NEAR(a.factor, b.factor, 1e-8L);
        EXPECT_NEAR(a.contraction, 1 - b.contraction, 1e-15L);
    }
}

// The adaptive double-precision continuation ends, after the extended-precision
// iterations at the limit, at the stress of the plain continuation in steps of 0.1 in
// extended precision: the solution is unique, so the path leaves no trace beyond the
// last digits.
TEST(RateSensitiveStress, AdaptiveContinuationAgreesWithFixedSteps) {
    const SlipModel model = BccSlipModel();
    testutil::RandomSource random(31);
    for (int trial = 0; trial < 2; ++trial) {
        const Tensor2 Dc =
            RotateTensor2(random.Rotation(), ElongationRate(1, random.Uniform(0, 1)));
        const Tensor2 fast = RateSensitiveStress(model, Dc, ExponentStep, Continuation::Adaptive);
        const Tensor2 plain =
            RateSensitiveStress(model, Dc, ExponentStep, Continuation::FixedSteps);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(fast.v[k], plain.v[k], 1e-12L);
        EXPECT_NEAR(TotalSlipRate(model, fast, 65) / TotalSlipRate(model, plain, 65), 1, 1e-12L);
    }
}
