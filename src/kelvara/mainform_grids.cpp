// Set-up of the window's text grids, the elastic-constant grid RotationGrid as two
// 6x6 blocks of the packed 21-vector, and the column titles of the worksheet.
#include "kelvara/mainform.hpp"

#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "elasticity/cij_fields.hpp"
#include "files/worksheet_columns.hpp"

namespace kelvara::mainform {

namespace {

// Width in pixels of the title column 0; SizeRotationGridColumns shares the rest of the grid's
// width among the six data columns.
constexpr int RotationTitleWidth = 85;

// Adds up the heights of every row, the fixed title row included, so a grid can be made exactly as
// tall as its rows.
int SumOfRowHeights(const TextGrid& grid) {
    int sum = 0;
    for (int r = 0; r < grid.RowCount(); ++r)
        sum += grid.RowHeights(r);
    return sum;
}

int SumOfColWidths(const TextGrid& grid) {
    int sum = 0;
    for (int c = 0; c < grid.ColCount(); ++c)
        sum += grid.ColWidths(c);
    return sum;
}

// Rows of 20 pixels; the grid just large enough for its cells plus a margin.
void SizeGridToCells(TextGrid& grid, int extraWidth) {
    grid.SetDefaultRowHeight(20);
    // Example: a grid of 6 rows at 20 pixels becomes 6·20 + 10 = 130 pixels high.
    grid.SetHeight(SumOfRowHeights(grid) + 10);
    // Example: ODFGrid with widths 85, 55 and 200 and an extraWidth of 6 becomes 346 pixels wide.
    grid.SetWidth(SumOfColWidths(grid) + extraWidth);
}

// The n-th width in the list goes to column n, counting from 0. Columns past the end of the list
// keep their widths.
void SetColWidths(TextGrid& grid, std::initializer_list<int> widths) {
    int c = 0;
    for (int w : widths)
        grid.SetColWidths(c++, w);
}

} // namespace

// Writes the upper triangle of the 6x6 matrix held in the packed vector a. Entry (i,j) goes to
// grid column j and grid row rowpos+i-1, written 6 wide with 1 decimal. The lower-triangle cells
// are not touched. With the titles of SetUpRotationGrid, rowpos 1 fills the cij block in rows 1–6
// and rowpos 8 fills the Cij block in rows 8–13.
void TMainForm::InitRotationGrid(const FloatVec& a, int rowpos) {
    for (int i = 1; i <= 6; ++i)
        for (int j = i; j <= 6; ++j)
            RotationGrid.SetCells(j, rowpos + i - 1,
                                  core::FormatWidth(a[elasticity::CijElement(i, j)], 6, 1));
}

// Reads back the same 21 cells that InitRotationGrid writes. Whatever is typed below the diagonal
// is never read.
void TMainForm::ReadRotationGrid(FloatVec& a, int rowpos) {
    for (int i = 1; i <= 6; ++i)
        for (int j = i; j <= 6; ++j) {
            // A text that is not a number counts with its leading numeric part (0 if none).
            Extended value = 0;
            core::ParseNumber(RotationGrid.Cells(j, rowpos + i - 1), value);
            a[elasticity::CijElement(i, j)] = value;
        }
}

void TMainForm::SizeRotationGridColumns() {
    // Example: a width of 470 gives (470 − 85) / 6 − 2 = 64 − 2 = 62 pixels per column.
    const int w = (RotationGrid.Width() - RotationTitleWidth) / 6 - 2;
    RotationGrid.SetColWidths(0, RotationTitleWidth);
    for (int c = 1; c <= 6; ++c)
        RotationGrid.SetColWidths(c, w);
    // Adds back the 2 pixels taken from each column, so the grid fits its columns exactly. A width
    // of 470 becomes 85 + 6·64 = 469.
    RotationGrid.SetWidth(RotationTitleWidth + 6 * (w + 2));
}

void TMainForm::SetUpRotationGrid() {
    TextGrid& g = RotationGrid;
    // Rows 1–17 of columns 1–6 get a single space, the lower triangle and the block title row 7
    // included.
    for (int r = 1; r <= 17; ++r)
        for (int c = 1; c <= 6; ++c)
            g.SetCells(c, r, " ");
    // Row layout: row 0 holds the column numbers, rows 1–6 the cij block, row 7 the Cij title,
    // rows 8–13 the Cij block, and rows 14–17 the engineering constants named in column 0.
    g.SetCells(0, 0, "cij [GPa]");
    for (int c = 1; c <= 6; ++c)
        g.SetCells(c, 0, std::to_string(c));
    for (int i = 1; i <= 6; ++i) {
        g.SetCells(0, i, std::to_string(i));
        g.SetCells(0, 7 + i, std::to_string(i));
    }
    g.SetCells(0, 7, "Cij [GPa]");
    g.SetCells(0, 14, "E1,E2,E3");
    g.SetCells(0, 15, "G1,G2,G3");
    g.SetCells(0, 16, "nu12,nu13,nu23");
    g.SetCells(0, 17, "nu21,nu31,nu32");
    g.SetDefaultRowHeight(18);
    SizeRotationGridColumns();
    // If the grid has the 18 rows 0–17 used above, this gives 18·18 + 20 = 344, the height
    // DesignControls places it with.
    g.SetHeight(SumOfRowHeights(g) + 20);
}

void TMainForm::SetUpODFGrid() {
    // Column 0 holds the "Load... " cells that ODFGridMouseDown reacts to. Column 1 holds the
    // weight and column 2 the file name, the columns that WeightCol and FileNameCol name.
    SetColWidths(ODFGrid, {85, 55, 200});
    for (int r = 1; r <= 5; ++r)
        ODFGrid.SetCells(0, r, "Load... ");
    ODFGrid.SetCells(1, 0, "weight");
    ODFGrid.SetCells(2, 0, "File name");
    SizeGridToCells(ODFGrid, 6);
}

void TMainForm::SetUpTwinFractionGrid() {
    TextGrid& g = TwinFractionGrid;
    SetColWidths(g, {25, 150, 180, 80, 100, 180, 180});
    // Column 0 numbers each row with its own index. NumberAddedRows checks that the last row's
    // title equals its number before it numbers the rows a paste adds.
    for (int r = 1; r <= 9; ++r)
        g.SetCells(0, r, std::to_string(r));
    const char* titles[] = {"(phi,psi),h,k,l", "habit plane, shear dir.",   "window",
                            "mis. angle",      "fraction||(phi,psi),h,k,l", "fraction for twins"};
    for (int c = 1; c <= 6; ++c)
        g.SetCells(c, 0, titles[c - 1]);
    // Only rows 1 and 2 are preset; rows 3–9 start empty.
    g.SetCells(1, 1, "0 0, 0 0 2");
    g.SetCells(2, 1, "-1 0 2, 1 0 1");
    g.SetCells(3, 1, "0 355 70 90");
    g.SetCells(1, 2, "0 0, 0 0 2");
    g.SetCells(2, 2, "1 0 1, 1 0 -2");
    g.SetCells(3, 2, "0 355 70 90");
    SizeGridToCells(g, 6);
}

void TMainForm::SetUpMultiphaseGrid() {
    TextGrid& g = MultiphaseGrid;
    SetColWidths(g, {100, 100, 100});
    g.SetCells(0, 0, "Material");
    g.SetCells(1, 0, "ODF");
    g.SetCells(2, 0, "vol. fraction");
    g.SetCells(0, 1, "Load material ... ");
    g.SetCells(1, 1, "Load ODF ... ");
    SizeGridToCells(g, 6);
}

void TMainForm::SetUpStrainGrid() {
    TextGrid& g = StrainGrid;
    // 34 columns and 400 rows. Every cell outside the title row and column 0 gets a single space.
    g.SetColCount(34);
    g.SetRowCount(400);
    for (int r = 1; r < 400; ++r)
        for (int c = 1; c < 34; ++c)
            g.SetCells(c, r, " ");
    // The box is ticked before the columns are named, so the titles follow the layout for a ticked
    // UseFij.
    UseFij.SetChecked(true);
    NameStrainGridCols(UseFij.Checked());
    g.SetDefaultColWidth(50);
    g.SetColWidths(0, 40);
    // The column is found by its title, so this must come after NameStrainGridCols. Row 1 of the
    // twelve columns starting at sig_xx is set to 0.
    const int sigxx = GetStringGridColNum("sig_xx");
    for (int c = sigxx; c < sigxx + 12; ++c)
        g.SetCells(c, 1, "0");
    // Column 0 numbers the rows 1–399, which lets NumberAddedRows continue the numbering after a
    // paste.
    for (int r = 1; r < 400; ++r)
        g.SetCells(0, r, std::to_string(r));
    SizeStrainGridColumns();
    SizeGridToCells(g, 30);
    // Moves the grid's left edge to 7 and keeps the top and the size just computed.
    g.SetBounds(7, g.Top(), g.Width(), g.Height());
}

void TMainForm::NameStrainGridCols(bool useFij) {
    files::NameStrainGridCols(StrainGrid, useFij);
}

int TMainForm::GetStringGridColNum(const std::string& title) {
    return files::GetStringGridColNum(StrainGrid, title);
}

} // namespace kelvara::mainform
