#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_functions.hpp"
#include "crystallography/twin_orientation.hpp"
#include "support/cubic_cell.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/popla_odf_reader.hpp"
#include "texture/twin_fraction.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace tt = kelvara::texture::testing;

namespace {

CrystalData CubicCell() {
    return kelvara::testing::CubicCell(3.6149L);
}

// Cu_roll.SOD as "Load ODF" reads it (cubic crystal, expansion by the operators).
const OrientationsRec& Copper() {
    static const OrientationsRec r = [] {
        OrientationsRec rec;
        rec.Cryst = CubicCell();
        EXPECT_TRUE(
            ReadPopLAODF(tt::Fixture("external/lanl-vpsc/Cu_roll.SOD"), rec, ExpandModeOperators)
                .Succeeded());
        return rec;
    }();
    return r;
}

// 5-degree steps of the window times the 37 turns from 0 to 180 degrees.
struct WindowCase {
    TwinWindow window;
    long orientations;
};
const WindowCase kWindows[] = {
    {{0, 355, 70, 90}, 72 * 5 * 37}, // the default row: 13 320
    {{0, 0, 90, 90}, 37},            // one direction
    {{10, 0, 70, 90}, 0},            // azimuth end below its start
    {{0, 355, 90, 70}, 0},           // tilt end below its start
};

TEST(TwinFraction, WindowsCountTheirOrientations) {
    OrientationsRec r;
    r.Cryst = CubicCell();
    const auto twin = crystallography::HabitPlaneRotation(r.Cryst, {{1, 1, 1}});
    for (const WindowCase& c : kWindows) {
        const TwinSums s = TwinFractionSums(r, {{1, 1, 1}}, twin, c.window);
        EXPECT_EQ(s.orientations, c.orientations);
        if (c.orientations == 0) {
            EXPECT_EQ(s.parent, 0);
            EXPECT_EQ(s.twin, 0);
        }
    }
}

TEST(TwinFraction, NoODFInUseHasNoNormaliser) {
    OrientationsRec r;
    EXPECT_EQ(ODFGridSum(r), 0);
    OrientationsRec copper = Copper();
    copper.UseODF = false;
    EXPECT_EQ(ODFGridSum(copper), 0);
}

// A half turn about a cube axis of the crystal is one of its symmetry operators, so
// the twin of every grain is the grain itself and, for an ODF with the crystal's
// symmetry, the twin fraction equals the parent fraction; the twin of (0 0 1) is
// phi2 + 180 degrees, on the grid, so the two agree to rounding.
TEST(TwinFraction, TwinThatIsASymmetryOperatorEqualsTheParent) {
    const OrientationsRec& r = Copper();
    const Extended total = ODFGridSum(r);
    ASSERT_GT(total, 0);
    const auto twin = crystallography::HabitPlaneRotation(r.Cryst, {{0, 0, 1}});
    const TwinSums s = TwinFractionSums(r, {{2, 2, 0}}, twin, TwinWindow{});
    EXPECT_GT(s.parent / total, 0.001L);
    EXPECT_NEAR(s.twin / s.parent, 1, 1e-12L);
    // A true twin of the fcc lattice, (1 1 1), finds other grains.
    const auto real = crystallography::HabitPlaneRotation(r.Cryst, {{1, 1, 1}});
    const TwinSums t = TwinFractionSums(r, {{2, 2, 0}}, real, TwinWindow{});
    EXPECT_NEAR(t.parent, s.parent, 1e-15L * s.parent);
    EXPECT_GT(std::fabs(t.twin / t.parent - 1), 0.01L);
}

// Without an ODF in use every orientation weighs 1: the sum is that of sin PHI, the
// same for the grains and their twins where the twin keeps PHI (habit (0 0 1)).
TEST(TwinFraction, UniformWeightsSumSinPHI) {
    OrientationsRec r;
    r.Cryst = CubicCell();
    const auto twin = crystallography::HabitPlaneRotation(r.Cryst, {{0, 0, 1}});
    // One direction, Z, with (0 0 1): PHI = 0 for every turn, so both sums vanish.
    const TwinSums z = TwinFractionSums(r, {{0, 0, 1}}, twin, {0, 0, 0, 0});
    EXPECT_EQ(z.orientations, 37);
    EXPECT_NEAR(z.parent, 0, 1e-15L);
    // Direction X with (0 0 1): the crystal Z axis lies along sample X, PHI = 90
    // degrees for every turn, sin PHI = 1.
    const TwinSums x = TwinFractionSums(r, {{0, 0, 1}}, twin, {0, 0, 90, 90});
    EXPECT_NEAR(x.parent, 37, 1e-15L * 37);
    EXPECT_NEAR(x.twin, 37, 1e-15L * 37);
}

} // namespace
