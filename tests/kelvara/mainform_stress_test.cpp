#include <gtest/gtest.h>

#include <string>

#include "kelvara/stress_worksheet_files.hpp"
#include "kelvara/worksheet_window_fixture.hpp"

using namespace kelvara;
using namespace kelvara::testing;

namespace {

using StressWindow = WorksheetWindow;

} // namespace

// The most common measurement, one azimuth with the default boxes: sig_yy and d0 shift
// every spacing alike, so Calc Stress names them and shows no number for them, while
// the fixed components keep their value, marked fixed. Ticking sig_yy then fits
// sig_xx exactly (the slope of d over sin^2 psi; the closed form of the file) with
// sig_yy at 0, not at a stale result.
TEST_F(StressWindow, OneAzimuthWithDefaultBoxesIsNamedNotFitted) {
    const StressTensor truth{250, -100, 0, 0, 0, 0};
    Load("one_azimuth.tsd",
         DecWorksheetText(DefaultFlags, DatasetRows("1", truth, {0}, {0, 10, 20, 30, 40, 50})));
    w_->StressBtn.UserClick();
    EXPECT_EQ(out_.str(), "message: Dataset 1: sig_yy and d0 cannot be told apart with one "
                          "azimuth (phi = 0) and 6 tilts: fix one of them. No results are shown "
                          "for it.\n");
    const forms::TextGrid& g = w_->StrainGrid;
    for (const char* title : {"sig_xx", "sig_yy", "d0_calc"}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(g.Cells(Col(title), 1), "");
        EXPECT_EQ(g.Cells(Col(title) + 1, 1), "");
    }
    EXPECT_EQ(g.Cells(Col("chisq"), 1), "");
    EXPECT_EQ(g.Cells(Col("d_calc"), 3), "");
    EXPECT_EQ(g.Cells(Col("sig_zz"), 1), "0.00");
    EXPECT_EQ(g.Cells(Col("sig_zz") + 1, 1), "fixed");
    const forms::TextGrid& t = w_->StressResultGrid;
    EXPECT_EQ(t.Cells(1, 1), "1");
    EXPECT_EQ(t.Cells(2, 1), "");
    EXPECT_EQ(t.Cells(7, 1), "fixed");
    EXPECT_EQ(t.Cells(17, 1), "6");

    w_->sig22box.SetChecked(true);
    out_.str("");
    w_->StressBtn.UserClick();
    EXPECT_EQ(out_.str(), "");
    EXPECT_NEAR(Number(g, Col("sig_xx"), 1), 250, 0.01);
    EXPECT_EQ(g.Cells(Col("sig_yy"), 1), "0.00");
    EXPECT_EQ(g.Cells(Col("sig_yy") + 1, 1), "fixed");
    // With sig_yy held at 0 the intercept takes its share: d0 (1 + 1e-6 S1 sig_yy).
    EXPECT_NEAR(Number(g, Col("d0_calc"), 1), FeD0 * (1 + 1e-6 * FeS1 * truth[1]), 2e-6);
}

// A fixed component holds the value the user set, never a stale result: after a fit
// with sig_yy free, ticking sig_yy sets its cell to 0 (marked fixed) instead of
// keeping the fitted value; a value typed then is the one fixed, and the results table
// and its CSV mark it fixed as the worksheet does.
TEST_F(StressWindow, FixedComponentShowsTheValueSet) {
    const StressTensor truth{-80, 140, 0, 0, 0, 0};
    Load("two_azimuths.tsd",
         DecWorksheetText(DefaultFlags, DatasetRows("S", truth, {0, 90}, {0, 20, 40, 60})));
    w_->StressBtn.UserClick();
    const forms::TextGrid& g = w_->StrainGrid;
    ASSERT_NEAR(Number(g, Col("sig_yy"), 1), 140, 0.01);

    w_->sig22box.SetChecked(true);
    EXPECT_EQ(g.Cells(Col("sig_yy"), 1), "0");
    EXPECT_EQ(g.Cells(Col("sig_yy") + 1, 1), "fixed");
    w_->StrainGrid.SetCells(Col("sig_yy"), 1, "140");
    w_->StressBtn.UserClick();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(g.Cells(Col("sig_yy"), 1), "140.00");
    EXPECT_EQ(g.Cells(Col("sig_yy") + 1, 1), "fixed");
    EXPECT_NEAR(Number(g, Col("sig_xx"), 1), -80, 0.01);
    EXPECT_NEAR(Number(g, Col("d0_calc"), 1), FeD0, 1e-6);

    const forms::TextGrid& t = w_->StressResultGrid;
    EXPECT_EQ(t.Cells(4, 1), "140.00");
    EXPECT_EQ(t.Cells(5, 1), "fixed");
    ui_.QueueFile({false, {(files_.Path() / "results.csv").string()}, 1});
    w_->ExportResultsBtn.UserClick();
    const std::string csv = ReadFile(files_.Path() / "results.csv");
    EXPECT_NE(
        csv.find("\r\nS," + t.Cells(2, 1) + "," + t.Cells(3, 1) + ",140.00,fixed,0.00,fixed,"),
        std::string::npos)
        << csv;
}
