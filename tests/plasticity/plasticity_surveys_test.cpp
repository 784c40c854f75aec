#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/eshelby.hpp"
#include "plasticity/plasticity_surveys.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;

namespace {

std::vector<std::vector<std::string>> Fields(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        rows.emplace_back();
        std::istringstream fields(line);
        std::string f;
        while (std::getline(fields, f, '\t'))
            rows.back().push_back(f);
    }
    return rows;
}

const auto NoStop = [](const SurveyProgress&) { return true; };

SurveyOutcome RunSurvey(const OrientationGrid& grid,
                        const std::function<std::string(const EulerAnglesRec&)>& line,
                        unsigned threads) {
    SurveyOptions options;
    options.threads = threads;
    return RunOrientationSurvey(grid, line, NoStop, options);
}

// Isotropic constants (C44 = (C11 - C12) / 2) as crystal and aggregate, spherical grain.
OrientationsRec IsotropicAggregate() {
    FloatVec a;
    a[1] = a[16] = a[21] = 250;
    a[4] = a[6] = a[18] = 100;
    a[7] = a[12] = a[19] = 75;
    OrientationsRec o;
    o.Lr = o.L = core::ExpandCijkl(a);
    o.M = o.L;
    EXPECT_EQ(core::InvertTensor(o.M, 11), core::InversionResult::Inverted);
    o.W = elasticity::SphereEshelby(o.L);
    EXPECT_EQ(core::InvertTensor(o.W, 11), core::InversionResult::Inverted);
    return o;
}

} // namespace

TEST(OrientationGrid, RunsPhi2FastestAndPhi1Slowest) {
    const OrientationGrid grid = SchmidFactorGrid();
    EXPECT_EQ(grid.Size(), 1200u);
    const EulerAnglesRec first = grid.Degrees(0), second = grid.Degrees(1),
                         eleventh = grid.Degrees(10), last = grid.Degrees(1199);
    EXPECT_EQ(second.phi2, 5);
    EXPECT_EQ(eleventh.phi, 5);
    EXPECT_EQ(eleventh.phi2, 0);
    EXPECT_EQ(first.phi1 + first.phi + first.phi2, 0);
    EXPECT_EQ(last.phi1, 45);
    EXPECT_EQ(last.phi, 55);
    EXPECT_EQ(last.phi2, 45);
    EXPECT_EQ(TaylorFactorGrid().Size(), 6859u);
}

// Isotropic grain in its own aggregate: the grain stress is the uniaxial load, so the
// largest Schmid factor is that of the bare crystal: 1/sqrt(6) on systems 3 to 10 at
// the cube orientation, system 3 reported, and never more than 1/2.
TEST(SchmidFactorSurvey, WithIsotropicConstantsGivesTheBareCrystalsFactors) {
    const OrientationsRec elastic = IsotropicAggregate();
    const SlipModel model = BccSlipModel();
    const SurveyOutcome out = RunSurvey(
        SchmidFactorGrid(),
        [&](const EulerAnglesRec& d) { return SchmidFactorLine(elastic, model, d); }, 0);
    ASSERT_TRUE(out.complete);
    const auto rows = Fields(out.text);
    ASSERT_EQ(rows.size(), 1200u);
    EXPECT_EQ(out.text.substr(0, out.text.find('\n')), "    0\t    0\t    0\t 0.408\t3\t 0.408\t3");
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 7u);
        EXPECT_LE(std::stold(r[3]), 0.5L);
        EXPECT_EQ(r[3], r[5]); // both variants carry the load unchanged
        EXPECT_EQ(r[4], r[6]);
    }
}

// Every grain reaches 5 % elongation. Slip keeps the volume: the three strains add up to
// zero, so the product of the stretches differs from 1 only by the second-order terms
// e11 e22 + e11 e33 + e22 e33 (+ e11 e22 e33), at most 3/4 of the largest strain squared
// when they add up to zero.
TEST(ElongationSurvey, ElongatesEveryGrainByFivePercentAtConstantVolume) {
    const SlipModel model = BccSlipModel();
    const SurveyOutcome out = RunSurvey(
        ElongationGrid(), [&](const EulerAnglesRec& d) { return ElongationLine(model, d); }, 0);
    ASSERT_TRUE(out.complete);
    const auto rows = Fields(out.text);
    ASSERT_EQ(rows.size(), 6859u);
    constexpr Extended Rounding = 0.0005L; // of each printed stretch
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 6u);
        const Extended x = std::stold(r[3]), y = std::stold(r[4]), z = std::stold(r[5]);
        EXPECT_GE(x, 1.050L);
        EXPECT_NEAR(x + y + z, 3, 3 * Rounding + 1e-12L);
        const Extended largest = std::max({std::fabs(x - 1), std::fabs(y - 1), std::fabs(z - 1)});
        EXPECT_NEAR(x * y * z, 1, 0.75L * largest * largest + 4 * Rounding)
            << r[3] << " " << r[4] << " " << r[5];
    }
}

// The accumulated strain is that of every step added up: 5 % elongation in about 100
// to 200 steps of 0.001 shear, never much more than the target.
TEST(ElongateGrain, StopsAtTheFirstStepBeyondTheTarget) {
    const SlipModel model = BccSlipModel();
    Tensor2 identity;
    identity(1, 1) = identity(2, 2) = identity(3, 3) = 1;
    const Elongation e = ElongateGrain(model, identity);
    EXPECT_GE(e.strain(1, 1), ElongationTarget);
    // [100]: each step adds 8 * 0.001 / sqrt(6) and the lattice does not turn.
    const Extended perStep = 8 * 0.001L / std::sqrt(6.0L);
    EXPECT_EQ(e.steps, static_cast<int>(std::ceil(ElongationTarget / perStep)));
    EXPECT_NEAR(e.strain(1, 1), e.steps * perStep, 1e-15L);
}

// Every orientation of the survey converges, and its relaxed rate-sensitive factor (7
// decimals) is at or above the rigid-plastic least factor over the same sweep (the exact
// linear programme, itself checked against the vertices of the yield surface), and within
// 1 % of it at exponent 65.
TEST(TaylorFactorSurvey, EveryOrientationConvergesAtOrAboveTheRigidMinimum) {
    const SlipModel model = BccSlipModel();
    const OrientationGrid grid = TaylorFactorGrid();
    const SurveyOutcome out = RunSurvey(
        grid, [&](const EulerAnglesRec& d) { return TaylorFactorLine(model, d); }, 0);
    ASSERT_TRUE(out.complete);
    const auto rows = Fields(out.text);
    ASSERT_EQ(rows.size(), grid.Size());
    constexpr Extended Rounding = 5e-8L; // of the printed factor
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        ASSERT_EQ(r.size(), 5u) << out.text.substr(0, 200);
        const EulerAnglesRec d = grid.Degrees(i);
        const Tensor2 g = crystallography::EulerMatrix(
            core::DegToRad(d.phi1), core::DegToRad(d.phi), core::DegToRad(d.phi2));
        const TaylorFactorResult rigid = RelaxedTaylorFactor(model, g, TaylorLaw::RateIndependent);
        const Extended factor = std::stold(r[3]);
        EXPECT_GE(factor, rigid.factor - Rounding) << d.phi1 << " " << d.phi << " " << d.phi2;
        EXPECT_LE(factor, 1.01L * rigid.factor) << d.phi1 << " " << d.phi << " " << d.phi2;
    }
}

// Along <100> every contraction ratio gives the same factor (sqrt(6) for the rigid law):
// the sweep reports the first ratio whatever the last digits of the others.
TEST(TaylorFactorLine, TakesTheFirstOfEqualFactors) {
    const auto fields = Fields(TaylorFactorLine(BccSlipModel(), {0, 0, 0}))[0];
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_GE(std::stold(fields[3]), std::sqrt(6.0L) - 5e-8L);
    EXPECT_EQ(fields[4], "0.000");
}

// An orientation without a factor writes no number: a law that cannot slip (c = 0) does not
// converge, and four systems cannot produce a general rate.
TEST(TaylorFactorLine, SaysSoWhereThereIsNoFactor) {
    SlipModel still = BccSlipModel();
    still.ReferenceRate = 0;
    SlipModel four = BccSlipModel();
    four.SystemCount = 4;
    const EulerAnglesRec angles{10, 20, 30};
    const std::string notConverged = TaylorFactorLine(still, angles);
    const std::string notAccommodated = TaylorFactorLine(four, angles);
    EXPECT_EQ(notConverged, "   10\t   20\t   30\tnot converged");
    EXPECT_EQ(notAccommodated, "   10\t   20\t   30\tnot accommodated");
    EXPECT_FALSE(HasTaylorFactor(notConverged));
    EXPECT_FALSE(HasTaylorFactor(notAccommodated));
    EXPECT_TRUE(HasTaylorFactor(TaylorFactorLine(BccSlipModel(), angles)));
}

// The text does not depend on how many threads computed it.
TEST(RunOrientationSurvey, GivesTheSameBytesOnOneAndOnSeveralThreads) {
    const SlipModel model = BccSlipModel();
    const OrientationsRec elastic = IsotropicAggregate();
    const OrientationGrid small{3, 2, 2, 30};
    const std::vector<std::function<std::string(const EulerAnglesRec&)>> lines = {
        [&](const EulerAnglesRec& d) { return TaylorFactorLine(model, d); },
        [&](const EulerAnglesRec& d) { return SchmidFactorLine(elastic, model, d); },
        [&](const EulerAnglesRec& d) { return ElongationLine(model, d); },
    };
    for (const auto& line : lines) {
        const SurveyOutcome one = RunSurvey(small, line, 1), three = RunSurvey(small, line, 3);
        ASSERT_TRUE(one.complete && three.complete);
        EXPECT_EQ(one.text, three.text);
        EXPECT_EQ(Fields(one.text).size(), small.Size());
    }
}

// A survey stopped at its first report computes nothing more and gives no text; one that
// runs to the end reports done = total.
TEST(RunOrientationSurvey, StopsWhenTheProgressSaysSo) {
    const OrientationGrid grid{4, 4, 4, 5};
    int reports = 0;
    const SurveyOutcome stopped = RunOrientationSurvey(
        grid, [](const EulerAnglesRec&) { return std::string("x"); },
        [&](const SurveyProgress& p) {
            ++reports;
            EXPECT_EQ(p.total, 64u);
            return false;
        });
    EXPECT_FALSE(stopped.complete);
    EXPECT_TRUE(stopped.text.empty());
    EXPECT_EQ(stopped.progress.done, 0u);

    SurveyProgress last;
    const SurveyOutcome full = RunOrientationSurvey(
        grid, [](const EulerAnglesRec& d) { return std::to_string(int(d.phi2)); },
        [&](const SurveyProgress& p) {
            last = p;
            return true;
        });
    EXPECT_TRUE(full.complete);
    EXPECT_EQ(last.done, 64u);
    EXPECT_EQ(full.text.substr(0, 10), "0\n5\n10\n15\n");
}

TEST(RunOrientationSurvey, PassesOnTheFailureOfALine) {
    EXPECT_THROW(RunOrientationSurvey(
                     {2, 2, 2, 5},
                     [](const EulerAnglesRec& d) -> std::string {
                         if (d.phi1 > 0) throw std::runtime_error("no");
                         return "ok";
                     },
                     NoStop),
                 std::runtime_error);
}

TEST(SurveyProgress, ExpectsTheRestAtThePaceSoFar) {
    SurveyProgress p{25, 100, std::chrono::seconds(10)};
    EXPECT_EQ(p.Remaining(), std::chrono::seconds(30));
    p.done = 0;
    EXPECT_EQ(p.Remaining(), std::chrono::seconds(0));
}
