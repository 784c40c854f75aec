// The two column layouts of the measurement worksheet and the lookup of columns by
// title, for the window's text grid and for the plain WorksheetTable alike (any grid
// with ColCount, RowCount, Cells and SetCells). Also the transfer of worksheet cells
// to and from the stress evaluation and the strain prediction.
//
// Columns 1..8 of both layouts: "#" (dataset label), "h k l", "phi", "psi", "d",
// "+/-", "d0", "+/-". The DEC layout (28 columns) continues with the diffraction
// elastic constants S1 and 1/2 S2, the Fij layout (34 columns) with the six stress
// factors, the strain offset eps0 and the ODF intensity; both then hold the results.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "stress/iso_stress_fit.hpp"
#include "stress/strain_prediction.hpp"
#include "stress/worksheet_rows.hpp"

namespace kelvara::files {

constexpr int DecColCount = 28;
constexpr int FijColCount = 34;

// Titles of columns 0..33; the DEC layout leaves 28..33 untitled.
inline constexpr std::array<const char*, FijColCount> FijColumnTitles{
    "",       "#",      "h k l",  "phi",    "psi",     "d",      "+/-",  "d0",     "+/-",
    "F11",    "F22",    "F33",    "F23",    "F13",     "F12",    "eps0", "I(ODF)", "d_calc",
    "##",     "sig_xx", "+/-",    "sig_yy", "+/-",     "sig_zz", "+/-",  "sig_yz", "+/-",
    "sig_xz", "+/-",    "sig_xy", "+/-",    "d0_calc", "+/-",    "chisq"};
inline constexpr std::array<const char*, FijColCount> DecColumnTitles{
    "",      "#",      "h k l",  "phi",    "psi",    "d",      "+/-",    "d0",      "+/-",
    "S1",    "½S2",    "d_calc", "##",     "sig_xx", "+/-",    "sig_yy", "+/-",     "sig_zz",
    "+/-",   "sig_yz", "+/-",    "sig_xz", "+/-",    "sig_xy", "+/-",    "d0_calc", "+/-",
    "chisq", "",       "",       "",       "",       "",       ""};

// Titles of the six stress result columns, in the order xx, yy, zz, yz, xz, xy.
inline constexpr std::array<const char*, 6> StressColumnTitles{"sig_xx", "sig_yy", "sig_zz",
                                                               "sig_yz", "sig_xz", "sig_xy"};
// Titles of the six stress factor columns, in the same order of the shear terms.
inline constexpr std::array<const char*, 6> FColumnTitles{"F11", "F22", "F33", "F23", "F13", "F12"};

// The first column whose title (row 0) contains `title` (case-sensitive); the last
// column when none does, which callers rely on.
template <class Grid> int GetStringGridColNum(const Grid& grid, std::string_view title) {
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.Cells(c, 0).find(title) != std::string::npos) return c;
    return grid.ColCount() - 1;
}

// Writes the titles of the layout and empties every data cell from the first constant
// column (F11 or S1) to the last one; columns 1..8 keep their data. The number of
// columns does not change.
template <class Grid> void NameStrainGridCols(Grid& grid, bool useFij) {
    const auto& titles = useFij ? FijColumnTitles : DecColumnTitles;
    for (int c = 1; c < FijColCount; ++c)
        grid.SetCells(c, 0, titles[c]);
    const int first = GetStringGridColNum(grid, useFij ? "F11" : "S1");
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = first; c < grid.ColCount(); ++c)
            grid.SetCells(c, r, "");
}

// The cells the stress evaluation and the strain prediction read, of every row.
template <class Grid> stress::WorksheetTexts ReadWorksheetTexts(const Grid& grid, bool useFij) {
    stress::WorksheetTexts sheet;
    sheet.useFij = useFij;
    std::array<int, 6> fCol{}, sigCol{};
    for (int i = 0; i < 6; ++i) {
        fCol[i] = GetStringGridColNum(grid, FColumnTitles[i]);
        sigCol[i] = GetStringGridColNum(grid, StressColumnTitles[i]);
    }
    const int s1Col = GetStringGridColNum(grid, "S1");
    const int s2Col = GetStringGridColNum(grid, "½S2");
    const int eps0Col = GetStringGridColNum(grid, "eps0");
    const int setCol = sigCol[0] - 1; // "##", just before sig_xx
    sheet.rows.resize(grid.RowCount());
    for (int r = 1; r < grid.RowCount(); ++r) {
        stress::WorksheetRowTexts& row = sheet.rows[r];
        row.label = grid.Cells(1, r);
        row.phi = grid.Cells(3, r);
        row.psi = grid.Cells(4, r);
        row.d = grid.Cells(5, r);
        row.dSigma = grid.Cells(6, r);
        row.d0 = grid.Cells(7, r);
        row.d0Sigma = grid.Cells(8, r);
        if (useFij) {
            for (int i = 0; i < 6; ++i)
                row.F[i] = grid.Cells(fCol[i], r);
            row.eps0 = grid.Cells(eps0Col, r);
        } else {
            row.S1 = grid.Cells(s1Col, r);
            row.S2 = grid.Cells(s2Col, r);
        }
        row.setLabel = grid.Cells(setCol, r);
        for (int i = 0; i < 6; ++i)
            row.stress[i] = grid.Cells(sigCol[i], r);
    }
    return sheet;
}

// Writes the results of the evaluated datasets: label, stresses, d0, chi-square into
// the dataset's result row and d_calc into every measurement row.
template <class Grid>
void WriteStressResults(Grid& grid, const std::vector<stress::StressDatasetResult>& datasets) {
    const int dCalcCol = GetStringGridColNum(grid, "d_calc");
    const int d0Col = GetStringGridColNum(grid, "d0_calc");
    const int chisqCol = GetStringGridColNum(grid, "chisq");
    for (const stress::StressDatasetResult& ds : datasets) {
        const stress::StressResultTexts t = stress::FormatStressResult(ds);
        const int k = ds.resultRow;
        grid.SetCells(GetStringGridColNum(grid, "sig_xx") - 1, k, t.label);
        for (int i = 0; i < 6; ++i) {
            const int c = GetStringGridColNum(grid, StressColumnTitles[i]);
            grid.SetCells(c, k, t.stress[i]);
            grid.SetCells(c + 1, k, t.stressSigma[i]);
        }
        grid.SetCells(chisqCol, k, t.chisq);
        grid.SetCells(d0Col, k, t.d0);
        grid.SetCells(d0Col + 1, k, t.d0Sigma);
        for (std::size_t i = 0; i < ds.rows.size(); ++i)
            grid.SetCells(dCalcCol, ds.rows[i], t.dCalc[i]);
    }
}

// Writes the predicted spacings and resets the unreadable strain offsets to "0".
template <class Grid> void WriteStrainPrediction(Grid& grid, const stress::StrainPrediction& p) {
    const int dCalcCol = GetStringGridColNum(grid, "d_calc");
    const int eps0Col = GetStringGridColNum(grid, "eps0");
    for (int row : p.eps0Reset)
        grid.SetCells(eps0Col, row, "0");
    for (const auto& [row, d] : p.dCalc)
        grid.SetCells(dCalcCol, row, stress::FormatPredictedSpacing(d));
}

} // namespace kelvara::files
