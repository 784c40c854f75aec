#include <gtest/gtest.h>

#include <string>

#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_check.hpp"
#include "texture/odf_mrd.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/popla_odf_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

constexpr Integer kCubicClass = 1;
constexpr Integer kOrthorhombicSample = 7;

OrientationsRec CubicOrthoStore() {
    OrientationsRec r;
    r.Cryst.SYS = kCubicClass;
    r.SYMMETRY = kOrthorhombicSample;
    FillBox(r, CubicOrthoODF);
    return r;
}

} // namespace

// Equal neighbours and zeros are no gaps: a uniform ODF is equal everywhere, and real
// ODFs hold zero regions.
TEST(FindODFGaps, UniformStoresAndZerosHaveNoGaps) {
    OrientationsRec r;
    FillBox(r, [](Extended, Extended, Extended) { return Extended(1); });
    EXPECT_EQ(FindODFGaps(r).count, 0);
    FillBox(r, [](Extended a, Extended b, Extended c) {
        const Extended f = CubicOrthoODF(a, b, c);
        return f < 1.35L ? Extended(0) : f;
    });
    EXPECT_EQ(FindODFGaps(r).count, 0);
}

// Points the expansion found no equivalent for are gaps; the first is named in degrees.
TEST(FindODFGaps, PointsWithoutEquivalentAreGapsNamedInDegrees) {
    OrientationsRec r = CubicOrthoStore();
    r.ODF[GridIndex(20, 7, 3)] = NoEquivalentMark;   // (100, 35, 15) degrees
    r.ODF[GridIndex(40, 30, 50)] = NoEquivalentMark; // (200, 150, 250)
    const ODFGaps gaps = FindODFGaps(r);
    EXPECT_EQ(gaps.count, 2);
    EXPECT_EQ(gaps.phi1, 100);
    EXPECT_EQ(gaps.PHI, 35);
    EXPECT_EQ(gaps.phi2, 15);
    EXPECT_EQ(ODFGapQuestion(gaps),
              "The ODF has no value at (phi1, PHI, phi2) = (100, 35, 15) degrees and 1 more grid "
              "point: the file holds no orientation equivalent to them under the crystal and "
              "sample symmetry. Check the crystal and sample symmetry. Use this ODF all the "
              "same?");
}

// The real files complete without gaps by either method when the crystal class is
// theirs. The MTEX export (a box of 355 x 90 x 85 degrees, triclinic sample) read for
// a crystal without symmetry has no equivalents for much of the rest of the grid, which
// lies beyond PHI = 85 or phi2 = 85 degrees.
TEST(FindODFGaps, RealFiles) {
    const auto no = [](const std::string&) { return false; };
    const struct Case {
        const char* file;
        Integer crystalClass;
    } cases[] = {{"external/lanl-vpsc/Cu_roll.SOD", 1},
                 {"external/lanl-vpsc/ZrTTC300.sod", 2},
                 {"external/mtex/odf.mtex", 1}};
    for (int mode : {ExpandModeOperators, ExpandModeRules})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(mode));
            OrientationsRec r;
            r.Cryst.SYS = c.crystalClass;
            const std::string path = Fixture(c.file);
            ASSERT_TRUE((path.find("mtex") != std::string::npos ? LoadODFMTEX(path, r, mode, no)
                                                                : ReadPopLAODF(path, r, mode))
                            .Succeeded());
            EXPECT_EQ(FindODFGaps(r).count, 0);
        }
    OrientationsRec noSymmetry;
    noSymmetry.Cryst.SYS = 0;
    ASSERT_TRUE(LoadODFMTEX(Fixture("external/mtex/odf.mtex"), noSymmetry, ExpandModeOperators, no)
                    .Succeeded());
    const ODFGaps gaps = FindODFGaps(noSymmetry);
    EXPECT_GT(gaps.count, 0);
    EXPECT_TRUE(gaps.PHI > 85 || gaps.phi2 > 85)
        << gaps.phi1 << " " << gaps.PHI << " " << gaps.phi2;
}

TEST(FindODFGaps, WithoutAStoreThereIsNothingToCheck) {
    OrientationsRec r;
    EXPECT_EQ(FindODFGaps(r).count, 0);
}

// Mean in m.r.d. terms: a constant store is its constant exactly (normalised weights);
// cos^2(PHI) has the orientation mean 1/3 (integral of cos^2 sin over 0..pi is 2/3,
// of sin 2), which the trapezoidal rule on 5-degree steps meets to O(h^2) ~ 1e-3.
TEST(ODFMeanIntensity, ConstantIsExactAndCosineSquaredIsOneThird) {
    OrientationsRec r;
    FillBox(r, [](Extended, Extended, Extended) { return Extended(42); });
    EXPECT_NEAR(ODFMeanIntensity(r), 42, 42 * 1e-15);
    FillBox(r, [](Extended, Extended PHI, Extended) {
        const Extended c = std::cos(Rad(PHI));
        return c * c;
    });
    EXPECT_NEAR(ODFMeanIntensity(r), 1.0L / 3, 2e-3);
    OrientationsRec none;
    EXPECT_EQ(ODFMeanIntensity(none), 1);
}
