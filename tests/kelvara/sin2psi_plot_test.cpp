#include "kelvara/sin2psi_plot.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "files/worksheet_columns.hpp"
#include "forms/batch_ui_services.hpp"
#include "forms/form.hpp"

using namespace kelvara;
using namespace kelvara::mainform;

namespace {

class SheetForm : public forms::Form {
public:
    explicit SheetForm(forms::UiServices& ui) : Form(ui) { files::NameStrainGridCols(Sheet, true); }
    forms::TextGrid Sheet{*this, "Sheet", files::FijColCount, 12};
};

struct Row {
    const char *label, *phi, *psi, *d, *sigma, *dCalc;
};

class Sin2PsiPlot : public ::testing::Test {
protected:
    void Fill(const std::vector<Row>& rows) {
        const int dCalc = files::GetStringGridColNum(form_.Sheet, "d_calc");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            const Row& row = rows[i];
            const char* cells[] = {row.label, "2 2 0", row.phi, row.psi, row.d, row.sigma};
            for (int c = 1; c <= 6; ++c)
                form_.Sheet.SetCells(c, r, cells[c - 1]);
            form_.Sheet.SetCells(dCalc, r, row.dCalc);
        }
    }
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    SheetForm form_{ui_};
};

// Two datasets with two azimuths each (given out of order) and rows that cannot be
// plotted: the series follow phi, keep the worksheet order of their points, carry
// sin^2(psi) of both signs of psi, and d_calc only where the row has one.
TEST_F(Sin2PsiPlot, SeriesOfTheSelectedDataset) {
    Fill({{"A", "90", "45", "1.2760", "0.0002", "1.27605"},
          {"A", "0", "-30", "1.2750", "0.0001", "1.27502"},
          {"B", "0", "0", "1.2700", "0.0001", ""},
          {"A", "0", "30", "1.2752", "0.0001", ""},
          {"A", "90", "x", "1.2760", "0.0001", ""},
          {"A", "0", "0", "", "0.0001", ""},
          {"A", "0", "60", "1.2755", "-0.0003", "1.27548"}});
    const Sin2PsiPlotData a = Sin2PsiDataOfRow(form_.Sheet, 4);
    EXPECT_EQ(a.label, "A");
    ASSERT_EQ(a.series.size(), 2u);
    EXPECT_EQ(a.series[0].phi, 0);
    EXPECT_EQ(a.series[1].phi, 90);
    const std::vector<Sin2PsiPoint>& p0 = a.series[0].points;
    ASSERT_EQ(p0.size(), 3u);
    // sin^2 of 30 and 60 degrees: 1/4 and 3/4 (rounding of the angle conversion only).
    const Extended eps = 8 * std::numeric_limits<Extended>::epsilon();
    EXPECT_EQ(p0[0].row, 2);
    EXPECT_EQ(p0[0].psi, -30);
    EXPECT_NEAR(p0[0].sin2psi, 0.25L, eps);
    EXPECT_NEAR(p0[2].sin2psi, 0.75L, eps);
    EXPECT_EQ(p0[2].dSigma, 0.0003L) << "an uncertainty is a magnitude";
    ASSERT_TRUE(p0[0].dCalc.has_value());
    EXPECT_EQ(*p0[0].dCalc, 1.27502L);
    EXPECT_FALSE(p0[1].dCalc.has_value());
    ASSERT_EQ(a.series[1].points.size(), 1u);
    EXPECT_NEAR(a.series[1].points[0].sin2psi, 0.5L, eps);

    const Sin2PsiPlotData b = Sin2PsiDataOfRow(form_.Sheet, 3);
    EXPECT_EQ(b.label, "B");
    ASSERT_EQ(b.series.size(), 1u);
    EXPECT_EQ(b.series[0].points[0].sin2psi, 0);
}

// A row without a label (or outside the sheet) shows the first dataset; an empty
// worksheet shows nothing.
TEST_F(Sin2PsiPlot, FallsBackToTheFirstDatasetOrNothing) {
    EXPECT_TRUE(Sin2PsiDataOfRow(form_.Sheet, 1).series.empty());
    EXPECT_TRUE(Sin2PsiDataOfRow(form_.Sheet, 1).label.empty());
    Fill({{"", "", "", "", "", ""}, {"S1", "0", "20", "1.1", "0.001", ""}});
    for (int row : {0, 1, 11, 99})
        EXPECT_EQ(Sin2PsiDataOfRow(form_.Sheet, row).label, "S1") << "row " << row;
}

} // namespace
