#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "crystallography/equivalent_positions.hpp"
#include "texture/odf_expansion.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

constexpr Integer kCubic = 1, kHexagonal = 2, kTriclinicCrystal = 10;
constexpr Integer kOrthoSample = 7, kMonoclinicSample = 9, kTriclinicSample = 10;

OrientationsRec BoxRecord(const GridFunction& f, int M1, int MP, int M2, Integer sys,
                          Integer symmetry) {
    OrientationsRec r;
    FillBox(r, f, M1, MP, M2);
    r.Cryst.SYS = sys;
    r.SYMMETRY = symmetry;
    r.ODFNUMP = 0; // as a reader leaves it before the expansion
    r.ODFn_phi1 = M1 / 5 + 1;
    r.ODFn_phi = MP / 5 + 1;
    r.ODFn_phi2 = M2 / 5 + 1;
    r.maxphi1 = M1;
    r.maxphi = MP;
    r.maxphi2 = M2;
    return r;
}

TEST(ExpandODF, AConstantODFStaysConstantWithEitherMethod) {
    struct Case {
        const char* name;
        int mode, M1, MP, M2;
        Integer sys, symmetry;
    } cases[] = {
        {"rules, cubic, orthorhombic sample", ExpandModeRules, 90, 90, 90, kCubic, kOrthoSample},
        {"rules, monoclinic sample", ExpandModeRules, 180, 90, 90, kCubic, kMonoclinicSample},
        {"rules, triclinic sample", ExpandModeRules, 360, 90, 90, kCubic, kTriclinicSample},
        {"operators, cubic, orthorhombic sample", ExpandModeOperators, 90, 90, 90, kCubic,
         kOrthoSample},
        {"operators, cubic, triclinic sample", ExpandModeOperators, 360, 90, 90, kCubic,
         kTriclinicSample},
        {"operators, hexagonal, triclinic sample", ExpandModeOperators, 360, 90, 60, kHexagonal,
         kTriclinicSample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrientationsRec r = BoxRecord([](Extended, Extended, Extended) { return Extended(3.25); },
                                      c.M1, c.MP, c.M2, c.sys, c.symmetry);
        ExpandODF(r, c.mode, c.M1, c.MP, c.M2);
        EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
        long different = 0;
        for (int i = 0; i < ODFGridPoints; ++i)
            different += r.ODF[i] != 3.25L;
        EXPECT_EQ(different, 0);
    }
}

// An ODF given on the box of its symmetry: every point of the full grid has an
// equivalent on a grid point of the box under the operators that map the grid onto
// itself, so both methods reproduce the function everywhere, to the rounding of its
// evaluation at two equivalent points (a few 1e-18).
TEST(ExpandODF, ReproducesAnODFWithSampleSymmetryFromItsBoxAtEveryGridPoint) {
    struct Case {
        const char* name;
        GridFunction f;
        int mode, M1, MP, M2;
        Integer sys;
    } cases[] = {
        {"cubic, operators", CubicOrthoODF, ExpandModeOperators, 90, 90, 90, kCubic},
        {"cubic, rules", CubicOrthoODF, ExpandModeRules, 90, 90, 90, kCubic},
        {"hexagonal, operators", HexOrthoODF, ExpandModeOperators, 90, 90, 60, kHexagonal},
        {"hexagonal, rules", HexOrthoODF, ExpandModeRules, 90, 90, 60, kHexagonal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrientationsRec r = BoxRecord(c.f, c.M1, c.MP, c.M2, c.sys, kOrthoSample);
        ExpandODF(r, c.mode, c.M1, c.MP, c.M2);
        EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
        Extended worst = 0;
        for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
            for (int iP = 0; iP < ODFn_phiFull; ++iP)
                for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                    const int idx = GridIndex(i1, iP, i2);
                    worst = std::max(worst, std::fabs(r.ODF[idx] - c.f(5 * i1, 5 * iP, 5 * i2)));
                    ASSERT_EQ(r.phi1[idx], 5 * i1);
                    ASSERT_EQ(r.phi[idx], 5 * iP);
                    ASSERT_EQ(r.phi2[idx], 5 * i2);
                }
        EXPECT_LT(worst, 1e-15L);
    }
}

// Where no operator pair that maps the grid onto itself reaches the box (a cubic
// crystal in a triclinic sample given on the 90-degree box covers only a quarter of
// Euler space), the first equivalent in the box comes from the full search: copied
// when it is a grid point, else interpolated trilinearly between box points, and -1
// when there is none.
TEST(ExpandByOperators, InterpolatesOnlyWhereNoGridEquivalentExists) {
    OrientationsRec r = BoxRecord(CubicOrthoODF, 90, 90, 90, kCubic, kTriclinicSample);
    ExpandByOperators(r, 90, 90, 90);
    // Trilinear interpolation bound (h^2 / 8) sum_k max|d2f/dtheta_k^2| with h = 5 deg.
    // For f = 1 + 0.1 sum_ij w_j g_ij^4: d/dtheta g = K g or g K with K the generator of
    // a turn about a unit axis, so per column sum_i |12 g^2 (g')^2 + 4 g^3 g''| <= 16 and
    // max|d2f/dtheta^2| <= 0.1 * 16 * (1 + 2 + 3) = 9.6 for each angle.
    const Extended h = Rad(5);
    const Extended bound = h * h / 8 * 3 * 9.6L;
    long minusOne = 0, interpolated = 0;
    for (int idx = 0; idx < ODFGridPoints; idx += 3) {
        const int i1 = idx / ODFSectionSize, iP = idx / ODFn_phi2Full % ODFn_phiFull,
                  i2 = idx % ODFn_phi2Full;
        const Extended v = r.ODF[idx], f = CubicOrthoODF(5 * i1, 5 * iP, 5 * i2);
        const auto e = crystallography::EquivalentInRegion(kCubic, kTriclinicSample, 5 * i1, 5 * iP,
                                                           5 * i2, 90, 90, 90);
        if (!e) {
            ASSERT_EQ(v, -1);
            ++minusOne;
            continue;
        }
        ASSERT_NEAR(v, f, bound);
        interpolated += std::fabs(v - f) > 1e-15L;
    }
    EXPECT_GT(minusOne, 0);
    EXPECT_GT(interpolated, 0);
}

TEST(ExpandByOperators, LeavesAStoreWithoutZerosAsItIs) {
    OrientationsRec r = BoxRecord([](Extended a, Extended b, Extended c) { return 1 + a + b + c; },
                                  360, 180, 360, kCubic, kOrthoSample);
    ExpandByOperators(r, 90, 90, 90);
    for (int i1 = 0; i1 < ODFn_phi1Full; i1 += 7)
        for (int iP = 0; iP < ODFn_phiFull; iP += 3)
            for (int i2 = 0; i2 < ODFn_phi2Full; i2 += 5)
                ASSERT_EQ(r.ODF[GridIndex(i1, iP, i2)], 1 + 5 * (i1 + iP + i2));
    EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
}

TEST(ExpandByOperators, AZeroThatIsItsOwnEquivalentStaysAndPointsWithoutOneGetMinusOne) {
    // The identity comes first: a zero inside the box maps onto itself.
    OrientationsRec r =
        BoxRecord([](Extended a, Extended b,
                     Extended c) { return a == 0 && b == 0 && c == 0 ? Extended(0) : Extended(2); },
                  90, 90, 90, kCubic, kOrthoSample);
    ExpandByOperators(r, 90, 90, 90);
    EXPECT_EQ(r.ODF[0], 0);
    // A triclinic crystal in a triclinic sample has no operator but the identity, so
    // nothing outside the box has an equivalent inside it.
    OrientationsRec t = BoxRecord([](Extended, Extended, Extended) { return Extended(2); }, 90, 90,
                                  90, kTriclinicCrystal, kTriclinicSample);
    ExpandByOperators(t, 90, 90, 90);
    EXPECT_EQ(t.ODF[GridIndex(19, 0, 0)], -1);
    EXPECT_EQ(t.ODF[GridIndex(40, 30, 60)], -1);
    EXPECT_EQ(t.ODF[GridIndex(18, 18, 18)], 2);
}

// A function with distinct values at every grid point shows where each copy comes from.
Extended Code(Extended phi1, Extended PHI, Extended phi2) {
    return 1 + phi1 * 1e6L + PHI * 1e3L + phi2;
}

TEST(ExpandByRules, CopiesEachPointFromItsCubicOrthorhombicEquivalentInTheBox) {
    OrientationsRec r = BoxRecord(Code, 90, 90, 90, kCubic, kOrthoSample);
    ExpandByRules(r, 90, 90, 90);
    // Sources below PHI = 55 degrees keep their box values (no zone completion there).
    struct Case {
        int phi1, PHI, phi2;    // target
        int sphi1, sPHI, sphi2; // source in the box
    } cases[] = {
        {95, 0, 0, 85, 0, 90},      // a1 = 90: phi1 -> 90 - phi1, phi2 -> 90 - phi2
        {0, 0, 95, 0, 0, 5},        // a2 = 90: phi2 -> phi2 - 90
        {0, 135, 0, 0, 45, 90},     // aP = 90: PHI -> 180 - PHI, phi2 -> 90 - phi2
        {95, 135, 0, 85, 45, 0},    // a1 = 90 and aP = 90
        {185, 20, 275, 5, 20, 5},   // a1 = 180, a2 = 270
        {270, 10, 180, 90, 10, 90}, // the edge 270 belongs to a1 = 180, 180 to a2 = 90
        {360, 30, 360, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.phi1 << " " << c.PHI << " " << c.phi2);
        EXPECT_EQ(Stored(r, c.phi1, c.PHI, c.phi2), Code(c.sphi1, c.sPHI, c.sphi2));
    }
}

TEST(ExpandByRules, TriclinicSampleBoxCopiesEachPhi2QuarterFromTheFirst) {
    OrientationsRec r = BoxRecord(Code, 360, 90, 90, kCubic, kOrthoSample);
    ExpandByRules(r, 360, 90, 90);
    EXPECT_EQ(r.SYMMETRY, kTriclinicSample);
    for (int phi1 = 0; phi1 <= 360; phi1 += 35)
        for (int PHI = 0; PHI <= 90; PHI += 15)
            for (int phi2 = 5; phi2 <= 90; phi2 += 5)
                ASSERT_EQ(Stored(r, phi1, PHI, phi2 + 90), Code(phi1, PHI, phi2));
}

TEST(ExpandByRules, BoxOneStepShortIsCompletedBeforeTheRules) {
    // An MTEX box phi1 0..85, PHI 0..90, phi2 0..85.
    OrientationsRec r = BoxRecord(Code, 85, 90, 85, kCubic, kTriclinicSample);
    ExpandByRules(r, 85, 90, 85);
    EXPECT_EQ(r.SYMMETRY, kOrthoSample); // the completed box is (90, 90, 90)
    for (int PHI = 0; PHI <= 50; PHI += 5) {
        for (int phi2 = 5; phi2 <= 85; phi2 += 5)
            EXPECT_EQ(Stored(r, 90, PHI, phi2), Code(0, PHI, 90 - phi2));
        for (int phi1 = 0; phi1 <= 85; phi1 += 5)
            EXPECT_EQ(Stored(r, phi1, PHI, 90), Code(phi1, PHI, 0));
        // (90, PHI, 0) is filled from (0, PHI, 90) before the phi2 = 90 section exists,
        // and (90, PHI, 90) is written by neither completion.
        EXPECT_EQ(Stored(r, 90, PHI, 0), 0);
        EXPECT_EQ(Stored(r, 90, PHI, 90), 0);
    }
}

TEST(ExpandByRules, UnknownBoxLeavesTheGridOutsideAlone) {
    OrientationsRec r = BoxRecord(Code, 45, 90, 90, kCubic, kOrthoSample);
    ExpandByRules(r, 45, 90, 90);
    EXPECT_EQ(Stored(r, 50, 10, 10), 0);
    EXPECT_EQ(Stored(r, 45, 10, 10), Code(45, 10, 10));
    EXPECT_EQ(r.SYMMETRY, kOrthoSample);
    EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
}

} // namespace
