#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/quadrature.hpp"
#include "support/allocation_counter.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {

constexpr Extended pi = std::numbers::pi_v<Extended>;
// The nodes and weights are held to 16 decimals: sums of them carry ~1e-16 relative.
constexpr Extended kTableRounding = 1e-15L;

// Legendre polynomial P16 and its derivative by the three-term recurrence.
void Legendre16(Extended x, Extended& p, Extended& dp) {
    Extended p0 = 1, p1 = x;
    for (int n = 2; n <= 16; ++n) {
        const Extended p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
        p0 = p1;
        p1 = p2;
    }
    p = p1;
    dp = 16 * (x * p1 - p0) / (x * x - 1);
}

} // namespace

// The table against the rule itself: the nodes are the roots of P16 and the weights
// 2 / ((1 - x^2) P16'(x)^2) (Abramowitz & Stegun 25.4.29); the table holds 16 decimals.
TEST(GaussLegendre16, TableHoldsTheRootsAndWeightsOfP16) {
    for (const auto& node : GaussLegendre16Nodes) {
        SCOPED_TRACE(static_cast<double>(node.x));
        Extended p, dp;
        Legendre16(node.x, p, dp);
        EXPECT_LT(std::fabs(p / dp), 1e-16L); // Newton step to the exact root
        EXPECT_NEAR(node.w, 2 / ((1 - node.x * node.x) * dp * dp), 1e-16L);
    }
}

TEST(GaussLegendre16, WeightsSumToTheIntervalLength) {
    Extended s = 0;
    for (const auto& node : GaussLegendre16Nodes)
        s += node.w;
    EXPECT_NEAR(s, 2, kTableRounding);
}

// int_0^1 x^d dx = 1/(d+1), exact for every degree up to 2*16 - 1 = 31.
TEST(GaussLegendre16, IntegratesPolynomialsUpToDegree31Exactly) {
    for (int d = 0; d <= 31; ++d) {
        SCOPED_TRACE(d);
        const Extended value = GaussLegendre16([d](Extended x) { return std::pow(x, d); }, 0, 1);
        EXPECT_NEAR(value, 1.0L / (d + 1), kTableRounding);
    }
    // Degree 34 is beyond the rule: its error must show (exact value 2/35).
    const Extended wide = GaussLegendre16([](Extended x) { return std::pow(x, 34); }, -1, 1);
    EXPECT_GT(std::fabs(wide - 2.0L / 35), 1e-12L);
}

TEST(GaussLegendre16, ZeroLengthIntervalGivesZero) {
    EXPECT_EQ(GaussLegendre16([](Extended x) { return 1 / x; }, 0.5L, 0.5L), 0);
    EXPECT_EQ(AdaptiveGauss([](Extended x) { return std::exp(x); }, 2, 2, 1e-5L, 50), 0);
}

// One step suffices for sin on [0, pi]: the 16-point estimate of the whole interval
// already agrees with the two halves to ~1e-20.
TEST(AdaptiveGauss, SineNeedsOneStep) {
    int calls = 0;
    const Extended value = AdaptiveGauss(
        [&calls](Extended x) {
            ++calls;
            return std::sin(x);
        },
        0, pi, 1e-5L, 50);
    EXPECT_NEAR(value, 2, 2e-5L);
    EXPECT_EQ(calls, 48); // the first estimate plus one split
}

// An integrand that is 0 up to rounding noise (as a tensor component that vanishes by
// symmetry): the relative test compares two rounding errors and cannot accept, so the
// integration runs to the step limit; the absolute floor accepts the first split.
TEST(AdaptiveGauss, AbsoluteFloorEndsAVanishingIntegral) {
    auto count = [](Extended absTol, int& calls) {
        return AdaptiveGauss(
            [&calls](Extended x) {
                ++calls;
                return (x + 0.1L) * 3 - 3 * x - 0.3L;
            },
            0, 2 * pi, 1e-5L, 50, absTol);
    };
    int relativeOnly = 0, withFloor = 0;
    const Extended a = count(0, relativeOnly);
    const Extended b = count(1e-10L, withFloor);
    EXPECT_GT(relativeOnly, 1000);
    EXPECT_EQ(withFloor, 48);
    EXPECT_NEAR(a, 0, 1e-15L);
    EXPECT_NEAR(b, 0, 1e-15L);
}

// The floor is shared out by length, so the sum of the accepted errors stays below it:
// a peak whose relative test is switched off (tau = 0) still meets absTol.
TEST(AdaptiveGauss, AbsoluteFloorBoundsTheWholeError) {
    const Extended eps = 1e-2L;
    const Extended exact = 2 * std::atan(1 / eps) / eps;
    for (const Extended absTol : {1e-3L, 1e-6L, 1e-9L}) {
        SCOPED_TRACE(static_cast<double>(absTol));
        const Extended value = AdaptiveGauss(
            [e2 = eps * eps](Extended x) { return 1 / (e2 + x * x); }, -1, 1, 0, 500, absTol);
        EXPECT_NEAR(value, exact, absTol);
    }
}

// With K = 1 the result is the two half-interval estimates of the first split.
TEST(AdaptiveGauss, OneStepAcceptsTheFirstSplit) {
    auto peak = [](Extended x) { return 1 / (1e-4L + x * x); };
    const Extended halves = GaussLegendre16(peak, -1, 0) + GaussLegendre16(peak, 0, 1);
    EXPECT_EQ(AdaptiveGauss(peak, -1, 1, 1e-5L, 1), halves);
    EXPECT_EQ(AdaptiveGauss(peak, -1, 1, 1e-5L, 0), halves); // K < 1 counts as 1
}

// A narrow Lorentzian: int_-1^1 dx/(eps^2 + x^2) = 2 atan(1/eps)/eps.
TEST(AdaptiveGauss, ConvergesOnAPeakedIntegrand) {
    struct Case {
        Extended eps, tau;
    } cases[] = {{1e-1L, 1e-8L}, {1e-2L, 1e-8L}, {1e-3L, 1e-10L}, {1e-2L, 1e-5L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eps);
        const Extended exact = 2 * std::atan(1 / c.eps) / c.eps;
        const Extended value = AdaptiveGauss(
            [e2 = c.eps * c.eps](Extended x) { return 1 / (e2 + x * x); }, -1, 1, c.tau, 200);
        // Each accepted interval errs by at most about tau times its share.
        EXPECT_NEAR(value, exact, 10 * c.tau * exact);
    }
}

// The step limit ends the integration at once: the waiting left halves are dropped,
// so three steps on a peak in the middle return much less than the integral.
TEST(AdaptiveGauss, StepLimitDropsPendingIntervals) {
    auto f = [](Extended x) { return 1 / (1e-6L + x * x); };
    const Extended full = AdaptiveGauss(f, -1, 1, 1e-8L, 500);
    const Extended cut = AdaptiveGauss(f, -1, 1, 1e-8L, 3);
    // Steps: [-1,1] splits; [0,1] refines to [0.5,1], which is accepted and ends it.
    // What remains is the estimate of the last pair of halves alone.
    EXPECT_EQ(cut, GaussLegendre16(f, 0.5L, 0.75L) + GaussLegendre16(f, 0.75L, 1));
    EXPECT_LT(cut, full / 100);
}

// The integrand is passed by reference: neither level allocates, for the step limit
// of the Eshelby tensor.
TEST(SphereIntegral, AllocatesNothing) {
    const long before = kelvara::testing::AllocationCount.load();
    const Extended value = SphereIntegral(
        [](Extended p, Extended t) { return std::exp(std::cos(p)) * std::sin(t); }, 1e-10L, 50);
    EXPECT_EQ(kelvara::testing::AllocationCount.load(), before);
    EXPECT_GT(value, 0);
}

TEST(SphereIntegral, HasTheNormalisationOfAPlainDoubleIntegral) {
    // sin(theta)/(4 pi) over the sphere: 1.
    EXPECT_NEAR(
        SphereIntegral([](Extended, Extended t) { return std::sin(t) / (4 * pi); }, 1e-5L, 50), 1,
        1e-12L);
    // 1 over the rectangle [0, 2 pi] x [0, pi]: 2 pi^2 (no surface element).
    EXPECT_NEAR(SphereIntegral([](Extended, Extended) { return 1; }, 1e-5L, 50), 2 * pi * pi,
                1e-12L);
    // (n.z)^2 dOmega = 4 pi / 3 and (n.x)^2 (n.y)^2 dOmega = 4 pi / 15.
    EXPECT_NEAR(
        SphereIntegral([](Extended, Extended t) { return std::cos(t) * std::cos(t) * std::sin(t); },
                       1e-8L, 50),
        4 * pi / 3, 1e-12L);
    EXPECT_NEAR(SphereIntegral(
                    [](Extended p, Extended t) {
                        const Extended s = std::sin(t);
                        const Extended x = s * std::cos(p), y = s * std::sin(p);
                        return x * x * y * y * s;
                    },
                    1e-8L, 50),
                4 * pi / 15, 1e-12L);
}

// A component that vanishes by symmetry, x y over the sphere, next to one of order 1:
// with the floor a tiny fraction of the large one it converges to the floor, in far
// fewer evaluations than the step limit allows.
TEST(SphereIntegral, AbsoluteFloorLetsAVanishingComponentConverge) {
    long calls = 0;
    const Extended value = SphereIntegral(
        [&calls](Extended p, Extended t) {
            ++calls;
            const Extended s = std::sin(t);
            return s * std::cos(p) * s * std::sin(p) * s;
        },
        1e-5L, 50, 1e-10L);
    EXPECT_NEAR(value, 0, 1e-10L);
    EXPECT_LT(calls, 32L * (1 + 32 * 2) * 2);
}

// A direction-peaked integrand exp(k n.a) over the sphere: 4 pi sinh(k)/k.
TEST(SphereIntegral, ConvergesOnAStronglyDirectionalIntegrand) {
    const Extended k = 20;
    const Extended a[3] = {0.48L, 0.6L, 0.64L}; // unit vector
    const Extended value = SphereIntegral(
        [&](Extended p, Extended t) {
            const Extended s = std::sin(t);
            const Extended dot =
                a[0] * s * std::cos(p) + a[1] * s * std::sin(p) + a[2] * std::cos(t);
            return std::exp(k * dot) * s;
        },
        1e-8L, 50);
    const Extended exact = 4 * pi * std::sinh(k) / k;
    EXPECT_NEAR(value / exact, 1, 1e-7L);
}
