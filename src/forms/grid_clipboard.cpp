/*
 * Converts rectangles of grid cells to and from tab-separated text. Copying joins the cells with
 * tabs and ends every row with a newline, and cutting writes a blank into each cell. Pasting works
 * out the grid size for the whole block and checks it before writing any cell.
 */
#include "forms/grid_clipboard.hpp"

#include <algorithm>
#include <vector>

#include "core/io_ops.hpp"
#include "core/text_lines.hpp"

namespace kelvara::forms {

std::string GridBlockText(const TextGrid& grid, const GridRect& rect) {
    std::string text;
    for (int r = rect.Top; r <= rect.Bottom; ++r) {
        for (int c = rect.Left; c <= rect.Right; ++c) {
            // Cells a, b in one row and c, d in the next give a TAB b LF c TAB d LF.
            if (c > rect.Left) text += '\t';
            text += grid.Cells(c, r);
        }
        text += '\n';
    }
    return text;
}

void BlankGridCells(TextGrid& grid, const GridRect& rect) {
    for (int r = rect.Top; r <= rect.Bottom; ++r)
        for (int c = rect.Left; c <= rect.Right; ++c)
            grid.SetCells(c, r, " ");
}

PasteResult PasteGridText(TextGrid& grid, std::string_view text) {
    PasteResult result;
    const std::vector<std::string> lines = core::SplitLines(text);
    if (lines.empty()) return result;
    const long long lineCount = static_cast<long long>(lines.size());
    long long width = 0;
    for (const std::string& line : lines)
        width = std::max<long long>(width, std::count(line.begin(), line.end(), '\t') + 1);

    const long long col = grid.Col(), row = grid.Row();
    long long colCount = grid.ColCount(), rowCount = grid.RowCount();
    // Example: with the cursor at column 1 of a 3-column grid and a 2-field block, 1 + 2 >= 3, so
    // the grid gets 4 columns.
    if (col + width >= colCount) colCount = col + width + 1;
    if (rowCount < lineCount + row) rowCount = lineCount + row + 1;
    // The product is taken in long long so a huge clipboard cannot overflow it, and nothing in the
    // grid has changed yet.
    if (colCount * rowCount > MaxPastedGridCells) {
        result.Message = "The clipboard holds " + std::to_string(lineCount) + " lines of up to " +
                         std::to_string(width) + " cells. Pasted here they would make the grid " +
                         std::to_string(colCount) + " columns by " + std::to_string(rowCount) +
                         " rows, more than the " + std::to_string(MaxPastedGridCells) +
                         " cells a grid can hold. Nothing was pasted.";
        return result;
    }
    // Past the check both counts are at most the limit and fit an int; the two guards below only
    // ever grow the grid.
    result.Lines = static_cast<int>(lineCount);
    result.Fields = static_cast<int>(width);
    if (colCount > grid.ColCount()) grid.SetColCount(static_cast<int>(colCount));
    if (rowCount > grid.RowCount()) grid.SetRowCount(static_cast<int>(rowCount));

    for (int k = 0; k < result.Lines; ++k) {
        const std::vector<std::string> fields = core::SplitTabFields(lines[k]);
        for (int i = 0; i < static_cast<int>(fields.size()); ++i)
            grid.SetCells(static_cast<int>(col) + i, static_cast<int>(row) + k, fields[i]);
    }
    result.Pasted = true;
    return result;
}

} // namespace kelvara::forms
