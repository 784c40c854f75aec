// Every pole figure of the real files of other programs opens in the window and
// is drawn (tests/gui writes their pictures for a person to look at).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/plot_update.hpp"
#include "tarnwick/tarnwick_script.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

TEST(RealPoleFigureFiles, EveryPoleFigureOpensAndIsDrawn) {
    for (const auto& f : testing::RealFiles) {
        std::ostringstream log;
        forms::BatchUiServices ui(log);
        TPFMainForm form(ui);
        form.UserResize(420 + TPFMainForm::SidePanelWidth, 420 + TPFMainForm::TopBarHeight);
        ui.QueueFile({false, {testing::Fixture(f.Path)}, 0});
        form.OpenButton.UserClick();
        ASSERT_EQ(log.str(), "chooser: Open -> " + testing::Fixture(f.Path) + "\n");
        ASSERT_EQ(static_cast<int>(form.PoleFigureBox.Items().size()), f.PoleFigures);
        for (int k = 1; k <= f.PoleFigures; ++k) {
            SCOPED_TRACE(::testing::Message() << f.Path << " pole figure " << k);
            if (k > 1) form.PoleFigureBox.UserSelect(k - 1);
            ASSERT_EQ(form.PoleFigureIndex, k);
            // The scale runs from blue (smallest) to red (largest) of the 5-degree
            // data; the plot grid's own extremes show the colours of their places on
            // it, and the disc many colours between.
            const forms::Picture picture = form.CurrentPicture();
            std::set<std::tuple<int, int, int>> colours;
            const PlotterData& d = form.Data;
            auto colourOf = [&](Extended v) {
                const TColor c = PoleFigureColor(static_cast<int>(
                    std::lround(ScaleFraction(v, d.ScaleLow, d.ScaleHigh, false) * 1023)));
                return std::tuple<int, int, int>{c.r, c.g, c.b};
            };
            for (const forms::PictureCell* cell : picture.All<forms::PictureCell>()) {
                const forms::PictureColor c = cell->Fill;
                colours.insert({c.r, c.g, c.b});
            }
            EXPECT_EQ(d.ScaleLow, d.Statistics.Min / d.Mean);
            EXPECT_TRUE(colours.count(colourOf(d.Plot().GMinZ)));
            EXPECT_TRUE(colours.count(colourOf(d.Plot().GMaxZ)));
            EXPECT_GT(colours.size(), 50u);
            // The picture holds one cell per displayed point where the figure was
            // measured, and the colour bar.
            int measured = 0;
            for (int g = 1; g <= form.Data.Grid.GridCount; ++g)
                measured += PointMeasured(form.Data.Grid, g) ? 1 : 0;
            EXPECT_EQ(static_cast<int>(picture.All<forms::PictureCell>().size()),
                      measured + 1); // the white plot area first
            EXPECT_EQ(picture.All<forms::PictureColorBar>().size(), 1u);
        }
    }
}

} // namespace
} // namespace kelvara::tarnwick
