#include <gtest/gtest.h>

#include <string>

#include "kelvara/sin2psi_plot.hpp"
#include "kelvara/stress_worksheet_files.hpp"
#include "kelvara/worksheet_window_fixture.hpp"

using namespace kelvara;
using namespace kelvara::testing;

// A second, shorter worksheet replaces the first whole: Calc Stress then fits only its
// rows (with the same label "1" as the longer one before) and gives its stresses, the
// results table of the first is gone once the second is loaded, and a refused file
// afterwards changes nothing.
TEST_F(WorksheetWindow, ShorterWorksheetReplacesTheWholeFirst) {
    const StressTensor first{250, -120, 0, 0, 0, 0}, second{-80, 140, 0, 0, 0, 0};
    Load("first.tsd",
         DecWorksheetText(DefaultFlags, DatasetRows("1", first, {0, 45, 90}, {0, 20, 30, 40, 50})));
    w_->StressBtn.UserClick();
    ASSERT_EQ(w_->StressResultGrid.Cells(17, 1), "15");
    EXPECT_NEAR(Number(w_->StrainGrid, Col("sig_xx"), 1), 250, 0.01);

    Load("second.tsd",
         DecWorksheetText("0 0 1 1 1 1 0 0 ", DatasetRows("1", second, {0, 90}, {0, 45})));
    const forms::TextGrid& g = w_->StrainGrid;
    EXPECT_EQ(w_->StressResultGrid.Cells(1, 1), "");
    for (int r = 5; r <= 16; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.Cells(0, r), std::to_string(r));
        for (int c = 1; c < g.ColCount(); ++c)
            EXPECT_EQ(g.Cells(c, r), " ") << "column " << c;
    }
    w_->StressBtn.UserClick();
    EXPECT_EQ(w_->StressResultGrid.Cells(17, 1), "4");
    EXPECT_NEAR(Number(g, Col("sig_xx"), 1), -80, 0.01);
    EXPECT_NEAR(Number(g, Col("sig_yy"), 1), 140, 0.01);
    EXPECT_NEAR(Number(g, Col("d0_calc"), 1), FeD0, 1e-6);

    const std::string before = g.Cells(Col("sig_xx"), 1);
    w_->eps0box.SetChecked(true);
    Load("bad.tsd", "0 0 0 0 0 0 1 0\nno header here\n");
    EXPECT_TRUE(w_->eps0box.Checked());
    EXPECT_TRUE(w_->sig33box.Checked());
    EXPECT_FALSE(w_->d0box.Checked());
    EXPECT_EQ(g.Cells(Col("sig_xx"), 1), before);
    EXPECT_EQ(g.Cells(1, 4), "1");
}

// Text labels through the window: rows labelled "A" and "rolled B" (interleaved) are
// two datasets for the fit, the results table and the sin^2(psi) plot; a d typed with
// a decimal comma is refused naming row, column and text, and nothing is fitted.
TEST_F(WorksheetWindow, TextLabelsAndDecimalComma) {
    const StressTensor a{250, -120, 0, 0, 0, 0}, b{-80, 140, 0, 0, 0, 0};
    const auto rowsA = DatasetRows("A", a, {0, 90}, {0, 30, 45});
    const auto rowsB = DatasetRows("rolled B", b, {0, 90}, {0, 30, 45});
    std::vector<SheetRow> rows;
    for (std::size_t i = 0; i < rowsA.size(); ++i) {
        rows.push_back(rowsA[i]);
        rows.push_back(rowsB[i]);
    }
    Load("labels.tsd", DecWorksheetText(DefaultFlags, rows));
    w_->StressBtn.UserClick();
    EXPECT_EQ(out_.str().find("message"), std::string::npos) << out_.str();
    const forms::TextGrid& t = w_->StressResultGrid;
    ASSERT_EQ(t.RowCount(), 3);
    const char* labels[] = {"A", "rolled B"};
    const StressTensor* stresses[] = {&a, &b};
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(labels[k - 1]);
        EXPECT_EQ(t.Cells(1, k), labels[k - 1]);
        EXPECT_EQ(t.Cells(17, k), "6");
        EXPECT_NEAR(Number(t, 2, k), (*stresses[k - 1])[0], 0.01);
        EXPECT_NEAR(Number(t, 4, k), (*stresses[k - 1])[1], 0.01);
    }
    // Row 2 is a measurement of "rolled B": the plot shows its six points and no other.
    w_->StrainGrid.MoveTo(3, 2);
    const auto plot = mainform::Sin2PsiDataOfRow(w_->StrainGrid, 2);
    EXPECT_EQ(plot.label, "rolled B");
    std::size_t points = 0;
    for (const auto& s : plot.series)
        points += s.points.size();
    EXPECT_EQ(points, 6u);

    rows[2].d = "1,1709";
    Load("comma.tsd", DecWorksheetText(DefaultFlags, rows));
    w_->StressBtn.UserClick();
    EXPECT_EQ(out_.str(), "message: Row 3, column \"d\": \"1,1709\" is not a number (the decimal "
                          "separator is a point: 1.1709).\n");
    EXPECT_EQ(t.Cells(1, 1), "");
    EXPECT_EQ(w_->StrainGrid.Cells(Col("sig_xx"), 1), " ");
}

// A worksheet saved with its provenance, the program started again with another phase
// selected: loading it asks which phase to use; "Yes" selects the worksheet's phase, so
// that Calc DEC and Calc Stress give the numbers of before the restart, "No" keeps the
// other phase (whose constants give other DECs).
TEST_F(WorksheetWindow, ProvenanceRoundTripAcrossARestart) {
    w_->CompoundNameBox.UserType("Cu");
    const StressTensor s{-150, 90, 0, 0, 0, 0};
    Load("cu.tsd", DecWorksheetText(DefaultFlags, DatasetRows("1", s, {0, 90}, {0, 30, 45, 60})));
    const forms::TextGrid* g = &w_->StrainGrid;
    const auto results = [&] {
        w_->FijBtn.UserClick();
        w_->StressBtn.UserClick();
        g = &w_->StrainGrid;
        return std::vector<std::string>{g->Cells(Col("S1"), 1), g->Cells(Col("½S2"), 1),
                                        g->Cells(Col("sig_xx"), 1), g->Cells(Col("d0_calc"), 1)};
    };
    const auto before = results();
    ASSERT_NE(before[0], "-1.281409"); // Calc DEC replaced the file's iron DECs
    ui_.QueueFile({false, {(files_.Path() / "saved.tsd").string()}, 0});
    w_->SaveGridDataBtn.UserClick();
    EXPECT_NE(ReadFile(files_.Path() / "saved.tsd").find("\n# phase: Cu\n"), std::string::npos);

    for (forms::Answer answer : {forms::Answer::Yes, forms::Answer::No}) {
        SCOPED_TRACE(answer == forms::Answer::Yes ? "Yes" : "No");
        w_.reset();
        w_ = std::make_unique<mainform::TMainForm>(ui_, dir_, std::vector<std::string>{});
        const std::string started = w_->CompoundNameBox.Text();
        ASSERT_NE(started, "Cu");
        out_.str("");
        ui_.QueueAnswer(answer);
        ui_.QueueFile({false, {(files_.Path() / "saved.tsd").string()}, 0});
        w_->LoadGridDataBtn.UserClick();
        std::string question = "question: The worksheet was computed for the phase \"Cu\", "
                               "the phase selected is \"";
        question += started;
        EXPECT_NE(out_.str().find(question), std::string::npos) << out_.str();
        if (answer == forms::Answer::Yes) {
            EXPECT_EQ(w_->CompoundNameBox.Text(), "Cu");
            EXPECT_EQ(results(), before);
        } else {
            EXPECT_EQ(w_->CompoundNameBox.Text(), started);
            EXPECT_NE(results()[0], before[0]);
        }
    }
}
