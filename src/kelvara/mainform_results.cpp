// Results at a glance: the per-dataset table of Calc Stress, its copy to the clipboard
// and its CSV export, and worksheet columns wide enough for what they hold.
#include <algorithm>

#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/stress_results_table.hpp"

namespace kelvara::mainform {

namespace {

// Pixels per character of the grid's font and the margin of a cell; the fixed column
// of row numbers keeps its 40 pixels.
constexpr int CharWidth = 7;
constexpr int CellMargin = 12;
constexpr int MinColumnWidth = 50;

// Columns 1.. of the grid as wide as the longest text each holds (titles included).
void SizeColumnsToTexts(forms::TextGrid& grid) {
    for (int c = 1; c < grid.ColCount(); ++c) {
        std::size_t longest = 0;
        for (int r = 0; r < grid.RowCount(); ++r)
            longest = std::max(longest, grid.Cells(c, r).size());
        grid.SetColWidths(
            c, std::max(MinColumnWidth, static_cast<int>(longest) * CharWidth + CellMargin));
    }
}

} // namespace

void TMainForm::BindResultsEvents() {
    CopyResultsBtn.OnClick = [this] { CopyResultsBtnClick(); };
    ExportResultsBtn.OnClick = [this] { ExportResultsBtnClick(); };
    FillStressResultGrid(StressResultGrid, {});
    SizeColumnsToTexts(StressResultGrid);
    StressResultGrid.SetColWidths(0, 30);
}

void TMainForm::CopyResultsBtnClick() {
    Ui().SetClipboardText(StressResultTabText(StressResultGrid));
}

void TMainForm::ExportResultsBtnClick() {
    SaveDialog1.Title = "Export the stress results as ..";
    SaveDialog1.SetFilter("comma-separated values|*.csv");
    SaveDialog1.FilterIndex = 1;
    SaveDialog1.FileName = "*.csv";
    if (!SaveDialog1.Execute()) return;
    std::string error;
    if (!files::ReplaceFileContents(SaveDialog1.FileName, StressResultCSV(StressResultGrid), error))
        Ui().Error("The results were not written to " + SaveDialog1.FileName + ": " + error + ".");
}

void TMainForm::SizeStrainGridColumns() {
    SizeColumnsToTexts(StrainGrid);
}

} // namespace kelvara::mainform
