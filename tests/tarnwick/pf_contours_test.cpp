#include "tarnwick/pf_contours.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "forms/script_runner.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/plot_update.hpp"
#include "tarnwick/tarnwick_script.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

// The plot grid of resolution rho with the value f(x, y) at every point, (x, y) its
// place in the equal-area disc of radius 0.5.
PlotGrid GridOf(Extended rho, const std::function<Extended(Extended, Extended)>& f) {
    RawPoleFigure raw;
    raw.RawPF = testing::RawFrom([](Extended, Extended) { return 1; });
    PlotGrid grid;
    BuildPlotGrid(raw.RawPF, raw, rho, grid);
    for (int g = 1; g <= grid.GridCount; ++g) {
        const Extended r = EqualAreaRadius(grid.GridY[g]);
        const Extended a = grid.GridX[g] * std::numbers::pi_v<Extended> / 180;
        grid.GridZ[g] = f(r * std::cos(a), r * std::sin(a));
    }
    return grid;
}

// How many segment ends meet at each point (ends rounded to 1e-12).
std::map<std::pair<long long, long long>, int> EndCounts(const std::vector<ContourSegment>& s) {
    std::map<std::pair<long long, long long>, int> count;
    auto key = [](Extended x, Extended y) {
        return std::pair<long long, long long>{std::llround(x * 1e12L), std::llround(y * 1e12L)};
    };
    for (const ContourSegment& c : s) {
        ++count[key(c.X1, c.Y1)];
        ++count[key(c.X2, c.Y2)];
    }
    return count;
}

Extended Length(const std::vector<ContourSegment>& s) {
    Extended total = 0;
    for (const ContourSegment& c : s)
        total += std::hypot(c.X2 - c.X1, c.Y2 - c.Y1);
    return total;
}

// A field linear in the disc's plane, v = 2 + 4x (m.r.d. for a mean of 2 halved):
// the field is linear on every triangle, so the contour at level L is exactly the
// chord x = (L - 2) / 4, one open line from rim to rim (two ends met once, every
// other end twice), as long as the chord of the rim polygon.
TEST(ContourSegments, LinearFieldGivesTheExactChord) {
    for (Extended rho : {6.0L, 2.0L}) {
        const PlotGrid grid = GridOf(rho, [](Extended x, Extended) { return 2 * (2 + 4 * x); });
        // Levels whose lines pass through no grid point (x0 = -0.1234, 0.0325, 0.2325).
        for (Extended level : {1.5064L, 2.13L, 2.93L}) {
            SCOPED_TRACE(::testing::Message()
                         << "rho " << double(rho) << " level " << double(level));
            const std::vector<ContourSegment> s = ContourSegments(grid, 2, level);
            ASSERT_FALSE(s.empty());
            const Extended x0 = (level - 2) / 4;
            for (const ContourSegment& c : s) {
                EXPECT_NEAR(double(c.X1), double(x0), 1e-15);
                EXPECT_NEAR(double(c.X2), double(x0), 1e-15);
            }
            int ends = 0;
            for (const auto& [point, n] : EndCounts(s)) {
                EXPECT_LE(n, 2);
                if (n == 1) {
                    ++ends;
                    EXPECT_NEAR(std::hypot(double(point.first), double(point.second)) * 1e-12, 0.5,
                                1e-3);
                }
            }
            EXPECT_EQ(ends, 2);
            // The rim polygon's chord: short of the circle's by at most the sagitta
            // of a rim edge, 0.5 (1 - cos(rho / 2)) on each side.
            const Extended chord = 2 * std::sqrt(0.25L - x0 * x0);
            const Extended sagitta =
                0.5L * (1 - std::cos(rho * std::numbers::pi_v<Extended> / 360));
            EXPECT_LE(Length(s), chord + 1e-12L);
            EXPECT_GE(Length(s), chord - 2 * std::sqrt(2 * 0.5L * sagitta) - 1e-12L);
        }
    }
}

// A field of the distance from the centre, v = 4 r^2: the contour at L is the circle
// r = sqrt(L) / 2, closed (every end met twice). Linear interpolation on an edge of
// length h misplaces the level by at most h^2 / (8 r) (second derivative of r^2
// over its first); h < 2 pi 0.5 / 60 at resolution 2.
TEST(ContourSegments, RadialFieldGivesAClosedCircle) {
    const PlotGrid grid = GridOf(2, [](Extended x, Extended y) { return 4 * (x * x + y * y); });
    // Circles between the rings (r0 = 0.274, 0.371, 0.456; rings every 1/120).
    for (Extended level : {0.3L, 0.55L, 0.83L}) {
        SCOPED_TRACE(double(level));
        const std::vector<ContourSegment> s = ContourSegments(grid, 1, level);
        const Extended r0 = std::sqrt(level) / 2;
        const Extended h = 2 * std::numbers::pi_v<Extended> * 0.5L / 60;
        for (const ContourSegment& c : s) {
            EXPECT_NEAR(double(std::hypot(c.X1, c.Y1)), double(r0), double(h * h / (8 * r0)));
            EXPECT_NEAR(double(std::hypot(c.X2, c.Y2)), double(r0), double(h * h / (8 * r0)));
        }
        for (const auto& [point, n] : EndCounts(s))
            EXPECT_EQ(n, 2);
        EXPECT_NEAR(double(Length(s) / (2 * std::numbers::pi_v<Extended> * r0)), 1, 2e-3);
    }
}

// Levels outside the field's range and a mean of 0 draw nothing, nor does a uniform
// field at another level.
TEST(ContourSegments, NothingOutsideTheRange) {
    const PlotGrid wave = GridOf(4, [](Extended x, Extended) { return 1 + x; });
    EXPECT_TRUE(ContourSegments(wave, 1, 1.6L).empty());
    EXPECT_TRUE(ContourSegments(wave, 1, 0.4L).empty());
    EXPECT_TRUE(ContourSegments(wave, 0, 1).empty());
    const PlotGrid flat = GridOf(4, [](Extended, Extended) { return 3; });
    EXPECT_TRUE(ContourSegments(flat, 3, 1).empty());
}

TEST(ParseContourLevels, NumbersAboveZeroSorted) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<Extended> levels;
    };
    const std::vector<Extended> before = {7};
    const Case cases[] = {
        {"1 2 4", true, {1, 2, 4}},
        {" 4, 0.5  2 2", true, {0.5L, 2, 4}},
        {"", true, {}},
        {"1 x", false, before},
        {"0 1", false, before},
        {"-1", false, before},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Extended> levels = before;
        EXPECT_EQ(ParseContourLevels(c.text, levels), c.ok);
        EXPECT_EQ(levels, c.levels);
    }
}

// In the window: Enter in the contour field draws the lines (one polyline per
// segment of every level, across the colour bar too, and the levels below the
// figure); a bad entry is refused with a message and keeps the lines; the script's
// `contours` command does the same, and `contours` alone removes them.
TEST(ContourLines, FieldAndScriptCommandDrawThem) {
    testing::ScratchDir dir;
    testing::WriteFile(dir.File("wave.epf"), testing::EpfText([](int ring, int k) {
                           const double chi = 5.0 * (ring - 1), phi = 5.0 * k;
                           return static_cast<int>(
                               200 + 100 * std::cos(phi * std::numbers::pi / 180) * chi / 90);
                       }));
    std::ostringstream out;
    forms::BatchUiServices ui(out);
    TPFMainForm form(ui, {dir.File("wave.epf")});
    const std::size_t lines = form.CurrentPicture().All<forms::PicturePolyline>().size();
    auto texts = [&form] {
        std::string all;
        const forms::Picture picture = form.CurrentPicture();
        for (const forms::PictureText* t : picture.All<forms::PictureText>())
            all += t->Text + "|";
        return all;
    };
    form.ContourEdit.UserType("1");
    form.ContourEdit.UserKey({forms::Key::Enter});
    const std::size_t one =
        ContourSegments(form.Data.Grid, form.Data.Mean, 1).size() + 1; // + the bar's mark
    EXPECT_GT(one, 10u);
    EXPECT_EQ(form.CurrentPicture().All<forms::PicturePolyline>().size(), lines + one);
    EXPECT_NE(texts().find("contours 1 m.r.d."), std::string::npos);

    form.ContourEdit.UserType("1 zwei");
    form.ContourEdit.UserKey({forms::Key::Enter});
    EXPECT_NE(out.str().find("The contour levels \"1 zwei\" are not m.r.d. values"),
              std::string::npos);
    EXPECT_EQ(form.Data.ContourLevels, std::vector<Extended>{1});

    std::ostringstream err;
    forms::ScriptRunner runner(form, ui, out, err);
    AddTarnwickCommands(runner, form);
    std::istringstream script("contours 0.8 1.2\nexpect ContourEdit 0.8 1.2\n");
    EXPECT_EQ(runner.Run(script), 0) << err.str();
    EXPECT_EQ(form.Data.ContourLevels, (std::vector<Extended>{0.8L, 1.2L}));
    EXPECT_NE(texts().find("contours 0.8, 1.2 m.r.d."), std::string::npos);
    std::istringstream none("contours\n");
    EXPECT_EQ(runner.Run(none), 0) << err.str();
    EXPECT_TRUE(form.Data.ContourLevels.empty());
    EXPECT_EQ(form.CurrentPicture().All<forms::PicturePolyline>().size(), lines);
}

} // namespace
} // namespace kelvara::tarnwick
