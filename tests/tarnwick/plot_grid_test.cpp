#include "tarnwick/plot_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tarnwick/plot_update.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

// Rings of consecutive points with the same elevation.
std::vector<int> RingSizes(const PlotGrid& g) {
    std::vector<int> sizes;
    for (int i = 1; i <= g.GridCount; ++i)
        if (i == 1 || g.GridY[i] != g.GridY[i - 1])
            sizes.push_back(1);
        else
            ++sizes.back();
    return sizes;
}

TEST(BuildPlotGrid, PointCountsAndRingsOfEveryResolution) {
    struct Case {
        int rho, rim, rings, count;
    };
    // a = 360 / rho points on the rim, m = a / 6 rings of a - 6 j points and the
    // centre: count = 1 + m a - 3 m (m - 1).
    const Case cases[] = {{6, 60, 10, 331},   {5, 72, 12, 469},   {4, 90, 15, 721},
                          {3, 120, 20, 1261}, {2, 180, 30, 2791}, {1, 360, 60, 10981}};
    const RawPoleFigure raw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho);
        EXPECT_EQ(c.count, 1 + c.rings * c.rim - 3 * c.rings * (c.rings - 1));
        PlotGrid g;
        BuildPlotGrid(raw.RawPF, raw, c.rho, g);
        EXPECT_EQ(g.GridCount, c.count);
        EXPECT_EQ(PlotGridCount(c.rho), c.count);
        const std::vector<int> sizes = RingSizes(g);
        ASSERT_EQ(static_cast<int>(sizes.size()), c.rings + 1);
        for (int j = 0; j < c.rings; ++j)
            EXPECT_EQ(sizes[j], c.rim - 6 * j);
        EXPECT_EQ(sizes.back(), 1);
        EXPECT_EQ(g.GridX[g.GridCount], 0);
        EXPECT_EQ(g.GridY[g.GridCount], 90);
    }
}

TEST(BuildPlotGrid, RingsAreEquallySpacedInEqualAreaRadius) {
    const RawPoleFigure raw;
    PlotGrid g;
    BuildPlotGrid(raw.RawPF, raw, 2, g);
    // Ring j of m = 30 lies at radius 0.5 (m - j) / m; within a ring X = (d-1) 360/c.
    int i = 1;
    for (int j = 0; j < 30; ++j) {
        const int c = 180 - 6 * j;
        const Extended expected = 0.5L * (30 - j) / 30;
        EXPECT_NEAR(static_cast<double>(EqualAreaRadius(g.GridY[i])), static_cast<double>(expected),
                    1e-15);
        for (int d = 1; d <= c; ++d, ++i)
            ASSERT_NEAR(static_cast<double>(g.GridX[i]), (d - 1) * 360.0 / c, 1e-12);
    }
    EXPECT_NEAR(static_cast<double>(g.GridY[1]), 0, 1e-15); // the rim ring
}

TEST(InterpolatePF, NodesAndBilinearFunctions) {
    const RawPoleFigure coords;
    // A function bilinear in (Y, X) is reproduced exactly everywhere.
    const auto f = [](Extended y, Extended x) { return 3 + 0.5L * y - 0.25L * x + 0.01L * x * y; };
    const RawArray p = testing::RawFrom(f);
    for (Extended y : {0.0L, 2.5L, 5.0L, 47.3L, 85.0L, 89.0L})
        for (Extended x : {0.0L, 1.0L, 5.0L, 182.5L, 355.0L, 359.0L}) {
            SCOPED_TRACE(::testing::Message()
                         << "Y=" << static_cast<double>(y) << " X=" << static_cast<double>(x));
            EXPECT_NEAR(static_cast<double>(InterpolatePF(p, coords, y, x)),
                        static_cast<double>(f(y, x)), 1e-12);
        }
    // At a 5-degree node the stored value comes back exactly.
    const RawArray q = testing::RawFrom([](Extended y, Extended x) { return y * 1000 + x; });
    for (int r = 0; r < 18; ++r)
        for (int j = 1; j < 73; ++j)
            ASSERT_EQ(InterpolatePF(q, coords, 5 * r, 5 * (j - 1)), q[RawIndex(r, j)]);
    // X = 360 is read as 359.9999 and Y = 90 as 89.999 (in the last cell of the
    // ring, towards the centre ring): value of the bilinear form there.
    EXPECT_NEAR(static_cast<double>(InterpolatePF(p, coords, 90, 0)),
                static_cast<double>(f(89.999L, 0)), 1e-12);
    EXPECT_NEAR(static_cast<double>(InterpolatePF(p, coords, 30, 360)),
                static_cast<double>(f(30, 359.9999L)), 1e-12);
}

} // namespace
} // namespace kelvara::tarnwick
