#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/angle_functions.hpp"
#include "core/random_tensors.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/matrix_helpers.hpp"
#include "plasticity/textured_plasticity_factors.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;

namespace {

constexpr PlasticityFactor AllFactors[] = {PlasticityFactor::FullConstraintsTaylor,
                                           PlasticityFactor::RelaxedTaylor,
                                           PlasticityFactor::LargestSchmid};

WeightedGrainSet OneGrain(const Tensor2& g, Extended weight) {
    return {{g}, {weight}};
}

Tensor2 Identity() {
    Tensor2 i;
    i(1, 1) = i(2, 2) = i(3, 3) = 1;
    return i;
}

} // namespace

// Over a uniform ODF (a record without an ODF in use), on the Simpson nodes of 10-degree
// intervals, the classical random-texture values for tension: the full-constraints Taylor
// factor 3.06-3.07 (Bishop & Hill 1951: 3.067), the relaxed one about 2.80, the largest
// Schmid factor about 0.45; the histogram holds all the weight.
TEST(TexturedFactor, UniformOdfGivesTheRandomTextureValues) {
    WeightedGrainSet set;
    ASSERT_TRUE(OdfGrainSet(OrientationsRec{}, 18, set));
    const Tensor2 rd = SheetLoadingFrame(0);
    const SlipModel model = BccSlipModel();
    const FactorDistribution full =
        TexturedFactor(model, PlasticityFactor::FullConstraintsTaylor, rd, set, 20);
    const FactorDistribution relaxed =
        TexturedFactor(model, PlasticityFactor::RelaxedTaylor, rd, set, 20);
    const FactorDistribution schmid =
        TexturedFactor(model, PlasticityFactor::LargestSchmid, rd, set, 20);
    for (const FactorDistribution* d : {&full, &relaxed, &schmid}) {
        ASSERT_TRUE(d->complete);
        EXPECT_EQ(d->unsolved, 0u);
        Extended sum = 0;
        for (Extended f : d->binFraction)
            sum += f;
        EXPECT_NEAR(sum, 1, 1e-15L);
    }
    EXPECT_GE(full.mean, 3.06L);
    EXPECT_LE(full.mean, 3.07L);
    EXPECT_NEAR(relaxed.mean, 2.80L, 0.01L);
    EXPECT_NEAR(schmid.mean, 0.45L, 0.005L);
    // Within the least and the largest Schmid factor of {110}<111> slip under tension:
    // sqrt(6) / 9 along <111>, 1 / 2 where a system lies at 45 degrees.
    EXPECT_GE(schmid.binLower, std::sqrt(6.0L) / 9 - 1e-15L);
    EXPECT_LE(schmid.binLower + 20 * schmid.binWidth, 0.5L + 1e-15L);
}

// A single grain is its own mean, whatever its weight: at the cube orientation along RD,
// sqrt(6) for both Taylor factors (every contraction ratio gives it) and 1/sqrt(6) for the
// Schmid factor (Bishop & Hill 1951), all of it in one bin.
TEST(TexturedFactor, OfASingleGrainIsThatGrainsFactor) {
    const WeightedGrainSet cube = OneGrain(Identity(), 2.5L);
    const Extended expected[] = {std::sqrt(6.0L), std::sqrt(6.0L), 1 / std::sqrt(6.0L)};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(PlasticityFactorName(AllFactors[k]));
        const FactorDistribution d =
            TexturedFactor(BccSlipModel(), AllFactors[k], SheetLoadingFrame(0), cube, 10);
        ASSERT_TRUE(d.complete);
        EXPECT_NEAR(d.mean, expected[k], 1e-14L);
        EXPECT_EQ(d.totalWeight, 2.5L);
        ASSERT_EQ(d.binFraction.size(), 1u);
        EXPECT_EQ(d.binFraction[0], 1);
    }
}

// Loading along TD (or at 45 degrees) is loading along RD of the grains turned about ND by
// -90 (-45) degrees: g R with R the turn, for every factor.
TEST(TexturedFactor, TurnsWithTheLoadingDirection) {
    testutil::RandomSource random(17);
    WeightedGrainSet grains, turned;
    for (const Extended angle : {core::Pi / 2, core::Pi / 4}) {
        SCOPED_TRACE(angle);
        grains = turned = {};
        Tensor2 turn; // columns: the turned sample axes in the old sample frame
        turn(1, 1) = std::cos(angle), turn(1, 2) = -std::sin(angle);
        turn(2, 1) = std::sin(angle), turn(2, 2) = std::cos(angle);
        turn(3, 3) = 1;
        for (int j = 0; j < 6; ++j) {
            const Tensor2 g = random.Rotation();
            grains.g.push_back(g);
            turned.g.push_back(testmat::Mul(g, turn));
            grains.weight.push_back(j + 1);
            turned.weight.push_back(j + 1);
        }
        for (const PlasticityFactor f : AllFactors) {
            SCOPED_TRACE(PlasticityFactorName(f));
            const FactorDistribution along =
                TexturedFactor(BccSlipModel(), f,
                               LoadingFrame({{std::cos(angle), std::sin(angle), 0}}), grains, 5);
            const FactorDistribution rd =
                TexturedFactor(BccSlipModel(), f, SheetLoadingFrame(0), turned, 5);
            EXPECT_NEAR(along.mean, rd.mean, 1e-12L);
        }
    }
}

// Grains whose systems cannot produce the rate have no Taylor factor: they are counted and
// left out, and with no factor at all there is no distribution.
TEST(TexturedFactor, CountsTheGrainsWithoutAFactor) {
    SlipModel four = BccSlipModel();
    four.SystemCount = 4;
    const FactorDistribution d =
        TexturedFactor(four, PlasticityFactor::FullConstraintsTaylor, SheetLoadingFrame(0),
                       OneGrain(crystallography::EulerMatrix(0.3L, 0.5L, 0.7L), 1), 10);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.unsolved, 1u);
}

// The file names the factor, its source and the mean; one line per bin whose edges follow
// on and whose per cent add up to 100.
TEST(DistributionText, SaysWhichFactorAndListsTheBins) {
    WeightedGrainSet set = OneGrain(Identity(), 1);
    set.g.push_back(crystallography::EulerMatrix(0.3L, 0.5L, 0.7L));
    set.weight.push_back(3);
    const FactorDistribution d = TexturedFactor(BccSlipModel(), PlasticityFactor::RelaxedTaylor,
                                                SheetLoadingFrame(0), set, 4);
    const std::string text = DistributionText(d, PlasticityFactor::RelaxedTaylor, "grains.grn");
    std::istringstream lines(text);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("# relaxed Taylor factor", 0), 0u) << header;
    EXPECT_NE(header.find("grains.grn"), std::string::npos);
    Extended lastUpper = d.binLower, percent = 0;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        std::istringstream fields(line);
        Extended lower, upper, share;
        ASSERT_TRUE(fields >> lower >> upper >> share) << line;
        EXPECT_NEAR(lower, lastUpper, 1e-5L);
        lastUpper = upper;
        percent += share;
    }
    EXPECT_EQ(count, 4);
    EXPECT_NEAR(percent, 100, 1e-3L);
}
