#include "tarnwick/plot_update.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tarnwick/plot_drawing.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

PlotterData Loaded(const RawArray& raw, Extended rho = 2) {
    PlotterData d;
    d.Raw.RawPF = raw;
    d.RecordCount = 1;
    RebuildPlotGrid(d, d.Raw.RawPF, rho);
    d.Plot().Width = d.Plot().Height = 380;
    return d;
}

TEST(PoleFigureColor, BlueCyanGreenYellowRed) {
    struct Case {
        int c;
        TColor rgb;
    };
    // The scale runs through the edges of the RGB cube: (0, c, 255) up to 255,
    // (0, 255, 511 - c), (c - 512, 255, 0), yellow at 768, (255, 1024 - c, 0).
    const Case cases[] = {{0, {0, 0, 255}},     {128, {0, 128, 255}}, {255, {0, 255, 255}},
                          {256, {0, 255, 255}}, {300, {0, 255, 211}}, {511, {0, 255, 0}},
                          {512, {0, 255, 0}},   {600, {88, 255, 0}},  {767, {255, 255, 0}},
                          {768, {255, 255, 0}}, {769, {255, 255, 0}}, {900, {255, 124, 0}},
                          {1023, {255, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(PoleFigureColor(c.c), c.rgb);
    }
}

TEST(UpdatePlot, UniformPoleFigureIsAllBlueWithRatioOne) {
    PlotterData d = Loaded(testing::RawFrom([](Extended, Extended) { return 250; }));
    ComputePlot(d);
    const Plot_Record& rec = d.Plot();
    EXPECT_EQ(rec.NPTS[1], 2791);
    for (int i = 1; i <= rec.NPTS[1]; ++i)
        ASSERT_EQ(rec.Colors[i], (TColor{0, 0, 255})) << i;
    EXPECT_EQ(MaxMinText(rec), "max/min=1.00/1.00");
}

TEST(UpdatePlot, NormalisedToTheAreaWeightedMeanAndColouredOnItsRange) {
    // Value rising linearly from the rim (Y = 0) to the centre: 100 - chi. Its mean
    // over the hemisphere is 100 - (180/pi) int_0^(pi/2) c sin c dc = 100 - 180/pi;
    // the 5-degree bands come within 0.05 of it.
    PlotterData d = Loaded(testing::RawFrom([](Extended y, Extended) { return 10 + y; }));
    ComputePlot(d);
    const Plot_Record& rec = d.Plot();
    const PlotGrid& g = d.Grid;
    const Extended mean = d.Mean;
    EXPECT_NEAR(static_cast<double>(mean), 100 - 180 / 3.14159265358979323846, 0.05);
    // Rim (first point) holds the smallest value 10, the centre the largest, read at
    // elevation 89.999: 10 + 89.999.
    EXPECT_NEAR(static_cast<double>(rec.GMinZ), static_cast<double>(10 / mean), 1e-12);
    EXPECT_NEAR(static_cast<double>(rec.GMaxZ), static_cast<double>(99.999L / mean), 1e-12);
    EXPECT_EQ(rec.Colors[1], (TColor{0, 0, 255}));
    EXPECT_EQ(rec.Colors[g.GridCount], (TColor{255, 1, 0})); // step 1023 of the scale
    EXPECT_EQ(rec.PlotZ[1], g.GridZ[1]); // PlotZ keeps the value before normalisation
}

TEST(UpdatePlot, MidValueIsPureGreen) {
    // Rim 0, centre 2, and a ring whose value lies exactly halfway: at resolution 6
    // the ring j = 5 has Y = 90 - 2 asin(sqrt2/2 * 1/2); a field linear in the
    // equal-area radius r gives it 1 (r = 0.25, between r = 0.5 and r = 0).
    const auto f = [](Extended y, Extended) { return 2 - 4 * EqualAreaRadius(y); };
    PlotterData d = Loaded(testing::RawFrom(f), 6);
    // Replace the interpolated values by the exact field (interpolation on the 5-degree
    // grid would blur the middle ring).
    for (int i = 1; i <= d.Grid.GridCount; ++i)
        d.Grid.GridZ[i] = f(d.Grid.GridY[i], 0);
    ComputePlot(d);
    int checked = 0;
    for (int i = 1; i <= d.Grid.GridCount; ++i)
        if (std::fabs(EqualAreaRadius(d.Grid.GridY[i]) - 0.25L) < 1e-12L) {
            EXPECT_EQ(d.Plot().Colors[i], (TColor{0, 255, 0}));
            ++checked;
        }
    EXPECT_EQ(checked, 60 - 6 * 5); // ring j = 5 of 10 has 30 points
}

TEST(UpdatePlot, ProjectionOfRimAndCentre) {
    PlotterData d = Loaded(testing::RawFrom([](Extended, Extended) { return 1; }), 6);
    ComputePlot(d);
    const Plot_Record& rec = d.Plot();
    const int n = d.Grid.GridCount;
    EXPECT_NEAR(static_cast<double>(rec.PlotX[1][n]), 0, 1e-18);
    EXPECT_NEAR(static_cast<double>(rec.PlotY[1][n]), 0, 1e-18);
    for (int i = 1; i <= 60; ++i)
        EXPECT_NEAR(static_cast<double>(std::hypot(rec.PlotX[1][i], rec.PlotY[1][i])), 0.5, 1e-15);
    // Rim point at X = 90 (index 16 of the 60-point rim): (0, 0.5) up to the azimuth
    // converted with 3.14159, i.e. cos(pi/2 - 1.33e-6) * 0.5 = 6.6e-7.
    EXPECT_NEAR(static_cast<double>(rec.PlotX[1][16]), 0, 1e-6);
    EXPECT_NEAR(static_cast<double>(rec.PlotY[1][16]), 0.5, 1e-12);
    EXPECT_GT(static_cast<double>(rec.PlotX[1][16]), 1e-7);
}

TEST(UpdatePlot, AllZeroFigureStaysUnscaledAndBlue) {
    PlotterData d = Loaded(NewRawArray(), 6);
    ComputePlot(d);
    EXPECT_EQ(MaxMinText(d.Plot()), "max/min=0.00/0.00");
    EXPECT_EQ(d.Plot().Colors[1], (TColor{0, 0, 255}));
}

} // namespace
} // namespace kelvara::tarnwick
