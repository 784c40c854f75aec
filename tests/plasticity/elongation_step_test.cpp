#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plasticity/elongation_step.hpp"
#include "plasticity/vector_helpers.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;
using testutil::Cross;
using testutil::Dot;
using testutil::Unit;

namespace {

Tensor2 Tension() {
    Tensor2 s;
    s(1, 1) = 1;
    return s;
}

// Orientation (sample to crystal) whose sample axis 1 lies along the crystal direction t.
Tensor2 TensionAxisAlong(const Tensor1& t) {
    const Tensor1 x = Unit(t);
    const Tensor1 y = Unit(Cross(x, {{0, 0, 1}}));
    const Tensor1 z = Cross(x, y);
    Tensor2 g;
    for (int r = 1; r <= 3; ++r) {
        g(r, 1) = x(r);
        g(r, 2) = y(r);
        g(r, 3) = z(r);
    }
    return g;
}

// Active rotation by `angle` about the unit axis k (Rodrigues):
// R = cos I + sin [k]x + (1 - cos) k k^T.
Tensor2 Rodrigues(const Tensor1& k, Extended angle) {
    const Extended c = std::cos(angle), s = std::sin(angle);
    const Extended cross[3][3] = {{0, -k(3), k(2)}, {k(3), 0, -k(1)}, {-k(2), k(1), 0}};
    Tensor2 r;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            r(i, j) = (i == j ? c : 0) + s * cross[i - 1][j - 1] + (1 - c) * k(i) * k(j);
    return r;
}

// Schmid factors (t.b)(t.n) of the tension axis t (crystal frame): the system with the
// largest magnitude and the ratio of the runner-up to it.
struct Favoured {
    int system = 0;
    Extended ratio = 0;
};
Favoured FavouredSystem(const Tensor1& t) {
    Extended first = 0, second = 0;
    int system = 0;
    for (int s = 0; s < BccSystemCount; ++s) {
        const SlipSystem& sys = BccSlipSystems()[s];
        const Extended m = std::fabs(Dot(t, sys.b) * Dot(t, sys.n));
        if (m > first) {
            second = first;
            first = m;
            system = s;
        } else {
            second = std::max(second, m);
        }
    }
    return {system, second / first};
}

Tensor1 AxisOf(const Tensor2& g) {
    return {{g(1, 1), g(2, 1), g(3, 1)}};
}

} // namespace

// Single slip on one system with the sample axes fixed: the crystal-frame plastic spin
// gamma (b n^T - n b^T) / 2 is constant, Omega v = (gamma / 2) (n x b) x v, so after a
// total shear gamma the lattice has turned by gamma / 2 about n x b, the tension axis
// moving towards b. Elongated by 5 % in steps of 0.001, the grain must agree with that
// one rotation.
TEST(ElongationStep, SingleSlipTurnsTheLatticeByHalfTheShearAboutNCrossB) {
    const Tensor2 g0 = TensionAxisAlong({{0.25L, 0.45L, 0.85L}});
    const Favoured before = FavouredSystem(AxisOf(g0));
    ASSERT_LT(before.ratio, 0.9L); // one system well ahead of the others
    const SlipSystem& sys = BccSlipSystems()[before.system];
    const Extended sign = Dot(AxisOf(g0), sys.b) * Dot(AxisOf(g0), sys.n) > 0 ? 1 : -1;

    const SlipModel model = BccSlipModel();
    Tensor2 g = g0;
    Extended eps11 = 0;
    int steps = 0;
    while (eps11 < 0.05L) {
        const ElongationIncrement inc = ElongationStep(Tension(), model, g, 0.001L);
        g = inc.g;
        eps11 += inc.strain(1, 1);
        ++steps;
    }
    EXPECT_EQ(FavouredSystem(AxisOf(g)).system, before.system); // still single slip
    const Tensor2 expected = [&] {
        const Tensor2 r = Rodrigues(Unit(Cross(sys.n, sys.b)), sign * steps * 0.001L / 2);
        Tensor2 p;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 3; ++k)
                    p(i, j) += r(i, k) * g0(k, j);
        return p;
    }();
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(g.v[k], expected.v[k], 1e-15L);
    // The axis has moved towards the slip direction.
    EXPECT_GT(std::fabs(Dot(AxisOf(g), sys.b)), std::fabs(Dot(AxisOf(g0), sys.b)));
    // About a 3 degree turn: the check is not trivially met by a grain that stays put.
    EXPECT_GT(steps * 0.001L / 2, 0.04L);
}

// Tension along [100] activates the eight tied systems 3 to 10: their shears cancel in
// the lateral shear components, the strain is the axisymmetric diag(1, -1/2, -1/2)
// times 8 * 0.001 / sqrt(6), and the spins cancel so that the lattice does not turn.
TEST(ElongationStep, CubeAxisTensionSlipsOnAllTiedSystemsWithoutTurning) {
    Tensor2 identity;
    identity(1, 1) = identity(2, 2) = identity(3, 3) = 1;
    const ElongationIncrement inc = ElongationStep(Tension(), BccSlipModel(), identity, 0.001L);
    const Extended e = 8 * 0.001L / std::sqrt(6.0L);
    const Extended expected[9] = {e, 0, 0, 0, -e / 2, 0, 0, 0, -e / 2};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(inc.strain.v[k], expected[k], 1e-18L);
        EXPECT_NEAR(inc.g.v[k], identity.v[k], 1e-18L);
    }
}
