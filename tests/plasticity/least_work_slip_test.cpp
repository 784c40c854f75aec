#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "plasticity/least_work_slip.hpp"
#include "plasticity/yield_surface_vertices.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;
using testutil::Contract;
using testutil::CrystalElongationRate;

namespace {

// Roundings of a handful of pivots on numbers of order 1, in extended precision.
constexpr Extended ExactTolerance = 1e-14L;

struct Orientation {
    const char* name;
    Extended phi1, Phi, phi2; // Bunge, degrees
};

// The usual rolling and recrystallisation components and two orientations named by the
// report that asked for an exact solver.
constexpr Orientation Orientations[] = {
    {"cube", 0, 0, 0},       {"Goss", 0, 45, 0},          {"brass", 35, 45, 0},
    {"copper", 90, 35, 45},  {"S", 59, 37, 63},           {"rotated_cube", 0, 0, 45},
    {"general", 45, 35, 45}, {"random_like", 17, 71, 33},
};

Tensor2 Matrix(const Orientation& o) {
    return crystallography::EulerMatrix(core::DegToRad(o.phi1), core::DegToRad(o.Phi),
                                        core::DegToRad(o.phi2));
}

class LeastWorkSlipAt : public ::testing::TestWithParam<Orientation> {};

// Over the whole contraction sweep: the least work equals the brute-force maximum work
// over the vertices; the slip rates produce the imposed rate and cost that work; the
// vertex stress is on the yield surface (no system beyond tau0) and does that work on
// the rate (strong duality).
TEST_P(LeastWorkSlipAt, EqualsTheMaximumWorkOverTheVertices) {
    static const std::vector<Tensor2> vertices = testutil::YieldSurfaceVertices(BccSlipModel());
    const SlipModel model = BccSlipModel();
    const Tensor2 g = Matrix(GetParam());
    for (int k = 0; k <= 20; ++k) {
        const Extended s = k / 20.0L;
        SCOPED_TRACE(s);
        const Tensor2 Dc = CrystalElongationRate(g, s);
        const LeastWorkSlip r = FindLeastWorkSlip(model, Dc);
        ASSERT_EQ(r.status, TaylorStatus::Solved);
        EXPECT_NEAR(r.work, testutil::MaximumWork(vertices, Dc), ExactTolerance);

        Tensor2 produced;
        Extended shear = 0;
        for (int sys = 1; sys <= 12; ++sys) {
            shear += std::fabs(r.slip[sys]);
            for (int e = 0; e < 9; ++e)
                produced.v[e] += r.slip[sys] * model.Schmid[sys].v[e];
        }
        EXPECT_NEAR(shear, r.work, ExactTolerance);
        for (int e = 0; e < 9; ++e)
            EXPECT_NEAR(produced.v[e], Dc.v[e], ExactTolerance);

        const Tensor2 sigma = StressTensor(r.vertex);
        for (int sys = 1; sys <= 12; ++sys)
            EXPECT_LE(std::fabs(Contract(sigma, model.Schmid[sys])), 1 + ExactTolerance);
        EXPECT_NEAR(Contract(sigma, Dc), r.work, ExactTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Components, LeastWorkSlipAt, ::testing::ValuesIn(Orientations),
                         [](const ::testing::TestParamInfo<Orientation>& o) {
                             return std::string(o.param.name);
                         });

// Elongation along a cube axis is accommodated alike whatever the lateral flow: the
// least shear is sqrt(6) (Bishop & Hill 1951) for the cube and the Goss orientation, whose
// rolling direction is [100] and [001].
TEST(LeastWorkSlip, GivesSqrtSixAlongACubeAxis) {
    for (const Orientation& o : {Orientations[0], Orientations[1]}) {
        SCOPED_TRACE(o.name);
        for (Extended s : {0.0L, 0.5L, 1.0L})
            EXPECT_NEAR(FindLeastWorkSlip(BccSlipModel(), CrystalElongationRate(Matrix(o), s)).work,
                        std::sqrt(6.0L), ExactTolerance);
    }
}

// The work is tau0 times the shear when every tau0 is the same; an unequal tau0 moves the
// optimum to the vertices of the surface |tau_s| <= tau0_s, which the oracle finds alike.
TEST(LeastWorkSlip, FollowsTheCriticalShearStresses) {
    const Tensor2 Dc = CrystalElongationRate(Matrix(Orientations[4]), 0.3L);
    SlipModel uniform = BccSlipModel(), unequal = BccSlipModel();
    for (int s = 1; s <= 12; ++s) {
        uniform.CriticalShear[s] = 2.5L;
        unequal.CriticalShear[s] = 1 + s / 10.0L;
    }
    EXPECT_NEAR(FindLeastWorkSlip(uniform, Dc).work,
                2.5L * FindLeastWorkSlip(BccSlipModel(), Dc).work, ExactTolerance);
    EXPECT_NEAR(FindLeastWorkSlip(unequal, Dc).work,
                testutil::MaximumWork(testutil::YieldSurfaceVertices(unequal), Dc), ExactTolerance);
}

// Systems with a zero Schmid tensor (the survey's model has twelve of them) change
// nothing; four systems span too little to produce a general rate.
TEST(LeastWorkSlip, IgnoresEmptySystemsAndSaysWhenTheRateIsOutOfReach) {
    const Tensor2 Dc = CrystalElongationRate(Matrix(Orientations[2]), 0.5L);
    SlipModel padded = BccSlipModel();
    padded.SystemCount = 24;
    for (int s = 13; s <= 24; ++s)
        padded.CriticalShear[s] = 1;
    EXPECT_NEAR(FindLeastWorkSlip(padded, Dc).work, FindLeastWorkSlip(BccSlipModel(), Dc).work,
                ExactTolerance);

    SlipModel four = BccSlipModel();
    four.SystemCount = 4;
    EXPECT_EQ(FindLeastWorkSlip(four, Dc).status, TaylorStatus::NotAccommodated);
}

// The double-precision programme, which starts the rate-sensitive solve, finds the least
// work of the extended one to 1e-12 relative (the architecture's bound for a double kernel).
TEST(LeastWorkSlip, InDoublePrecisionAgreesWithExtended) {
    const SlipModel model = BccSlipModel();
    for (const Orientation& o : Orientations) {
        SCOPED_TRACE(o.name);
        for (Extended s : {0.0L, 0.35L, 1.0L}) {
            const Tensor2 Dc = CrystalElongationRate(Matrix(o), s);
            const LeastWorkSlip exact = FindLeastWorkSlip(model, Dc);
            const LeastWorkSlip fast = FindLeastWorkSlip(model, Dc, SolvePrecision::Double);
            ASSERT_EQ(fast.status, TaylorStatus::Solved);
            EXPECT_NEAR(fast.work / exact.work, 1, 1e-12L);
            EXPECT_NEAR(Contract(StressTensor(fast.vertex), Dc), exact.work, 1e-12L);
        }
    }
}

} // namespace
