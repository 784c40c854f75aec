// The random orientation sets shipped beside the programs, their reader and the
// weighted-grain Voigt and Reuss averages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/cubic_tensors.hpp"
#include "texture/grain_averages.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/random_orientations_reader.hpp"

namespace kelvara::texture {
namespace {

using testing::Cubic;
using testing::CubicAnisotropy;
using testing::CubicOrthoODF;
using testing::FillBox;
using testing::Isotropic;
using testing::IsotropicMean;
using testing::MaxDifference;

constexpr int Triclinic = 10; // no symmetrisation: every component is compared

std::string SetPath(int n) {
    return (std::filesystem::path(KELVARA_RANDOM_SETS) / RandomOrientationFileName(n)).string();
}

// Copper, C11, C12, C44 in GPa (any cubic crystal serves; these are anisotropic).
constexpr Extended C11 = 168.4L, C12 = 121.4L, C44 = 75.4L;

OrientationsRec CopperRecord() {
    OrientationsRec r;
    r.Lr = Cubic(C11, C12, C44);
    r.Mr = r.Lr;
    EXPECT_EQ(core::InvertTensor(r.Mr, Triclinic), core::InversionResult::Inverted);
    r.SYMMETRY = Triclinic;
    return r;
}

// Each component of the rotated tensor differs from its mean by A times a number in
// [-1, 1] (sum_m |a_im a_jm a_km a_lm| <= 1), so its spread over the grains is at most
// |A|; a mean of n independent uniform grains lies within 5 |A| / sqrt(n) but for odds
// far below one in a million.
Extended SamplingBound(const Tensor4& cubic, int n) {
    return 5 * std::fabs(CubicAnisotropy(cubic)) / std::sqrt(Extended(n));
}

class RandomSetTest : public ::testing::TestWithParam<int> {};

TEST_P(RandomSetTest, VoigtAndReussOfACubicCrystalAreTheIsotropicAverages) {
    const int n = GetParam();
    OrientationsRec r = CopperRecord();
    ASSERT_EQ(ReadRandomOrientations(r, SetPath(n), n), "");
    ASSERT_EQ(r.GOrient.phi1.size(), std::size_t(n));

    Tensor4 voigt;
    ASSERT_TRUE(GrainsVoigtAverage(voigt, r));
    EXPECT_LT(MaxDifference(voigt, IsotropicMean(r.Lr)), SamplingBound(r.Lr, n));

    // The Reuss stiffness is the inverse of the mean compliance; compare that mean.
    Tensor4 reuss;
    ASSERT_TRUE(GrainsReussAverage(reuss, r));
    EXPECT_EQ(core::InvertTensor(reuss, Triclinic), core::InversionResult::Inverted);
    EXPECT_LT(MaxDifference(reuss, IsotropicMean(r.Mr)), SamplingBound(r.Mr, n));
}

INSTANTIATE_TEST_SUITE_P(EverySize, RandomSetTest, ::testing::ValuesIn(RandomSetSizes));

TEST(RandomSetTest, ShippedFileIsTheGeneratorsSetAndTheSameOnEveryCall) {
    const std::string text = RandomOrientationSetText(228);
    EXPECT_EQ(text, RandomOrientationSetText(228));
    std::string file;
    std::ifstream in(SetPath(228));
    file.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(file, text);
    EXPECT_NE(RandomOrientationSet(228)[0].phi1, RandomOrientationSet(666)[0].phi1);
}

TEST(RandomOrientationsReaderTest, WeightsAreTheODFAtTheGrainNotTheFilesColumn) {
    testing::TempFolder dir;
    const std::string path = dir.Write("set.wts", "h\nh\nh\nh\n"
                                                  "10 20 30 7\n"
                                                  "100 45 200 0\n"
                                                  "300 170 50 3\n");
    OrientationsRec plain;
    ASSERT_EQ(ReadRandomOrientations(plain, path, 2), "");
    ASSERT_EQ(plain.GOrient.weight.size(), 2u);
    EXPECT_EQ(plain.GOrient.weight[0], 1);
    EXPECT_EQ(plain.GOrient.weight[1], 1);
    EXPECT_NEAR(plain.GOrient.phi2[1], testing::Rad(200), 1e-18L);

    // With an ODF in use the weight is the ODF there: the grid values interpolated
    // trilinearly on the 5 degree grid (second derivatives of f below 8 per rad^2).
    OrientationsRec textured;
    FillBox(textured, CubicOrthoODF);
    ASSERT_EQ(ReadRandomOrientations(textured, path, 3), "");
    EXPECT_NEAR(textured.GOrient.weight[0], CubicOrthoODF(10, 20, 30), 0.03);
    EXPECT_NEAR(textured.GOrient.weight[1], CubicOrthoODF(100, 45, 200), 0.03);
    EXPECT_NEAR(textured.GOrient.weight[2], CubicOrthoODF(300, 170, 50), 0.03);
}

struct BadSet {
    const char* name;
    const char* contents; // nullptr: the file does not exist
    int n;
    const char* reason;
};

class RandomOrientationsRefusalTest : public ::testing::TestWithParam<BadSet> {};

TEST_P(RandomOrientationsRefusalTest, NamesTheFileAndKeepsTheGrains) {
    const BadSet& c = GetParam();
    testing::TempFolder dir;
    const std::string path =
        c.contents
            ? dir.Write("set.wts", c.contents)
            : (std::filesystem::path(dir.Write("other", "")).parent_path() / "none.wts").string();
    OrientationsRec r;
    r.GOrient.phi1 = DataVector(1);
    r.GOrient.weight = DataVector(1);
    r.GOrient.weight[0] = 0.5L;
    const std::string message = ReadRandomOrientations(r, path, c.n);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    ASSERT_EQ(r.GOrient.weight.size(), 1u);
    EXPECT_EQ(r.GOrient.weight[0], 0.5L);
    EXPECT_TRUE(r.GOrient.phi.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomOrientationsRefusalTest,
    ::testing::Values(BadSet{"Missing", nullptr, 2, "Cannot open"},
                      BadSet{"Short", "h\nh\nh\nh\n1 2 3 1\n", 2, "holds 1 orientations, 2"},
                      BadSet{"NotAList", "h\nh\nh\nh\n1 2 x 1\n", 1, "four numbers"},
                      BadSet{"NoCount", "h\nh\nh\nh\n1 2 3 1\n", 0, "at least 1"}),
    [](const ::testing::TestParamInfo<BadSet>& p) { return std::string(p.param.name); });

TEST(GrainAveragesTest, OneGrainGivesItsRotatedStiffness) {
    OrientationsRec r = CopperRecord();
    const Extended phi1 = 0.3L, phi = 1.1L, phi2 = 2.5L;
    for (DataVector* v : {&r.GOrient.phi1, &r.GOrient.phi, &r.GOrient.phi2, &r.GOrient.weight})
        *v = DataVector(1);
    r.GOrient.phi1[0] = phi1;
    r.GOrient.phi[0] = phi;
    r.GOrient.phi2[0] = phi2;
    r.GOrient.weight[0] = 1;
    // The rotation written out independently: G = g^T of the Bunge matrix.
    const testing::Matrix3 g = testing::BungeMatrix(
        phi1 * 180 / testing::kPi, phi * 180 / testing::kPi, phi2 * 180 / testing::kPi);
    Tensor4 expected;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) {
                    Extended sum = 0;
                    for (int m = 1; m <= 3; ++m) // cubic: C'_ijkl = isotropic + A sum_m ...
                        sum += g.m[m - 1][i - 1] * g.m[m - 1][j - 1] * g.m[m - 1][k - 1] *
                               g.m[m - 1][l - 1];
                    expected(i, j, k, l) =
                        Isotropic(C12, C44)(i, j, k, l) + (C11 - C12 - 2 * C44) * sum;
                }
    Tensor4 voigt, reuss;
    ASSERT_TRUE(GrainsVoigtAverage(voigt, r));
    ASSERT_TRUE(GrainsReussAverage(reuss, r));
    EXPECT_LT(MaxDifference(voigt, expected), 1e-15L * C11);
    EXPECT_LT(MaxDifference(reuss, expected), 1e-14L * C11);
}

TEST(GrainAveragesTest, WeightsThatAddUpToNothingLeaveTheResult) {
    OrientationsRec r = CopperRecord();
    for (DataVector* v : {&r.GOrient.phi1, &r.GOrient.phi, &r.GOrient.phi2, &r.GOrient.weight})
        *v = DataVector(2);
    Tensor4 result = Isotropic(1, 2);
    const Tensor4 before = result;
    EXPECT_FALSE(GrainsVoigtAverage(result, r));
    EXPECT_FALSE(GrainsReussAverage(result, r));
    EXPECT_EQ(result, before);
}

} // namespace
} // namespace kelvara::texture
