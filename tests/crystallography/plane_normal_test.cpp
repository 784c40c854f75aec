/*
 * Checks the plane-normal functions against independent computations made with the test matrix
 * helpers. For each fixture cell in axis settings 0 to 2, PlaneNormalDirection must give a frame
 * matrix whose column Gram matrix is the metric g, and a unit normal perpendicular to lattice
 * vectors in the planes, with phi and psi describing that normal. CrystalFrameMatrix is compared
 * with the BMatrix of built cells. PlaneNormalAngles and HKLAxisAngles are compared with worked
 * angles, and are also run on the zero reflection, an impossible cell and a caller's cell that
 * must stay unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testcells;
using namespace kelvara::testmat;
using core::DegToRad;
using core::Pi;

namespace {

// Entry (i, j) of M^T M is the dot product of columns i and j, so when the columns are the cell
// edges this is the metric; for the cubic fixture the diagonal is 2.868^2 = 8.225424.
Tensor2 GramOfColumns(const Tensor2& m) {
    Tensor2 g;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                g(i, j) += m(k, i) * m(k, j);
    return g;
}

struct Reflection {
    Extended h, k, l;
};

} // namespace

// The normal of (hkl) is normal to every lattice vector lying in the planes, among
// them (k, -h, 0), (l, 0, -h) and (0, l, -k); the frame matrix is an orthonormal frame
// for the cell (M^T M = g, det M = V).
TEST(PlaneNormalDirection, NormalIsPerpendicularToThePlanesInEverySetting) {
    const Reflection reflections[] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1}, {1, 1, 0},
                                      {2, -1, 3}, {-1, 2, 2}, {1, 1, 1}};
    CrystalData (*cells[])(Integer) = {Cubic, Hexagonal, Monoclinic, Triclinic};
    for (auto make : cells)
        for (Integer setting = 0; setting <= 2; ++setting)
            for (const auto& r : reflections) {
                CrystalData cell = make(setting);
                SCOPED_TRACE(testing::Message()
                             << "a=" << static_cast<double>(cell.a) << " setting " << setting
                             << " (" << static_cast<double>(r.h) << static_cast<double>(r.k)
                             << static_cast<double>(r.l) << ")");
                Tensor2 M;
                Tensor1 n;
                Extended phi = 0, psi = 0;
                ASSERT_TRUE(PlaneNormalDirection(cell, r.h, r.k, r.l, M, n, phi, psi));
                EXPECT_LT(MaxDiff(GramOfColumns(M), cell.g), kRel * 100);
                EXPECT_NEAR(Dot(n, n), 1, kRel);
                // A lattice vector (u, v, w) lies in the planes when h u + k v + l w = 0, and each
                // of these satisfies that. For (100) the last one is the zero vector and checks
                // nothing.
                const Tensor1 inPlane[] = {{{r.k, -r.h, 0}}, {{r.l, 0, -r.h}}, {{0, r.l, -r.k}}};
                for (const auto& v : inPlane)
                    EXPECT_NEAR(Dot(n, Apply(M, v)), 0, kRel * 100);
                // phi and psi describe n.
                EXPECT_NEAR(std::sin(psi) * std::cos(phi), n(1), 1e-15L);
                EXPECT_NEAR(std::sin(psi) * std::sin(phi), n(2), 1e-15L);
                EXPECT_NEAR(std::cos(psi), n(3), 1e-15L);
                // phi lies in (-pi, pi]: the cubic (-1 0 0) case below expects 180 degrees, not
                // -180.
                EXPECT_GT(phi, -Pi);
                EXPECT_LE(phi, Pi);
            }
}

// All three cells have alpha = gamma = 90, and in each setting the frame matrix must match
// BMatrix; the status from BuildCrystalData is not checked.
TEST(CrystalFrameMatrix, EqualsTheCellMatrixWhenAlphaAndGammaAreRight) {
    CrystalData (*cells[])(Integer) = {
        Cubic, Monoclinic, [](Integer s) { return Cell(3.1L, 4.2L, 5.3L, 90, 90, 90, s); }};
    for (auto make : cells)
        for (Integer setting = 0; setting <= 2; ++setting) {
            CrystalData cell = make(setting);
            BuildCrystalData(cell);
            EXPECT_LT(MaxDiff(CrystalFrameMatrix(cell), cell.BMatrix), kRel * 10);
        }
}

// The triclinic cell has no right angle to make the matrices agree by chance, yet the frame of
// setting 2 must equal the BMatrix of setting 1.
TEST(CrystalFrameMatrix, CellMatrixOfSettingOneIsTheFrameOfSettingTwo) {
    CrystalData one = Triclinic(1), two = Triclinic(2);
    BuildCrystalData(one);
    BuildCrystalData(two);
    EXPECT_LT(MaxDiff(CrystalFrameMatrix(two), one.BMatrix), kRel * 10);
}

// (110) lies midway between (100) and (010) in each setting: 60 is the mean of 30 and 90, and 30
// is the mean of 0 and 60. (001) lies along Z, with phi reported as 0.
TEST(PlaneNormalAngles, WorkedHexagonalAngles) {
    struct Case {
        Integer setting;
        Reflection r;
        Extended phiDeg, psiDeg; // from the geometry of the hexagonal cell: in settings
                                 // 0 and 2 the normal of (100) is a*, 30 degrees from a
    } cases[] = {
        {0, {1, 0, 0}, 30, 90}, {0, {0, 1, 0}, 90, 90}, {0, {1, 1, 0}, 60, 90},
        {2, {1, 0, 0}, 30, 90}, {2, {0, 1, 0}, 90, 90}, {2, {1, 1, 0}, 60, 90},
        {1, {1, 0, 0}, 0, 90},  {1, {0, 1, 0}, 60, 90}, {1, {1, 1, 0}, 30, 90},
        {0, {0, 0, 1}, 0, 0},   {1, {0, 0, 1}, 0, 0},   {2, {0, 0, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "setting " << c.setting << " (" << static_cast<double>(c.r.h)
                     << static_cast<double>(c.r.k) << static_cast<double>(c.r.l) << ")");
        Extended phi = -9, psi = -9;
        ASSERT_TRUE(PlaneNormalAngles(Hexagonal(c.setting), c.r.h, c.r.k, c.r.l, phi, psi));
        EXPECT_NEAR(phi, DegToRad(c.phiDeg), 1e-15L);
        EXPECT_NEAR(psi, DegToRad(c.psiDeg), 1e-15L);
    }
}

// On the Z axis phi is reported as 0 for both (001) and (00-1); (-100) gives 180 rather than -180.
TEST(PlaneNormalAngles, WorkedCubicAnglesIncludingTheNearAxisRule) {
    struct Case {
        Reflection r;
        Extended phiDeg, psiDeg; // cube axes: X || [100], Y || [010], Z || [001]
    } cases[] = {
        {{0, 0, 1}, 0, 0},    {{1, 0, 0}, 0, 90},    {{0, 1, 0}, 90, 90}, {{0, -1, 0}, -90, 90},
        {{0, 0, -1}, 0, 180}, {{-1, 0, 0}, 180, 90}, {{1, 1, 0}, 45, 90},
    };
    for (const auto& c : cases) {
        Extended phi = -9, psi = -9;
        ASSERT_TRUE(PlaneNormalAngles(Cubic(), c.r.h, c.r.k, c.r.l, phi, psi));
        EXPECT_NEAR(phi, DegToRad(c.phiDeg), 1e-15L);
        EXPECT_NEAR(psi, DegToRad(c.psiDeg), 1e-15L);
    }
    // (1 1 1): psi = arccos(1 / sqrt 3), phi = 45 degrees.
    Extended phi = 0, psi = 0;
    // The return value is unused here; psi = arccos(1/sqrt 3) is about 54.74 degrees.
    PlaneNormalAngles(Cubic(), 1, 1, 1, phi, psi);
    EXPECT_NEAR(phi, Pi / 4, 1e-15L);
    EXPECT_NEAR(psi, std::acos(1 / std::sqrt(3.0L)), 1e-15L);
}

TEST(PlaneNormalAngles, NoNormalForTheZeroReflectionOrABrokenCell) {
    Extended phi = -9, psi = -9;
    EXPECT_FALSE(PlaneNormalAngles(Cubic(), 0, 0, 0, phi, psi));
    EXPECT_EQ(phi, 0);
    EXPECT_EQ(psi, 0);
    // 30 + 40 < 100, so no real cell has these angles. phi and psi are already 0 from the call
    // above, so this only shows they stay 0.
    EXPECT_FALSE(PlaneNormalAngles(Cell(3, 4, 5, 30, 40, 100), 1, 1, 0, phi, psi));
    EXPECT_EQ(phi, 0);
    EXPECT_EQ(psi, 0);
    CrystalData cell = Cubic();
    Tensor2 M;
    Tensor1 n{{7, 7, 7}};
    EXPECT_FALSE(PlaneNormalDirection(cell, 0, 0, 0, M, n, phi, psi));
    EXPECT_EQ(n, Tensor1{});
}

TEST(PlaneNormalAngles, LeavesTheCallersCellAlone) {
    CrystalData cell = Triclinic(2);
    // f and BMatrix must still match this copy after the call, so whatever the function derives is
    // not written back into the argument.
    const CrystalData before = cell; // not built: derived fields all zero
    Extended phi, psi;
    PlaneNormalAngles(cell, 1, 2, 3, phi, psi);
    EXPECT_EQ(cell.f, before.f);
    EXPECT_EQ(cell.BMatrix, before.BMatrix);
}

// The expected values take toA as the angle between a and the normal's projection on the a-b
// plane, which is 0 when that projection vanishes, and toC as the angle between the normal and c;
// (111) gives pi/4 and arccos(1/sqrt 3).
TEST(HKLAxisAngles, AnglesToTheAAndCAxes) {
    struct Case {
        CrystalData cell;
        Reflection r;
        Extended toA, toC; // closed forms for orthogonal axes
        bool found;
    } cases[] = {
        {Cubic(), {0, 0, 2}, 0, 0, true}, // zero projection on the a-b plane
        {Cubic(), {1, 1, 1}, Pi / 4, std::acos(1 / std::sqrt(3.0L)), true},
        {Cubic(), {1, 0, 0}, 0, Pi / 2, true},
        {Cubic(), {0, 1, 0}, Pi / 2, Pi / 2, true},
        {Cubic(), {0, 0, -1}, 0, Pi, true},
        // Hexagonal (100): normal a*, 30 degrees from a, normal to c.
        {Hexagonal(), {1, 0, 0}, DegToRad(30), Pi / 2, true},
        {Cubic(), {0, 0, 0}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.r.h) << static_cast<double>(c.r.k)
                                        << static_cast<double>(c.r.l));
        Extended toA = -9, toC = -9;
        EXPECT_EQ(HKLAxisAngles(c.cell, c.r.h, c.r.k, c.r.l, toA, toC), c.found);
        EXPECT_NEAR(toA, c.toA, 1e-9L); // arc cosines near 0 and pi amplify rounding
        EXPECT_NEAR(toC, c.toC, 1e-9L);
    }
}
