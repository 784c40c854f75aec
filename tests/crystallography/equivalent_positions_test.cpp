#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "core/number_parse.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "crystallography/unit_cell.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testmat;
using core::DegToRad;
using core::RadToDeg;
using kelvara::testcells::MaxDiff;

namespace {

Tensor2 EulerDeg(const EquivalentAngles& e) {
    return EulerMatrix(DegToRad(e.phi1), DegToRad(e.PHI), DegToRad(e.phi2));
}
Tensor2 EulerDeg(Extended phi1, Extended PHI, Extended phi2) {
    return EulerDeg(EquivalentAngles{phi1, PHI, phi2});
}

// Rounding of the Euler angle extraction and of the products.
constexpr Extended kMatTol = 1e-16L;

} // namespace

TEST(SymmetricEquivalent, FirstIsTheInputTidiedAndTwentyFifthTheHalfTurnAboutZ) {
    auto e = SymmetricEquivalent(1, -30, 40, -50); // identity on both sides
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->phi1, 330, 1e-12L);
    EXPECT_NEAR(e->PHI, 40, 1e-12L);
    EXPECT_NEAR(e->phi2, 310, 1e-12L);
    // The sample half turn about Z adds 180 degrees to phi1 at PHI = 0.
    e = SymmetricEquivalent(25, 0, 0, 0);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->phi1, 180, 1e-12L);
    EXPECT_NEAR(e->PHI, 0, 1e-12L);
    EXPECT_NEAR(e->phi2, 0, 1e-12L);
    EXPECT_FALSE(SymmetricEquivalent(0, 10, 20, 30));
    EXPECT_FALSE(SymmetricEquivalent(97, 10, 20, 30));
}

TEST(SymmetricEquivalent, NinetySixDistinctImagesCgS) {
    const Tensor2 g = EulerDeg(37, 23, 11); // on no symmetry element
    for (int n = 1; n <= 96; ++n) {
        SCOPED_TRACE(n);
        const auto e = SymmetricEquivalent(n, 37, 23, 11);
        ASSERT_TRUE(e);
        const Tensor2 expected = Mul(Mul(CubicOps[(n - 1) % 24], g), OrthoSampleOps[(n - 1) / 24]);
        EXPECT_LT(MaxDiff(EulerDeg(*e), expected), kMatTol);
        for (int m = 1; m < n; ++m)
            EXPECT_GT(MaxDiff(EulerDeg(*SymmetricEquivalent(m, 37, 23, 11)), expected), 0.01L);
    }
}

TEST(EquivalentInRegion, FindsACubicOrthorhombicEquivalentInTheNinetyDegreeBox) {
    const auto e = EquivalentInRegion(1, 7, 120, 30, 10, 90, 90, 90);
    ASSERT_TRUE(e);
    const Extended slack = RadToDeg(1e-5L);
    EXPECT_LE(e->phi1, 90 + slack);
    EXPECT_LE(e->PHI, 90 + slack);
    EXPECT_LE(e->phi2, 90 + slack);
    // It is one of the images C g S.
    const Tensor2 g = EulerDeg(120, 30, 10), found = EulerDeg(*e);
    bool isImage = false;
    for (const auto& S : OrthoSampleOps)
        for (const auto& C : CubicOps)
            isImage |= MaxDiff(Mul(Mul(C, g), S), found) < kMatTol;
    EXPECT_TRUE(isImage);
}

TEST(EquivalentInRegion, EveryGridPointOfEachClassHasAnEquivalentInItsRegion) {
    // Regions large enough for each pair of classes: one half of the orientation space
    // per operator (PHI up to 90 uses one diad normal to Z).
    struct Case {
        Integer crystal, sample;
        Extended M1, MP, M2;
    } cases[] = {
        {1, 7, 90, 90, 90},     {2, 7, 90, 90, 60},      {3, 7, 90, 90, 90},
        {4, 7, 90, 180, 90},    {5, 7, 90, 90, 120},     {6, 7, 90, 180, 120},
        {7, 7, 90, 90, 180},    {8, 10, 360, 90, 360},   {9, 10, 360, 180, 180},
        {10, 9, 180, 180, 360}, {10, 10, 360, 180, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "crystal " << c.crystal << " sample " << c.sample);
        int missing = 0;
        for (int i1 = 0; i1 <= 72; i1 += 5)
            for (int iP = 0; iP <= 36; iP += 3)
                for (int i2 = 0; i2 <= 72; i2 += 5) {
                    const auto e = EquivalentInRegion(c.crystal, c.sample, 5 * i1, 5 * iP, 5 * i2,
                                                      c.M1, c.MP, c.M2);
                    if (!e) ++missing;
                }
        EXPECT_EQ(missing, 0);
    }
}

TEST(EquivalentInRegion, InsideTheRegionTheOrientationIsItsOwnRepresentative) {
    const auto e = EquivalentInRegion(2, 7, 40, 50, 20, 90, 90, 60);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->phi1, 40, 1e-12L);
    EXPECT_NEAR(e->PHI, 50, 1e-12L);
    EXPECT_NEAR(e->phi2, 20, 1e-12L);
}

TEST(EquivalentInRegion, ReportsWhenNoEquivalentLiesInTheRegion) {
    EXPECT_FALSE(EquivalentInRegion(10, 10, 120, 30, 10, 90, 90, 90));
    EXPECT_FALSE(EquivalentInRegion(1, 7, 120, 100, 10, 10, 10, 10));
}

// A crystal operator C maps the reciprocal-lattice vector of (hkl), written in the
// Cartesian crystal frame, onto that of another reflection (h'k'l') with integer
// indices and the same d-spacing: the operators are symmetries of the lattice.
TEST(CrystalOperators, MapReflectionsOntoReflectionsOfTheSameSpacing) {
    using namespace kelvara::testcells;
    struct Case {
        Integer sys;
        CrystalData cell;
    } cases[] = {
        {1, Cubic()},
        {2, Hexagonal()},
        {5, Hexagonal()},
        {6, Hexagonal()},
        {3, Cell(3.1L, 3.1L, 5.3L, 90, 90, 90)},
        {4, Cell(3.1L, 3.1L, 5.3L, 90, 90, 90)},
        {7, Cell(3.1L, 4.2L, 5.3L, 90, 90, 90)},
        {8, Monoclinic()},
        {9, Cell(5.1L, 6.3L, 7.2L, 90, 90, 104)},
        {10, Triclinic()},
    };
    const Extended reflections[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {2, -1, 3}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.sys);
        ASSERT_EQ(BuildCrystalData(c.cell), CellStatus::Valid);
        const Tensor2 M = CrystalFrameMatrix(c.cell);
        for (const auto& hkl : reflections) {
            // Cartesian reciprocal vector: M f (h, k, l).
            const Tensor1 r = Apply(M, Apply(c.cell.f, Tensor1{{hkl[0], hkl[1], hkl[2]}}));
            for (const Tensor2& C : CrystalOperators(c.sys, OperatorSet::A)) {
                // Indices of C r: h' = M^T (C r), since M^T M f = g f = I.
                const Tensor1 h2 = Apply(Tr(M), Apply(C, r));
                for (int i = 1; i <= 3; ++i)
                    EXPECT_NEAR(h2(i), std::round(h2(i)), 1e-15L);
                const Extended d = DSpacing(c.cell, hkl[0], hkl[1], hkl[2]);
                EXPECT_NEAR(
                    DSpacing(c.cell, std::round(h2(1)), std::round(h2(2)), std::round(h2(3))), d,
                    1e-15L * d);
            }
        }
    }
}

// All crystal-side equivalents C g of an orientation put the same set of {110} plane
// normals into the same sample directions (the same pole figure).
TEST(SymmetricEquivalents, CrystalEquivalentsShareThePoleFigure) {
    const Extended r2 = 1 / std::sqrt(2.0L);
    std::vector<Tensor1> family;
    for (int a = 0; a < 3; ++a)
        for (int s1 : {-1, 1})
            for (int s2 : {-1, 1}) {
                Tensor1 n;
                n.v[a] = s1 * r2;
                n.v[(a + 1) % 3] = s2 * r2;
                family.push_back(n);
            }
    const Tensor2 g = EulerDeg(37, 23, 11);
    auto poles = [&](const Tensor2& orientation) {
        std::vector<Tensor1> p;
        for (const auto& n : family)
            p.push_back(Apply(Tr(orientation), n)); // crystal -> sample
        return p;
    };
    const auto reference = poles(g);
    const auto list = SymmetricEquivalents(1, 0, OperatorSet::A, 37, 23, 11);
    ASSERT_EQ(list.size(), 24u);
    for (const auto& e : list)
        for (const auto& p : poles(EulerDeg(e))) {
            bool present = false;
            for (const auto& q : reference)
                present |= MaxDiff(p, q) < 1e-15L;
            EXPECT_TRUE(present);
        }
}

TEST(SymmetricEquivalents, CountsPerClassPairAndVariant) {
    EXPECT_EQ(SymmetricEquivalents(1, 7, OperatorSet::B, 0, 0, 0).size(), 96u);
    EXPECT_EQ(SymmetricEquivalents(2, 10, OperatorSet::B, 0, 0, 0).size(), 12u);
    EXPECT_EQ(SymmetricEquivalents(0, 7, OperatorSet::B, 0, 0, 0).size(), 96u);
    EXPECT_EQ(SymmetricEquivalents(0, 7, OperatorSet::A, 0, 0, 0).size(), 4u);
    EXPECT_EQ(SymmetricEquivalents(7, 9, OperatorSet::A, 0, 0, 0).size(), 8u);
}

namespace {

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The value without an ODF.
const auto Uniform = [](Extended, Extended, Extended) -> Extended { return 1; };

} // namespace

TEST(EquivalentsText, PlainLayoutCubicOrthorhombicHasNinetySixLines) {
    const std::string text =
        SymmetricEquivalentsText(EquivalentsLayout::Plain, 1, 7, 0, 0, 0, Uniform);
    EXPECT_EQ(Lines(text), 96);
    // Identity first: the input itself; widths 6.1 and 5.1.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "   0.0\t   0.0\t   0.0\t  1.0\n");
}

TEST(EquivalentsText, PlainLayoutHexagonalTriclinicSampleHasTwelveLines) {
    EXPECT_EQ(Lines(SymmetricEquivalentsText(EquivalentsLayout::Plain, 2, 10, 0, 0, 0, Uniform)),
              12);
}

TEST(EquivalentsText, RecordLayoutEvaluatesTheValueAtEachEquivalent) {
    // The value function sees the equivalent's angles in radians: return phi1 in degrees.
    const std::string text =
        SymmetricEquivalentsText(EquivalentsLayout::Record, 2, 10, 255, 90, 90,
                                 [](Extended p1, Extended, Extended) { return RadToDeg(p1); });
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        SCOPED_TRACE(line);
        // Three angles of 6 characters, then the value (wider than 6 from 100 on).
        ASSERT_GE(line.size(), 6u + 1 + 6 + 1 + 6 + 1 + 6);
        Extended phi1 = -1, value = -2;
        EXPECT_EQ(core::ParseNumber(line.substr(0, 6), phi1), 0);
        EXPECT_EQ(core::ParseNumber(line.substr(21), value), 0);
        EXPECT_NEAR(value, phi1, 0.005L + 0.00005L); // 2 decimals against 4 decimals
    }
    EXPECT_EQ(count, 12);
    EXPECT_EQ(text.substr(0, 21), "255.00\t 90.00\t 90.00\t");
}
