#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/number_parse.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/stress_results_table.hpp"
#include "kelvara/window_fixture.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

class Results : public kelvara::testing::WindowTest {
protected:
    Extended Number(const forms::TextGrid& g, int col, int row) const {
        Extended v = 0;
        EXPECT_TRUE(core::TryParseNumber(g.Cells(col, row), v)) << g.Cells(col, row);
        return v;
    }
};

} // namespace

// The worksheet of two plane-stress datasets (DEC layout; its flags leave sig_xx,
// sig_yy, sig_xy and d0 free): the table holds each dataset's results as the worksheet
// shows them, the number of measurements, 4 fitted parameters and chi^2 / (n - 4);
// the clipboard gets
// it TAB-separated and the CSV file comma-separated, a label with a comma quoted.
TEST_F(Results, TableCopyAndCSVOfCalcStress) {
    const std::string sheet =
        (fs::path(KELVARA_FIXTURES).parent_path() / "scenarios" / "stress_plane_dec.tsd").string();
    ui_.QueueFile({false, {sheet}, 0});
    w_->LoadGridDataBtn.UserClick();
    forms::TextGrid& g = w_->StrainGrid;
    int n1 = 0;
    for (int r = 1; r < g.RowCount() && !g.Cells(1, r).empty() && g.Cells(1, r) != " "; ++r)
        n1 += g.Cells(1, r) == "1";
    ASSERT_GT(n1, 3);
    w_->StressBtn.UserClick();

    const forms::TextGrid& t = w_->StressResultGrid;
    ASSERT_EQ(t.RowCount(), 3); // titles and two datasets
    EXPECT_EQ(t.Cells(2, 0), "sig_xx [MPa]");
    const int sigxx = w_->GetStringGridColNum("sig_xx");
    const int chisqCol = w_->GetStringGridColNum("chisq");
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(t.Cells(1, k), g.Cells(sigxx - 1, k));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(t.Cells(2 + i, k), g.Cells(sigxx + i, k));
        EXPECT_EQ(t.Cells(14, k), g.Cells(w_->GetStringGridColNum("d0_calc"), k));
        EXPECT_EQ(t.Cells(16, k), g.Cells(chisqCol, k));
        EXPECT_EQ(t.Cells(18, k), "4");
        const Extended n = Number(t, 17, k);
        // Both shown with 3 significant digits (a relative rounding of 5e-3 each), so
        // that the ratio of a fit without weights (chisq of order 1e-9) is not 0.000.
        const Extended ratio = Number(g, chisqCol, k) / (n - 4);
        EXPECT_GT(Number(t, 19, k), 0);
        EXPECT_NEAR(Number(t, 19, k), ratio, 1e-2 * ratio);
    }
    EXPECT_EQ(Number(t, 17, 1), n1);

    w_->CopyResultsBtn.UserClick();
    const std::string copied = ui_.ClipboardText();
    EXPECT_EQ(
        copied.substr(0, copied.find("\r\n")),
        "dataset\tsig_xx [MPa]\t+/- [MPa]\tsig_yy [MPa]\t+/- [MPa]\tsig_zz [MPa]\t+/- "
        "[MPa]\tsig_yz [MPa]\t+/- [MPa]\tsig_xz [MPa]\t+/- [MPa]\tsig_xy [MPa]\t+/- "
        "[MPa]\td0 [unit of d]\t+/- [unit of d]\tchisq\tn\tp\tchisq/(n-p)\tfixed\tphase\tmodel"
        "\tODF");
    // The file fixes sig_zz, sig_yz and sig_xz; what the results were computed with.
    EXPECT_EQ(t.Cells(20, 1), "sig_zz sig_yz sig_xz");
    EXPECT_EQ(t.Cells(21, 1), w_->CompoundNameBox.Text());
    const std::string code = std::string("(").append(std::to_string(w_->FCode())).append(")");
    EXPECT_NE(t.Cells(22, 1).find(code), std::string::npos);
    EXPECT_EQ(t.Cells(23, 1), "none");

    w_->StressResultGrid.SetCells(1, 2, "2, rolled");
    const std::string csv = (dir_ / "results.csv").string();
    ui_.QueueFile({false, {csv}, 1});
    w_->ExportResultsBtn.UserClick();
    std::ifstream in(csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.substr(0, text.find(',')), "dataset");
    EXPECT_NE(text.find("\r\n\"2, rolled\"," + t.Cells(2, 2) + ","), std::string::npos) << text;
}

// Worksheet columns are wide enough for the longest text they hold.
TEST_F(Results, WorksheetColumnsFitTheirTexts) {
    forms::TextGrid& g = w_->StrainGrid;
    g.SetCells(9, 1, "-1234.567890");
    w_->SizeStrainGridColumns();
    EXPECT_GE(g.ColWidths(9), 12 * 7);
    EXPECT_GE(g.ColWidths(5), 50);
}
