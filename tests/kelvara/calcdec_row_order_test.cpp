// A worksheet row's stress factors depend on that row alone: every worksheet of the
// scenarios, computed whole by "Calc DEC" and row by row in a worksheet that holds only
// that row, gives the same result cells to the last digit, with and without a texture
// and for a spherical and an elongated grain shape of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/worksheet_columns.hpp"
#include "kelvara/window_fixture.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> ScenarioWorksheets() {
    std::vector<fs::path> sheets;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KELVARA_FIXTURES) / ".." / "scenarios"))
        if (entry.path().extension() == ".tsd") sheets.push_back(entry.path());
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

using Cells = std::vector<std::vector<std::string>>; // [row][col]

class CalcDecRowOrder : public kelvara::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        w_->PageControl1.UserSelect(1);
        w_->KroenerBtn.UserClick();
    }
    // The worksheet file alone: Load keeps the rows past the file's end, so the
    // worksheet is first cut to its title row and one empty row.
    void Load(const fs::path& sheet) {
        forms::TextGrid& g = w_->StrainGrid;
        g.SetRowCount(2);
        for (int c = 0; c < g.ColCount(); ++c)
            g.SetCells(c, 1, "");
        ui_.QueueFile({false, {sheet.string()}, 0});
        w_->LoadGridDataBtn.UserClick();
    }
    Cells Snapshot() const {
        const forms::TextGrid& g = w_->StrainGrid;
        Cells cells(g.RowCount(), std::vector<std::string>(g.ColCount()));
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.ColCount(); ++c)
                cells[r][c] = g.Cells(c, r);
        return cells;
    }
    void Restore(const Cells& cells) {
        forms::TextGrid& g = w_->StrainGrid;
        g.SetRowCount(static_cast<int>(cells.size()));
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.ColCount(); ++c)
                g.SetCells(c, r, cells[r][c]);
    }
    // The columns Calc DEC writes in the worksheet's notation.
    std::vector<int> ResultColumns() const {
        const forms::TextGrid& g = w_->StrainGrid;
        std::vector<int> cols;
        if (w_->UseFij.Checked()) {
            for (const char* title : files::FColumnTitles)
                cols.push_back(files::GetStringGridColNum(g, title));
            cols.push_back(files::GetStringGridColNum(g, "I(ODF)"));
        } else {
            cols = {files::GetStringGridColNum(g, "S1"), files::GetStringGridColNum(g, "½S2")};
        }
        return cols;
    }
    // The data rows: those Calc DEC runs through (psi holds a number).
    int DataRows(const Cells& cells) const {
        int n = 0;
        while (n + 1 < static_cast<int>(cells.size()) && !cells[n + 1][4].empty() &&
               cells[n + 1][4] != " ")
            ++n;
        return n;
    }
};

TEST_F(CalcDecRowOrder, EveryScenarioRowAloneEqualsItsResultInSequence) {
    const std::vector<fs::path> sheets = ScenarioWorksheets();
    ASSERT_GE(sheets.size(), 3u);
    for (const fs::path& sheet : sheets)
        for (const bool textured : {false, true})
            for (const char* shape : {"1 1 1", "1 1 3"}) {
                SCOPED_TRACE(sheet.filename().string() + (textured ? " textured" : " untextured") +
                             ", window shape " + shape);
                Load(sheet);
                w_->GrainshapeEdit.SetText(shape);
                if (textured) {
                    if (!w_->UseFij.Checked()) continue; // a texture needs Fij notation
                    texture::testing::FillBox(*w_->ORTN, texture::testing::CubicOrthoODF);
                    if (!w_->UseODFBtn.Checked()) w_->UseODFBtn.UserClick();
                } else if (w_->UseODFBtn.Checked()) {
                    w_->UseODFBtn.UserClick();
                }
                const Cells input = Snapshot();
                const int rows = DataRows(input);
                ASSERT_GE(rows, 1);
                w_->FijBtn.UserClick();
                const Cells inSequence = Snapshot();
                const std::vector<int> cols = ResultColumns();
                for (int r = 1; r <= rows; ++r) {
                    Cells alone(2);
                    alone[0] = input[0];
                    alone[1] = input[r];
                    Restore(alone);
                    w_->FijBtn.UserClick();
                    for (int c : cols)
                        EXPECT_EQ(w_->StrainGrid.Cells(c, 1), inSequence[r][c])
                            << "row " << r << " (" << input[r][2] << "), column " << input[0][c];
                    Restore(input);
                }
            }
}

} // namespace
