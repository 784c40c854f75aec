#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "core/random_tensors.hpp"
#include "plasticity/slip_systems.hpp"
#include "plasticity/vector_helpers.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;
using testutil::Cross;
using testutil::Dot;
using testutil::Unit;

namespace {

constexpr Extended Eps = 1e-17L; // a few units of the 64-bit mantissa

// Whole-number multiples of a unit vector, sign fixed by its first nonzero component.
std::tuple<int, int, int> Family(const Tensor1& v, Extended scale) {
    int c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int>(std::lround(v.v[i] * scale));
    const int sign = c[0] != 0 ? (c[0] > 0 ? 1 : -1) : (c[1] != 0 ? (c[1] > 0 ? 1 : -1) : 1);
    return {sign * c[0], sign * c[1], sign * c[2]};
}

Tensor2 Uniaxial(Extended value) {
    Tensor2 s;
    s(1, 1) = value;
    return s;
}

} // namespace

// Each system is a <111> direction lying in a {110} plane; the twelve are distinct and
// each of the six planes carries its two <111> directions.
TEST(BccSlipSystems, AreTheTwelveDistinctSystemsOfTheSixPlanes) {
    std::set<std::tuple<int, int, int>> directions;
    std::map<std::tuple<int, int, int>, std::set<std::tuple<int, int, int>>> byPlane;
    for (const SlipSystem& s : BccSlipSystems()) {
        EXPECT_NEAR(Dot(s.b, s.b), 1, Eps);
        EXPECT_NEAR(Dot(s.n, s.n), 1, Eps);
        EXPECT_NEAR(Dot(s.b, s.n), 0, Eps);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(std::fabs(s.b(i)) * std::sqrt(3.0L), 1, Eps);
            EXPECT_NEAR(s.n(i) * s.n(i) * 2 * (s.n(i) * s.n(i) * 2 - 1), 0, Eps); // 0 or 1
        }
        byPlane[Family(s.n, std::sqrt(2.0L))].insert(Family(s.b, std::sqrt(3.0L)));
    }
    EXPECT_EQ(byPlane.size(), 6u);
    for (const auto& [plane, dirs] : byPlane)
        EXPECT_EQ(dirs.size(), 2u);
}

TEST(SlipTensors, AreTheSymmetricAndAntisymmetricPartsOfTheShear) {
    testutil::RandomSource random(17);
    for (const SlipSystem& s : BccSlipSystems()) {
        const Tensor2 p = SchmidTensor(s.b, s.n), q = SlipSpinTensor(s.b, s.n);
        EXPECT_NEAR(p(1, 1) + p(2, 2) + p(3, 3), 0, Eps); // slip keeps the volume
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                EXPECT_NEAR(p(i, j) + q(i, j), s.b(i) * s.n(j), Eps);
                EXPECT_NEAR(p(i, j), p(j, i), Eps);
                EXPECT_NEAR(q(i, j), -q(j, i), Eps);
            }
        // Q v = ((n x b) / 2) x v
        const Tensor1 v{{random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1)}};
        Tensor1 w = Cross(s.n, s.b);
        for (auto& x : w.v)
            x /= 2;
        const Tensor1 expected = Cross(w, v);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(q(i, 1) * v(1) + q(i, 2) * v(2) + q(i, 3) * v(3), expected(i), Eps);
    }
}

TEST(RotateTensor2, IsRTRTransposedAndTurnsBack) {
    testutil::RandomSource random(5);
    for (int trial = 0; trial < 10; ++trial) {
        const Tensor2 r = random.Rotation();
        Tensor2 t;
        for (auto& x : t.v)
            x = random.Uniform(-2, 2);
        const Tensor2 rotated = RotateTensor2(r, t);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                Extended expected = 0;
                for (int k = 1; k <= 3; ++k)
                    for (int l = 1; l <= 3; ++l)
                        expected += r(i, k) * t(k, l) * r(j, l);
                EXPECT_NEAR(rotated(i, j), expected, 1e-16L);
            }
        Tensor2 rt;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                rt(i, j) = r(j, i);
        const Tensor2 back = RotateTensor2(rt, rotated);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(back.v[k], t.v[k], 1e-16L);
    }
}

// Tension along the cube axis [100]: tau = cos(lambda) cos(phi) = b1 n1, i.e.
// 1/sqrt(3) * 1/sqrt(2) = 1/sqrt(6) on the eight systems whose plane and direction
// both have an x component (3 to 10), 0 on systems 1, 2, 11 and 12.
TEST(ResolvedShearStresses, UnderTensionAlongTheCubeAxisFavourSystemsThreeToTen) {
    const SlipModel model = BccSlipModel();
    const auto tau = ResolvedShearStresses(model, model.SystemCount, Uniaxial(1));
    for (int s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(std::fabs(tau[s]), s >= 3 && s <= 10 ? 1 / std::sqrt(6.0L) : 0, Eps);
    }
    const LargestShear largest = LargestResolvedShear(tau, model.SystemCount);
    EXPECT_EQ(largest.system, 3);
    EXPECT_NEAR(largest.magnitude, 1 / std::sqrt(6.0L), Eps);
}

// A stress that is the uniaxial load up to rounding still reports the first of the tied
// systems; a real difference in the shear stresses is not a tie.
TEST(LargestResolvedShear, TakesRoundingAsATieButNotARealDifference) {
    std::array<Extended, MaxSlipSystems + 1> tau{};
    tau[2] = -0.4L;
    tau[5] = 0.4L * (1 + 1e-17L);
    EXPECT_EQ(LargestResolvedShear(tau, 12).system, 2);
    tau[5] = 0.4L * (1 + 1e-9L);
    EXPECT_EQ(LargestResolvedShear(tau, 12).system, 5);
    EXPECT_EQ(LargestResolvedShear(tau, 4).system, 2); // systems beyond the count ignored
}

// The Schmid factor (t.b)(t.n) of a unit tension axis t never exceeds 1/2, reached where
// t bisects b and n.
TEST(ResolvedShearStresses, NeverExceedOneHalfOfTheUniaxialStress) {
    const SlipModel model = BccSlipModel();
    testutil::RandomSource random(3);
    for (int trial = 0; trial < 200; ++trial) {
        const Tensor2 g = random.Rotation();
        const auto tau = ResolvedShearStresses(model, 12, RotateTensor2(g, Uniaxial(1)));
        EXPECT_LE(LargestResolvedShear(tau, 12).magnitude, 0.5L + Eps);
    }
    const SlipSystem& s = BccSlipSystems()[0];
    Tensor1 t{{s.b(1) + s.n(1), s.b(2) + s.n(2), s.b(3) + s.n(3)}};
    const Extended norm = std::sqrt(Dot(t, t));
    Tensor2 load;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            load(i, j) = t(i) * t(j) / (norm * norm);
    EXPECT_NEAR(ResolvedShearStresses(model, 12, load)[1], 0.5L, Eps);
}
