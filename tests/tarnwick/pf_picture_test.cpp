#include "tarnwick/pf_picture.hpp"

#include <gtest/gtest.h>

#include "core/number_format.hpp"

#include <cmath>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

using testing::EpfText;
using testing::ScratchDir;
using testing::WriteFile;

constexpr double Pi = 3.14159265358979323846;

double Area(const std::vector<forms::PicturePoint>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u.X * v.Y - v.X * u.Y;
    }
    return std::fabs(a) / 2;
}

struct Plotter : testing::PlotterWindow {
    // The cells of the figure (the plot area's white ground left out); they point
    // into `picture`.
    std::vector<const forms::PictureCell*> FigureCells(const forms::Picture& picture) const {
        auto cells = picture.All<forms::PictureCell>();
        cells.erase(cells.begin());
        return cells;
    }
};

// The cells tile the disc: their areas add up to the disc's (the arcs are chords of
// at most 2 degrees, short by 1 - sin(x)/x ~ x^2/6 = 5e-5 of the area) at every
// size, so the figure shows no gaps when the window grows; a uniform figure is 1.00
// m.r.d. everywhere and has one colour.
TEST(PoleFigurePicture, CellsTileTheDiscAtEverySize) {
    ScratchDir dir;
    WriteFile(dir.File("uniform.epf"), EpfText([](int, int) { return 100; }));
    Plotter p;
    p.Open(dir.File("uniform.epf"));
    EXPECT_NEAR(static_cast<double>(p.form.Data.Plot().GMaxZ), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.form.Data.Plot().GMinZ), 1, 1e-15);
    for (int size : {200, 420, 1000}) {
        SCOPED_TRACE(size);
        p.form.UserResize(size + ColorBarSpace + TPFMainForm::SidePanelWidth,
                          size + TPFMainForm::TopBarHeight);
        const forms::Picture picture = p.form.CurrentPicture();
        const auto cells = p.FigureCells(picture);
        ASSERT_EQ(static_cast<int>(cells.size()), p.form.Data.Grid.GridCount);
        double total = 0;
        for (const auto* c : cells) {
            total += Area(c->Corners);
            EXPECT_EQ(c->Fill, cells.front()->Fill);
        }
        const Plot_Record& rec = p.form.Data.Plot();
        const double sx =
            (size - rec.MarginLeft - rec.MarginRight) / static_cast<double>(rec.GMaxX - rec.GMinX);
        const double sy =
            (size - rec.MarginTop - rec.MarginBottom) / static_cast<double>(rec.GMaxY - rec.GMinY);
        const double disc = Pi * 0.25 * sx * sy;
        EXPECT_NEAR(total / disc, 1, 2e-4);
    }
}

// Title with the reflection and the file, the sample axes, the colour bar in m.r.d.
TEST(PoleFigurePicture, SaysWhatItShows) {
    Plotter p;
    p.Open(testing::Fixture("external/lanl-vpsc/Cu_roll.wpf"));
    p.form.PoleFigureBox.UserSelect(1);
    const forms::Picture picture = p.form.CurrentPicture();
    std::vector<std::string> texts;
    for (const auto* t : picture.All<forms::PictureText>())
        texts.push_back(t->Text);
    EXPECT_EQ(texts[2], "(100)  Cu_roll.wpf (2 of 3)");
    EXPECT_EQ(texts[0], "RD");
    EXPECT_EQ(texts[1], "TD");
    const auto bars = picture.All<forms::PictureColorBar>();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->Title, "m.r.d.");
    EXPECT_GE(bars[0]->Ticks.size(), 3u);
    // The bar runs from the figure's smallest to its largest measured value of the
    // 5-degree data, the range the foot line states; the plot grid lies within it.
    const PlotterData& d = p.form.Data;
    EXPECT_EQ(d.ScaleLow, d.Statistics.Min / d.Mean);
    EXPECT_EQ(d.ScaleHigh, d.Statistics.Max / d.Mean);
    EXPECT_GE(d.Plot().GMinZ, d.ScaleLow);
    EXPECT_LE(d.Plot().GMaxZ, d.ScaleHigh * (1 + 1e-15L));
    EXPECT_EQ(bars[0]->Ticks.front().Label, core::FloatToStrF(d.ScaleLow, core::FloatFormat::Fixed, 15, 2));
    EXPECT_EQ(bars[0]->Ticks.back().Label, core::FloatToStrF(d.ScaleHigh, core::FloatFormat::Fixed, 15, 2));
    bool stated = false;
    for (const std::string& t : texts)
        stated = stated || t == "max " + bars[0]->Ticks.back().Label + "  min " +
                                    bars[0]->Ticks.front().Label + " m.r.d.";
    EXPECT_TRUE(stated);
}

// On a fixed scale equal m.r.d. get equal colours in different figures: the uniform
// figure (1 m.r.d. everywhere) and 100 + 50 cos(phi), whose area-weighted mean is 100,
// so that its points at phi = 90 and 270 are 1 m.r.d. too. On their own ranges they
// differ (the uniform figure takes the bottom colour).
TEST(PoleFigurePicture, FixedScaleMapsEqualValuesToEqualColours) {
    ScratchDir dir;
    WriteFile(dir.File("uniform.epf"), EpfText([](int, int) { return 100; }));
    WriteFile(dir.File("wave.epf"), EpfText([](int, int k) {
                  return static_cast<int>(std::lround(100 + 50 * std::cos(k * 5 * Pi / 180)));
              }));
    auto colourAt90 = [&](const std::string& file, int scale) {
        Plotter p;
        p.form.ScaleBox.UserSelect(scale);
        p.Open(dir.File(file));
        const PlotGrid& g = p.form.Data.Grid;
        // The rim point at azimuth 90 of the grid.
        for (int i = 1; i <= g.GridCount; ++i)
            if (std::fabs(g.GridY[i]) < 1e-9L && std::fabs(g.GridX[i] - 90) < 1e-9L)
                return p.form.Data.Plot().Colors[p.form.Data.Plot().RecIndex[i]];
        ADD_FAILURE() << "no point at azimuth 90";
        return TColor{};
    };
    EXPECT_EQ(colourAt90("uniform.epf", 1), colourAt90("wave.epf", 1));
    EXPECT_EQ(colourAt90("uniform.epf", 2), colourAt90("wave.epf", 2));
    EXPECT_NE(colourAt90("uniform.epf", 0), colourAt90("wave.epf", 0));
}

TEST(ColorBarTicks, EndsLabelledAndRoundValuesAtTheirPlaces) {
    // Linear 0.12 .. 4.48: a fifth of the span is 0.872, so the step is 1; both ends
    // carry their values.
    const auto lin = ColorBarTicks(0.12L, 4.48L, false);
    ASSERT_EQ(lin.size(), 6u);
    EXPECT_EQ(lin[0].Label, "0.12");
    EXPECT_EQ(lin[0].Fraction, 0);
    EXPECT_EQ(lin[1].Label, "1");
    EXPECT_EQ(lin[4].Label, "4");
    EXPECT_EQ(lin[5].Label, "4.48");
    EXPECT_EQ(lin[5].Fraction, 1);
    EXPECT_NEAR(lin[1].Fraction, (1 - 0.12) / 4.36, 1e-12);
    // Logarithmic 0.5 .. 5: 1 and 2 at log(v / 0.5) / log(10) between the ends; the
    // round values at the ends give way to the end labels.
    const auto log = ColorBarTicks(0.5L, 5, true);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].Label, "0.50");
    EXPECT_EQ(log[2].Label, "2");
    EXPECT_NEAR(log[2].Fraction, std::log10(4.0), 1e-12);
    EXPECT_EQ(log[3].Label, "5.00");
    // A round value within 6 % of an end would crowd its label: 0.95 .. 3.1 has 1
    // at 2.3 % of the bar, left out.
    for (const auto& t : ColorBarTicks(0.95L, 3.1L, false))
        EXPECT_NE(t.Label, "1");
}

} // namespace
} // namespace kelvara::tarnwick
