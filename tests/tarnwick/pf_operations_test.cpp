#include <gtest/gtest.h>

#include <cmath>

#include "tarnwick/misorientation_file.hpp"
#include "tarnwick/pf_combination.hpp"
#include "tarnwick/pf_rotation.hpp"
#include "tarnwick/pf_smoothing.hpp"
#include "tarnwick/pf_symmetry.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

// A value that differs at every point of the 5-degree grid but is one value at the
// centre (Y = 90), as a pole figure is.
Extended Lumpy(Extended y, Extended x) {
    return 100 + y + 3 * std::sin(x * 3.14159265358979L / 180) * (90 - y) / 90;
}

PlotterData Loaded(const RawArray& raw, Extended rho) {
    PlotterData d;
    d.Raw.RawPF = raw;
    d.RecordCount = 1;
    RebuildPlotGrid(d, d.Raw.RawPF, rho);
    return d;
}

// One ring of six points at X = 0, 60, ..., 300 (Y = 30) and the centre.
PlotGrid SixPointRing(const std::array<Extended, 7>& z) {
    PlotGrid g;
    g.GridCount = 7;
    g.GridX = {0, 0, 60, 120, 180, 240, 300, 0};
    g.GridY = {0, 30, 30, 30, 30, 30, 30, 90};
    g.GridZ = {0, z[0], z[1], z[2], z[3], z[4], z[5], z[6]};
    return g;
}

TEST(RotateAzimuth, FourQuarterTurnsAndOppositeTurnsAreIdentity) {
    PlotterData d = Loaded(testing::RawFrom(Lumpy), 2);
    const PlotGrid& g = d.Grid;
    // Each turn by a multiple of the ring step of the rim lands on grid points, so
    // four turns of 90 degrees carry the rim round exactly (up to rounding).
    RealArray z = d.GridBase;
    for (int k = 0; k < 4; ++k)
        z = RotateAzimuth(g.GridX, g.GridY, z, g.GridCount, 90);
    for (int i = 1; i <= 180; ++i)
        ASSERT_NEAR(static_cast<double>(z[i]), static_cast<double>(d.GridBase[i]), 1e-12) << i;
    // The window turns from GridBase with the running total: 360 is the identity
    // on every ring.
    const RealArray full = RotateAzimuth(g.GridX, g.GridY, d.GridBase, g.GridCount, 360);
    for (int i = 1; i <= g.GridCount; ++i)
        ASSERT_NEAR(static_cast<double>(full[i]), static_cast<double>(d.GridBase[i]), 1e-12);
    // A turn by 90: the new value at X is the old one at X + 90 (rim, 2-degree steps).
    const RealArray q = RotateAzimuth(g.GridX, g.GridY, d.GridBase, g.GridCount, 90);
    EXPECT_NEAR(static_cast<double>(q[1]), static_cast<double>(d.GridBase[46]), 1e-12);
    EXPECT_NEAR(static_cast<double>(q[150]), static_cast<double>(d.GridBase[150 - 135]), 1e-12);
    // The centre keeps its value.
    EXPECT_EQ(q[g.GridCount], d.GridBase[g.GridCount]);
}

TEST(RotateAzimuth, InterpolatesBetweenPointsOfAClosedRing) {
    const PlotGrid g = SixPointRing({0, 6, 12, 18, 24, 30, 7});
    const RealArray z = RotateAzimuth(g.GridX, g.GridY, g.GridZ, g.GridCount, 30);
    // X + 30 lies halfway between two points; the ring closes at 360 with X = 0.
    const Extended expected[] = {3, 9, 15, 21, 27, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(static_cast<double>(z[i + 1]), static_cast<double>(expected[i]), 1e-15);
    const RealArray back = RotateAzimuth(g.GridX, g.GridY, g.GridZ, g.GridCount, -60);
    EXPECT_EQ(back[1], 30); // X - 60 = 300 after the one-turn correction
    EXPECT_EQ(back[7], 7);
}

TEST(TiltPoleFigure, TiltOfZeroKeepsTheFigure) {
    PlotterData d = Loaded(testing::RawFrom(Lumpy), 2);
    const RealArray base = d.GridBase;
    TiltPoleFigure(d, 0, 2);
    // The rotated 5-degree grid equals the original at every node; only the centre
    // ring is read at 89.999 degrees (a fraction 0.9998 towards the centre ring).
    for (int r = 0; r < 18; ++r)
        for (int j = 1; j <= 73; ++j)
            ASSERT_NEAR(static_cast<double>(d.RotPF[RawIndex(r, j)]),
                        static_cast<double>(d.Raw.RawPF[RawIndex(r, j)]), 1e-9)
                << r << " " << j;
    for (int i = 1; i <= d.Grid.GridCount; ++i)
        ASSERT_NEAR(static_cast<double>(d.GridBase[i]), static_cast<double>(base[i]), 1e-2) << i;
}

TEST(TiltPoleFigure, TiltOfNinetyMovesTheCentreToTheRimAtZeroAnd180) {
    // A single peak at the centre of the figure (chi = 0), zero elsewhere.
    RawArray raw = testing::RawFrom([](Extended y, Extended) { return y == 90 ? 1000 : 0; });
    PlotterData d = Loaded(raw, 2);
    std::string log;
    TiltPoleFigure(d, 90, 2, &log);
    // The rim ring r = 0 at azimuth 0 and 180 now holds the peak; the centre is empty.
    // The centre is read at elevation 89.999, a fraction (89.999 - 85) / 5 = 0.9998
    // of the way from ring 17 (0) to the centre (1000): 999.8.
    EXPECT_NEAR(static_cast<double>(d.RotPF[RawIndex(0, 1)]), 999.8, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.RotPF[RawIndex(0, 37)]), 999.8, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.RotPF[RawIndex(0, 19)]), 0, 1e-6);
    EXPECT_NEAR(static_cast<double>(d.RotPF[RawIndex(18, 1)]), 0, 1e-6);
    // The plot grid and GridBase follow the tilted grid.
    EXPECT_EQ(d.GridBase, d.Grid.GridZ);
    EXPECT_NEAR(static_cast<double>(d.Grid.GridZ[1]), 999.8, 1e-9);
    // One log line of 7 TAB-separated fields per 5-degree point: the first is theta
    // 90, phi 0, mapped by the rotation to polar angle 0 (u'z = 1).
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1387);
    const std::string first = log.substr(0, log.find('\n'));
    EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 6);
    EXPECT_EQ(first.substr(0, 10), "90\t0\t 0.00");
    EXPECT_EQ(first.substr(first.size() - 6), " 1.000");
}

TEST(Mirrors, SixtyDegreeRing) {
    const std::array<Extended, 7> z = {1, 2, 4, 8, 16, 32, 64};
    // X mirror pairs X with 360 - X: 60 with 300, 120 with 240; 0 and 180 stay.
    PlotGrid gx = SixPointRing(z);
    MirrorX(gx);
    const Extended x[] = {1, 17, 10, 8, 10, 17, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(gx.GridZ[i + 1], x[i]) << i;
    // Y mirror pairs X with 180 - X and 540 - X: 0 with 180, 60 with 120, 240 with 300.
    PlotGrid gy = SixPointRing(z);
    MirrorY(gy);
    const Extended y[] = {4.5L, 3, 3, 4.5L, 24, 24, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(gy.GridZ[i + 1], y[i]) << i;
    // Both mirrors give the orthorhombic mean of the four related points.
    PlotGrid go = SixPointRing(z);
    MirrorX(go);
    MirrorY(go);
    EXPECT_EQ(go.GridZ[2], go.GridZ[3]);
    EXPECT_EQ(go.GridZ[2], go.GridZ[5]);
    EXPECT_EQ(go.GridZ[2], (2 + 4 + 16 + 32) / 4.0L);
}

TEST(Mirrors, CylindricalSymmetryAveragesRings) {
    PlotGrid g = SixPointRing({1, 2, 3, 4, 5, 6, 9});
    SymmetrizeCylindrical(g);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(g.GridZ[i], 3.5L);
    EXPECT_EQ(g.GridZ[7], 9);
    // A figure constant on each ring is unchanged.
    PlotterData d = Loaded(testing::RawFrom([](Extended y, Extended) { return 7 + y; }), 3);
    const RealArray before = d.Grid.GridZ;
    SymmetrizeCylindrical(d.Grid);
    for (int i = 1; i <= d.Grid.GridCount; ++i)
        ASSERT_NEAR(static_cast<double>(d.Grid.GridZ[i]), static_cast<double>(before[i]), 1e-12);
}

TEST(SmoothPoleFigure, WeightsOfTheListedWidths) {
    struct Case {
        Extended s, w, centre, neighbour;
    };
    // w = exp(-25 / s^2); centre 1 / (2w + 1), neighbour w / (2w + 1).
    const Case cases[] = {{2, 0.001930, 0.996154, 0.001923}, {2.5, 0.018316, 0.964663, 0.017668},
                          {3, 0.062177, 0.889400, 0.055300}, {3.5, 0.129923, 0.793748, 0.103126},
                          {4, 0.209611, 0.704611, 0.147694}, {4.5, 0.290960, 0.632143, 0.183929},
                          {5, 0.367879, 0.576117, 0.211942}};
    for (const Case& c : cases) {
        const Extended w = SmoothingWeight(c.s);
        EXPECT_NEAR(static_cast<double>(w), static_cast<double>(c.w), 5e-7);
        EXPECT_NEAR(static_cast<double>(1 / (2 * w + 1)), static_cast<double>(c.centre), 5e-7);
        EXPECT_NEAR(static_cast<double>(w / (2 * w + 1)), static_cast<double>(c.neighbour), 5e-7);
    }
}

TEST(SmoothPoleFigure, ConstantStaysAndRimAndCentreOnlyAlongRings) {
    RawArray c = testing::RawFrom([](Extended, Extended) { return 42; });
    ASSERT_EQ(SmoothPoleFigure(c, 3, 5), "");
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_NEAR(static_cast<double>(c[i]), 42, 1e-15);
    // Constant along each ring, changing across: the rim (Y = 0) and the centre
    // (Y = 90) keep their values, ring 1 mixes with rings 0 and 2.
    RawArray r = testing::RawFrom([](Extended y, Extended) { return y * y; });
    ASSERT_EQ(SmoothPoleFigure(r, 2.5L, 5), "");
    const Extended w = std::exp(-1.0L); // width 5
    EXPECT_NEAR(static_cast<double>(r[RawIndex(0, 10)]), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(r[RawIndex(18, 10)]), 8100, 1e-9);
    EXPECT_NEAR(static_cast<double>(r[RawIndex(1, 10)]),
                static_cast<double>((w * 0 + 25 + w * 100) / (2 * w + 1)), 1e-9);
    // A single peak spreads to its azimuth neighbours, cyclically across X = 0.
    RawArray p = NewRawArray();
    p[RawIndex(5, 1)] = p[RawIndex(5, 73)] = 1;
    ASSERT_EQ(SmoothPoleFigure(p, 5, 2), "");
    const Extended wp = std::exp(-1.0L), wq = std::exp(-25.0L / 4);
    EXPECT_NEAR(static_cast<double>(p[RawIndex(5, 72)]),
                static_cast<double>(wp / (2 * wp + 1) / (2 * wq + 1)), 1e-15);
    EXPECT_EQ(p[RawIndex(5, 73)], p[RawIndex(5, 1)]);
    // A zero width is refused and changes nothing.
    const RawArray before = r;
    EXPECT_FALSE(SmoothPoleFigure(r, 2, 0).empty());
    EXPECT_EQ(r, before);
}

TEST(CombinePoleFigures, AddAndSignedSubtract) {
    const RawArray first = testing::RawFrom([](Extended y, Extended) { return 100 + y; });
    const RawArray last = testing::RawFrom([](Extended, Extended x) { return x; });
    RawArray sum = last;
    AddPoleFigures(sum, first);
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_EQ(sum[i], first[i] + last[i]);
    // Each in its own m.r.d. (intensities 120 and 180 per m.r.d.), the difference in
    // m.r.d. times 100, negative where the last is stronger: nothing lifted.
    RawArray diff = last;
    SubtractPoleFigures(diff, first, 120, 180);
    bool below = false, above = false;
    for (int i = 1; i <= RawPFCount; ++i) {
        ASSERT_NEAR(double(diff[i]), double(100 * (first[i] / 120 - last[i] / 180)), 1e-12);
        below |= diff[i] < 0;
        above |= diff[i] > 0;
    }
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
}

TEST(MisorientationFile, ReferenceAtTheCentreGroupsRingsByPolarAngle) {
    PlotterData d = Loaded(testing::RawFrom([](Extended, Extended) { return 1; }), 6);
    const std::string text = MisorientationText(d.Grid, "0 0");
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    EXPECT_EQ(lines[0], " misorientation relative to 0 0");
    // Resolution 6: 10 rings at polar angles 2 asin(sqrt2/2 (10 - j)/10) (90, 79.0,
    // 68.9, ...), all more than 2 degrees apart, and the centre: 11 groups, each
    // summing its ring's points (value 1 each).
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " 90.0\t     60");
    const Extended chi1 = 2 * std::asin(std::sqrt(2.0L) / 2 * 0.9L) * 180 / 3.14159265358979L;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%5.1f\t     54", static_cast<double>(chi1));
    EXPECT_EQ(lines[2], expected);
    EXPECT_EQ(lines[11], "  0.0\t      1");
    // Angles beyond 90 fold: the pole opposite the reference is at angle 0.
    EXPECT_NEAR(static_cast<double>(PoleAngle(-90, 0, 0, 0)), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(PoleAngle(0, 90, 90, 90)), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(PoleAngle(0, 0, 90, 90)), 90, 1e-9);
}

} // namespace
} // namespace kelvara::tarnwick
