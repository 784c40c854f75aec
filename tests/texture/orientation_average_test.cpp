// ODF volume and ODF-weighted orientation averages of the single-crystal tensors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "texture/cubic_tensors.hpp"
#include "texture/grain_averages.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/orientation_average.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/random_orientations_reader.hpp"

namespace kelvara::texture {
namespace {

using testing::kPi;

constexpr int Isotropic = 0, Hexagonal = 2, Orthorhombic = 7, Triclinic = 10;

// Copper, C11, C12, C44 in GPa.
OrientationsRec CopperRecord(int cls, int intervals) {
    OrientationsRec r;
    r.Lr = testing::Cubic(168.4L, 121.4L, 75.4L);
    r.Mr = r.Lr;
    EXPECT_EQ(core::InvertTensor(r.Mr, Triclinic), core::InversionResult::Inverted);
    r.SYMMETRY = cls;
    r.IIntervls = intervals;
    return r;
}

// Error bound of the composite Simpson rule on [0, pi] with 2 n intervals for an
// integrand whose fourth derivative stays below m: pi h^4 m / 180.
Extended SimpsonBound(int n, Extended m) {
    const Extended h = kPi / (2 * n);
    return kPi * std::pow(h, 4) * m / 180;
}

TEST(ODFVolumeTest, WithoutAnODFIsEightPiSquaredToSimpsonsAccuracy) {
    const OrientationsRec r;
    // The rule integrates the constant in phi1 and phi2 exactly (2 pi each) and sin PHI
    // (fourth derivative at most 1) to within SimpsonBound.
    for (const int n : {1, 3, 10})
        EXPECT_NEAR(ODFVolume(r, n) / (4 * kPi * kPi), 2, SimpsonBound(n, 1)) << n;
    EXPECT_EQ(ODFVolume(r, 0), 0);
}

// Without an ODF the averages over orientation space are the isotropic means. The rule
// integrates phi1 and phi2 exactly (trigonometric of degree 4 over a whole period), so the
// error is that of the PHI integral of sin PHI times a polynomial of degree 4 in cos PHI
// and sin PHI: degree 5, fourth derivative below 5^4 times the sum of its coefficient
// magnitudes, which stays below 4 |A|; the isotropic part cancels against the volume.
struct UntexturedCase {
    int cls;
    int intervals;
};
class UntexturedAverageTest : public ::testing::TestWithParam<UntexturedCase> {};

TEST_P(UntexturedAverageTest, VoigtAndReussAreTheIsotropicAverages) {
    const int cls = GetParam().cls, n = GetParam().intervals;
    OrientationsRec r = CopperRecord(cls, n);
    Tensor4 voigt, reuss;
    ASSERT_TRUE(OrientationAverage(r, voigt, AverageMode::Stiffness));
    ASSERT_TRUE(OrientationAverage(r, reuss, AverageMode::Compliance));
    const auto bound = [n](const Tensor4& t) {
        return SimpsonBound(n, 625 * 4 * std::fabs(testing::CubicAnisotropy(t))) / 2;
    };
    EXPECT_LT(testing::MaxDifference(voigt, testing::IsotropicMean(r.Lr)), bound(r.Lr));
    EXPECT_LT(testing::MaxDifference(reuss, testing::IsotropicMean(r.Mr)), bound(r.Mr));
    // The partners of the listed components take their values exactly.
    EXPECT_EQ(voigt(2, 2, 2, 2), cls == Triclinic ? voigt(2, 2, 2, 2) : voigt(1, 1, 1, 1));
    if (cls == Hexagonal) {
        EXPECT_EQ(voigt(2, 3, 2, 3), voigt(1, 3, 1, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, UntexturedAverageTest,
                         ::testing::Values(UntexturedCase{Isotropic, 10},
                                           UntexturedCase{Hexagonal, 10},
                                           UntexturedCase{Triclinic, 10},
                                           UntexturedCase{Triclinic, 20}));

TEST(OrientationAverageTest, NoIntervalsLeavesTheResult) {
    const OrientationsRec r = CopperRecord(Triclinic, 0);
    Tensor4 result = testing::Isotropic(1, 2);
    const Tensor4 before = result;
    EXPECT_FALSE(OrientationAverage(r, result, AverageMode::Stiffness));
    EXPECT_EQ(result, before);
}

// An ODF with orthorhombic sample symmetry, averaged in all 21 components: the
// sample 2-fold axes map the Simpson nodes (steps of 18 and 9 degrees) and their weights
// onto themselves, and the 5 degree store likewise, so the couplings that the
// orthorhombic class sets to zero cancel to rounding; the orthorhombic average
// integrates its listed components with the same arithmetic.
TEST(OrientationAverageTest, OrthorhombicSampleSymmetryClearsTheCouplings) {
    OrientationsRec full = CopperRecord(Triclinic, 10);
    testing::FillBox(full, testing::CubicOrthoODF);
    OrientationsRec ortho = full;
    ortho.SYMMETRY = Orthorhombic;
    Tensor4 all, listed;
    ASSERT_TRUE(OrientationAverage(full, all, AverageMode::Stiffness));
    ASSERT_TRUE(OrientationAverage(ortho, listed, AverageMode::Stiffness));
    const FloatVec a = core::PackCijkl(all), b = core::PackCijkl(listed);
    for (const int e : elasticity::ZeroComponents(Orthorhombic))
        EXPECT_NEAR(a[e], 0, 1e-9L * a[1]) << e;
    for (const int e : elasticity::IndependentComponents(Orthorhombic))
        EXPECT_NEAR(b[e], a[e], 1e-15L * a[1]) << e;
}

// The same texture sampled by weighted grains: the 64890 grains of the largest random
// set weighted by the ODF give the ODF average within the sampling bound of the random
// set test, widened by the spread of the weights (the ODF lies in [1.2, 1.6]).
TEST(OrientationAverageTest, ODFAverageEqualsTheWeightedGrainAverage) {
    OrientationsRec r = CopperRecord(Triclinic, 10);
    testing::FillBox(r, testing::CubicOrthoODF);
    const int n = RandomSetSizes.back();
    const std::string path =
        (std::filesystem::path(KELVARA_RANDOM_SETS) / RandomOrientationFileName(n)).string();
    ASSERT_EQ(ReadRandomOrientations(r, path, n), "");
    Tensor4 odf, grains;
    ASSERT_TRUE(OrientationAverage(r, odf, AverageMode::Stiffness));
    ASSERT_TRUE(GrainsVoigtAverage(grains, r));
    const Extended bound =
        5 * std::fabs(testing::CubicAnisotropy(r.Lr)) * (1.6L / 1.2L) / std::sqrt(Extended(n));
    EXPECT_LT(testing::MaxDifference(odf, grains), bound);
}

} // namespace
} // namespace kelvara::texture
