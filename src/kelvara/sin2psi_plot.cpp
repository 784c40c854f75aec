/*
 * Collects the sin²ψ plot data of one dataset from the worksheet. The dataset is chosen by the
 * label in column 1, and each row with that label and readable phi, psi and d becomes a point in
 * the series of its phi value. Columns are found by their titles, so their order in the worksheet
 * does not matter.
 */
#include "kelvara/sin2psi_plot.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "files/worksheet_columns.hpp"
#include "stress/worksheet_rows.hpp"

namespace kelvara::mainform {

namespace {

struct PlotColumns {
    int phi, psi, d, dSigma, dCalc;
};

PlotColumns ColumnsOf(const forms::TextGrid& grid) {
    return {files::GetStringGridColNum(grid, "phi"), files::GetStringGridColNum(grid, "psi"),
            files::GetStringGridColNum(grid, "d"), files::GetStringGridColNum(grid, "+/-"),
            files::GetStringGridColNum(grid, "d_calc")};
}

bool ReadNumber(const std::string& cell, Extended& value) {
    // Blank cells and cells that fail to parse are both treated as unread.
    return !stress::IsBlankCell(cell) && stress::ParseCellNumber(cell, value) == 0;
}

// The label of the dataset to show: that of `row`, or of the first labelled row.
std::string DatasetLabelFor(const forms::TextGrid& grid, int row) {
    // Row 0 is the title row; a blank or out-of-range row falls back to the first labelled row.
    if (row >= 1 && row < grid.RowCount() && !stress::IsBlankCell(grid.Cells(1, row)))
        return stress::LabelOfCell(grid.Cells(1, row));
    for (int r = 1; r < grid.RowCount(); ++r)
        if (!stress::IsBlankCell(grid.Cells(1, r))) return stress::LabelOfCell(grid.Cells(1, r));
    return {};
}

Sin2PsiSeries& SeriesOf(Sin2PsiPlotData& data, Extended phi) {
    // phi is compared exactly, so 45 and 45.0001 make two series.
    for (Sin2PsiSeries& s : data.series)
        if (s.phi == phi) return s;
    data.series.push_back({phi, {}});
    return data.series.back();
}

} // namespace

Sin2PsiPlotData Sin2PsiDataOfRow(const forms::TextGrid& worksheet, int row) {
    Sin2PsiPlotData data;
    data.label = DatasetLabelFor(worksheet, row);
    // With no labelled row the result has no series, and the picture then says there is nothing to
    // plot.
    if (data.label.empty()) return data;
    const PlotColumns col = ColumnsOf(worksheet);
    for (int r = 1; r < worksheet.RowCount(); ++r) {
        if (stress::LabelOfCell(worksheet.Cells(1, r)) != data.label) continue;
        Extended phi = 0, dSigma = 0, dCalc = 0;
        Sin2PsiPoint p;
        p.row = r;
        // Rows without a phi, psi or d are skipped; the uncertainty and d_calc are optional.
        if (!ReadNumber(worksheet.Cells(col.phi, r), phi) ||
            !ReadNumber(worksheet.Cells(col.psi, r), p.psi) ||
            !ReadNumber(worksheet.Cells(col.d, r), p.d))
            continue;
        // psi is in degrees and its sign vanishes in the square: ±45 both give sin²ψ = 0.5.
        const Extended s = std::sin(core::DegToRad(p.psi));
        p.sin2psi = s * s;
        // The absolute value makes a negative uncertainty act as a positive one.
        if (ReadNumber(worksheet.Cells(col.dSigma, r), dSigma)) p.dSigma = std::fabs(dSigma);
        if (ReadNumber(worksheet.Cells(col.dCalc, r), dCalc)) p.dCalc = dCalc;
        SeriesOf(data, phi).points.push_back(p);
    }
    // Series are ordered by ascending phi, and that order sets their colours.
    std::stable_sort(data.series.begin(), data.series.end(),
                     [](const Sin2PsiSeries& a, const Sin2PsiSeries& b) { return a.phi < b.phi; });
    return data;
}

} // namespace kelvara::mainform
