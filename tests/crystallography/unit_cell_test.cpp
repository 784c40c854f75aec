/*
 * Checks the unit-cell builder and the spacing function. DSpacing must match closed forms for
 * cubic, hexagonal and monoclinic cells, and for every cell it must match a second route that
 * solves the built BMatrix by Cramer's rule. BuildCrystalData fills the metric g, its inverse f,
 * BMatrix, the reciprocal lengths and angles and per-axis vector copies; the tests check the
 * relations among these and the frame of settings 0, 1 and 2. BMatrix is read only after
 * BuildCrystalData, while DSpacing is also called on cells not yet built. Invalid cells must
 * report a status and leave zeros behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "crystallography/unit_cell.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testcells;
using namespace kelvara::testmat;
using core::DegToRad;
using core::Pi;

namespace {

// Spacing through the cell matrix of one frame: the reciprocal vector h a* + k b* + l c*
// has the Cartesian components B^-T (h, k, l), and d = 1 / its length. Solved by
// Cramer's rule, independently of the metric route of DSpacing.
Extended SpacingThroughFrame(const Tensor2& B, Extended h, Extended k, Extended l) {
    const Tensor2 Bt = Tr(B);
    const Extended det = Det(Bt);
    const Extended rhs[3] = {h, k, l};
    Extended s = 0;
    for (int col = 1; col <= 3; ++col) {
        Tensor2 m = Bt;
        for (int i = 1; i <= 3; ++i)
            m(i, col) = rhs[i - 1];
        const Extended x = Det(m) / det;
        s += x * x;
    }
    return 1 / std::sqrt(s);
}

struct Reflection {
    Extended h, k, l;
};
// Negative and fractional indices are included. Under the cubic form, (0.5 1 1.5) gives sqrt 3.5,
// half of the sqrt 14 of (1 2 3), so its spacing is twice as large.
const Reflection kReflections[] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0},      {2, 1, 1},
                                   {1, -1, 2}, {3, 2, -1}, {-2, 0, 3}, {0.5L, 1, 1.5L}};

} // namespace

// Each closed form reads only the edge lengths and beta, not the frame, so the same spacing is
// required in settings 0 to 2: once from DSpacing and once from the built BMatrix.
TEST(DSpacing, MatchesClosedFormsInEveryFrameSetting) {
    struct Case {
        const char* name;
        CrystalData (*cell)(Integer);
        Extended (*closedForm)(const CrystalData&, Extended, Extended, Extended);
    } cases[] = {
        {"cubic", Cubic,
         [](const CrystalData& c, Extended h, Extended k, Extended l) {
             return c.a / std::sqrt(h * h + k * k + l * l); // d = a / sqrt(h2 + k2 + l2)
         }},
        {"hexagonal", Hexagonal,
         [](const CrystalData& c, Extended h, Extended k, Extended l) {
             // 1/d2 = 4/3 (h2 + hk + k2) / a2 + l2 / c2
             return 1 /
                    std::sqrt(4 * (h * h + h * k + k * k) / (3 * c.a * c.a) + l * l / (c.c * c.c));
         }},
        {"monoclinic", Monoclinic,
         [](const CrystalData& c, Extended h, Extended k, Extended l) {
             // 1/d2 = (h2/a2 + k2 sin2 beta / b2 + l2/c2 - 2 h l cos beta / (a c)) / sin2 beta
             const Extended sb = std::sin(c.beta), cb = std::cos(c.beta);
             return 1 / std::sqrt((h * h / (c.a * c.a) + k * k * sb * sb / (c.b * c.b) +
                                   l * l / (c.c * c.c) - 2 * h * l * cb / (c.a * c.c)) /
                                  (sb * sb));
         }},
    };
    for (const auto& c : cases)
        for (Integer setting = 0; setting <= 2; ++setting)
            for (const auto& r : kReflections) {
                SCOPED_TRACE(testing::Message()
                             << c.name << " setting " << setting << " (" << static_cast<double>(r.h)
                             << " " << static_cast<double>(r.k) << " " << static_cast<double>(r.l)
                             << ")");
                CrystalData cell = c.cell(setting);
                const Extended expected = c.closedForm(cell, r.h, r.k, r.l);
                // The tolerance is relative, kRel scaled by the expected spacing.
                EXPECT_NEAR(DSpacing(cell, r.h, r.k, r.l), expected, kRel * expected);
                // The build must succeed before BMatrix is read, and this assert stops the test
                // otherwise.
                ASSERT_EQ(BuildCrystalData(cell), CellStatus::Valid);
                EXPECT_NEAR(SpacingThroughFrame(cell.BMatrix, r.h, r.k, r.l), expected,
                            kRel * expected);
            }
}

// Triclinic has no closed form here, so DSpacing is judged only against the Cramer route through
// the cell matrix of each setting.
TEST(DSpacing, TriclinicSpacingAgreesWithEveryCellMatrix) {
    for (Integer setting = 0; setting <= 2; ++setting)
        for (const auto& r : kReflections) {
            SCOPED_TRACE(setting);
            CrystalData cell = Triclinic(setting);
            BuildCrystalData(cell);
            const Extended d = DSpacing(cell, r.h, r.k, r.l);
            EXPECT_NEAR(d, SpacingThroughFrame(cell.BMatrix, r.h, r.k, r.l), kRel * d);
        }
}

// The zero reflection must return 0 rather than divide by zero, both for a cubic and for a
// triclinic cell.
TEST(DSpacing, ZeroReflectionHasNoSpacing) {
    EXPECT_EQ(DSpacing(Cubic(), 0, 0, 0), 0);
    EXPECT_EQ(DSpacing(Triclinic(), 0, 0, 0), 0);
}

TEST(UnitCell, WorkedCubicIronCell) {
    for (Integer setting = 0; setting <= 2; ++setting) {
        SCOPED_TRACE(setting);
        CrystalData cell = Cubic(setting);
        ASSERT_EQ(BuildCrystalData(cell), CellStatus::Valid);
        const Extended a = 2.868L;
        // V = 2.868^3 = 23.590, and the absolute tolerance kRel x 30 lies just above V.
        EXPECT_NEAR(CellVolume(cell), a * a * a, kRel * 30); // 23.590
        const Tensor2 diagA{{a, 0, 0, 0, a, 0, 0, 0, a}};
        const Tensor2 diagF{{1 / (a * a), 0, 0, 0, 1 / (a * a), 0, 0, 0, 1 / (a * a)}};
        EXPECT_LT(MaxDiff(cell.BMatrix, diagA), kRel * a);
        EXPECT_LT(MaxDiff(cell.f, diagF), kRel);
        EXPECT_NEAR(cell.ralpha, Pi / 2, kRel);
        EXPECT_NEAR(cell.rbeta, Pi / 2, kRel);
        EXPECT_NEAR(cell.rgamma, Pi / 2, kRel);
        EXPECT_NEAR(DSpacing(cell, 1, 1, 0), 2.0280L, 5e-5L); // 2.868 / sqrt 2 = 2.02799
        EXPECT_NEAR(DSpacing(cell, 2, 1, 1), 1.1709L, 5e-5L); // 2.868 / sqrt 6 = 1.17086
    }
}

TEST(UnitCell, WorkedHexagonalCell) {
    CrystalData cell = Hexagonal();
    ASSERT_EQ(BuildCrystalData(cell), CellStatus::Valid);
    // rgamma is the reciprocal angle and is checked at 60 degrees, while ralpha stays at 90. The
    // (1 0 0) spacing below equals 1 / ra.
    EXPECT_NEAR(cell.rgamma, DegToRad(60), kRel);
    EXPECT_NEAR(cell.ralpha, Pi / 2, kRel);
    // a* = 2 / (a sqrt 3), c* = 1 / c for a hexagonal cell.
    EXPECT_NEAR(cell.ra, 2 / (2.95L * std::sqrt(3.0L)), kRel);
    EXPECT_NEAR(cell.rc, 1 / 4.68L, kRel);
    EXPECT_NEAR(DSpacing(cell, 1, 0, 0), 2.95L * std::sqrt(3.0L) / 2, kRel); // 2.5548
}

TEST(UnitCell, InvariantsOfTheBuiltCellInEverySetting) {
    CrystalData (*cells[])(Integer) = {Cubic, Hexagonal, Monoclinic, Triclinic};
    for (auto make : cells)
        for (Integer setting = 0; setting <= 2; ++setting) {
            CrystalData cell = make(setting);
            SCOPED_TRACE(testing::Message()
                         << "a=" << static_cast<double>(cell.a) << " setting " << setting);
            ASSERT_EQ(BuildCrystalData(cell), CellStatus::Valid);
            const Extended V = CellVolume(cell);
            // g must be symmetric within 1e-30, which in effect means exactly.
            EXPECT_LT(MaxDiff(cell.g, Tr(cell.g)), 0.0L + 1e-30L);
            // f is the inverse of g, so g f must be the identity.
            EXPECT_LT(MaxDiff(Mul(cell.g, cell.f), kIdentity), kRel);
            // The columns of BMatrix are a, b, c: B^T B = g, det B = +V (right-handed).
            EXPECT_LT(MaxDiff(Mul(Tr(cell.BMatrix), cell.BMatrix), cell.g), kRel * 64);
            EXPECT_NEAR(Det(cell.BMatrix), V, kRel * V);
            for (int i = 1; i <= 3; ++i) {
                // The vector members must be exact copies, compared with EXPECT_EQ rather than
                // within a tolerance: a_vec to c_vec are the columns of BMatrix, and ra_vec to
                // rc_vec are the rows of f.
                EXPECT_EQ(cell.a_vec(i), cell.BMatrix(i, 1));
                EXPECT_EQ(cell.b_vec(i), cell.BMatrix(i, 2));
                EXPECT_EQ(cell.c_vec(i), cell.BMatrix(i, 3));
                EXPECT_EQ(cell.ra_vec(i), cell.f(1, i));
                EXPECT_EQ(cell.rb_vec(i), cell.f(2, i));
                EXPECT_EQ(cell.rc_vec(i), cell.f(3, i));
            }
            // Reciprocal lengths are the square roots of the diagonal of f.
            EXPECT_NEAR(cell.ra, std::sqrt(cell.f(1, 1)), kRel);
            EXPECT_NEAR(cell.rb, std::sqrt(cell.f(2, 2)), kRel);
            EXPECT_NEAR(cell.rc, std::sqrt(cell.f(3, 3)), kRel);
            // The frame of each setting: which components vanish.
            const Tensor2& B = cell.BMatrix;
            const Extended tiny = kRel * 10;
            // In setting 0, a has no Y or Z component and b has no Z component, so B is upper
            // triangular.
            if (setting == 0) { // a along X, b in the X-Y plane
                EXPECT_NEAR(B(2, 1), 0, tiny);
                EXPECT_NEAR(B(3, 1), 0, tiny);
                EXPECT_NEAR(B(3, 2), 0, tiny);
            } else { // c along Z
                // Settings 1 and 2 share c along Z and differ in the other zero: setting 1 zeroes
                // the Y component of a, setting 2 the X component of b.
                EXPECT_NEAR(B(1, 3), 0, tiny);
                EXPECT_NEAR(B(2, 3), 0, tiny);
                if (setting == 1) {
                    EXPECT_NEAR(B(2, 1), 0, tiny); // Y || b*: a normal to Y
                } else {
                    EXPECT_NEAR(B(1, 2), 0, tiny); // X || a*: b normal to X
                }
            }
        }
}

// Builds a second cell whose edges and angles are the reciprocal lengths and angles of the first.
// Its own reciprocal must give back the direct edges and angles, and its metric g must be the
// direct f. The reciprocal angles are copied into alpha to gamma as they stand, so the two sets of
// angle fields share one unit.
TEST(UnitCell, ReciprocalOfTheReciprocalCellIsTheDirectCell) {
    CrystalData (*cells[])(Integer) = {Cubic, Hexagonal, Monoclinic, Triclinic};
    for (auto make : cells) {
        CrystalData cell = make(0);
        BuildCrystalData(cell);
        CrystalData rec;
        rec.a = cell.ra, rec.b = cell.rb, rec.c = cell.rc;
        rec.alpha = cell.ralpha, rec.beta = cell.rbeta, rec.gamma = cell.rgamma;
        ASSERT_EQ(BuildCrystalData(rec), CellStatus::Valid);
        SCOPED_TRACE(static_cast<double>(cell.a));
        // Edges are compared within a relative 4 kRel.
        EXPECT_NEAR(rec.ra, cell.a, kRel * cell.a * 4);
        EXPECT_NEAR(rec.rb, cell.b, kRel * cell.b * 4);
        EXPECT_NEAR(rec.rc, cell.c, kRel * cell.c * 4);
        // An angle from an arc cosine near 90 degrees keeps the cosine's accuracy.
        EXPECT_NEAR(rec.ralpha, cell.alpha, 1e-15L);
        EXPECT_NEAR(rec.rbeta, cell.beta, 1e-15L);
        EXPECT_NEAR(rec.rgamma, cell.gamma, 1e-15L);
        // g of the reciprocal cell is f of the direct one.
        EXPECT_LT(MaxDiff(rec.g, cell.f), kRel);
    }
}

// Each invalid cell has a single defect. The first case gives 30 + 40 = 70 < 100, and the second
// sums to 450, over 360, so both fail closure even though each angle on its own is in range.
TEST(UnitCell, CellsThatDoNotCloseAreReportedAndLeaveNoNumbersBehind) {
    struct Case {
        const char* name;
        CrystalData cell;
        CellStatus status;
    } cases[] = {
        {"alpha + beta < gamma", Cell(3, 4, 5, 30, 40, 100), CellStatus::AnglesDoNotCloseCell},
        {"angles sum beyond 360", Cell(3, 4, 5, 150, 150, 150), CellStatus::AnglesDoNotCloseCell},
        {"zero edge (empty field)", Cell(0, 4, 5, 90, 90, 90), CellStatus::EdgeNotPositive},
        {"negative edge", Cell(3, -4, 5, 90, 90, 90), CellStatus::EdgeNotPositive},
        {"zero angle", Cell(3, 4, 5, 0, 90, 90), CellStatus::AngleOutOfRange},
        {"straight angle", Cell(3, 4, 5, 90, 180, 90), CellStatus::AngleOutOfRange},
        {"negative angle", Cell(3, 4, 5, -90, 90, 90), CellStatus::AngleOutOfRange},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Integer setting = 0; setting <= 2; ++setting) {
            // Start from a built valid cell so that stale values would show.
            CrystalData cell = Triclinic(setting);
            BuildCrystalData(cell);
            // Only the six input parameters are overwritten, so the outputs still hold the values
            // of the valid triclinic build until the failing build clears them.
            cell.a = c.cell.a, cell.b = c.cell.b, cell.c = c.cell.c;
            cell.alpha = c.cell.alpha, cell.beta = c.cell.beta, cell.gamma = c.cell.gamma;
            // CheckCell and BuildCrystalData must return the same status. The failing build must
            // leave f, BMatrix, ra and ralpha at zero, so CellVolume and DSpacing return 0.
            EXPECT_EQ(CheckCell(cell), c.status);
            EXPECT_EQ(BuildCrystalData(cell), c.status);
            EXPECT_FALSE(CellStatusText(c.status).empty());
            EXPECT_TRUE(AllFinite(cell));
            EXPECT_EQ(cell.f, Tensor2{});
            EXPECT_EQ(cell.BMatrix, Tensor2{});
            EXPECT_EQ(cell.ra, 0);
            EXPECT_EQ(cell.ralpha, 0);
            EXPECT_EQ(CellVolume(cell), 0);
            EXPECT_EQ(DSpacing(cell, 1, 1, 0), 0);
        }
    }
    // Only the valid status has an empty text, so an empty text marks a valid cell.
    EXPECT_TRUE(CellStatusText(CellStatus::Valid).empty());
}

TEST(UnitCell, NearlyFlatCellsStayFinite) {
    // alpha + beta = gamma closes the cell to zero volume up to rounding.
    for (Integer setting = 0; setting <= 2; ++setting) {
        // 30 + 60 = 90 equals gamma, the boundary between closing and not closing. The build
        // status is not checked here; only that every stored value and a spacing stay finite.
        CrystalData cell = Cell(3, 4, 5, 30, 60, 90, setting);
        BuildCrystalData(cell);
        EXPECT_TRUE(AllFinite(cell));
        EXPECT_TRUE(std::isfinite(DSpacing(cell, 1, 2, 3)));
    }
}
