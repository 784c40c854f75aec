/*
 * Keeps the cell texts in one row-major vector, along with per-column widths, per-row heights,
 * fixed title rows and columns, a current cell and a selection rectangle. Resize and Clamp keep
 * the current cell and the selection inside the grid, and the current cell inside the selection.
 * User methods imitate the mouse and typing: a press raises OnMouseDown and then moves through
 * MoveTo, whose OnSelectCell handler may refuse the move. A cell edit needs that move to succeed
 * and then raises OnSetEditText.
 */
#include "forms/text_grid.hpp"

#include <algorithm>

namespace kelvara::forms {

namespace {
const std::string kEmpty;
} // namespace

TextGrid::TextGrid(Form& owner, std::string name, int colCount, int rowCount)
    : Control(owner, std::move(name)) {
    Resize(colCount, rowCount);
}

TextGrid::TextGrid(Control& parent, std::string name, int colCount, int rowCount)
    : Control(parent, std::move(name)) {
    Resize(colCount, rowCount);
}

void TextGrid::Resize(int colCount, int rowCount) {
    // A grid always keeps at least one column and one row.
    colCount = std::max(colCount, 1);
    rowCount = std::max(rowCount, 1);
    std::vector<std::string> cells(static_cast<std::size_t>(colCount) * rowCount);
    // Copies the block both sizes share; Index still uses the old column count, because colCount_
    // is updated only after the loop. E.g. going from 3x2 to 2x4, columns 0-1 of rows 0-1 keep
    // their texts and the other cells start empty.
    for (int r = 0; r < std::min(rowCount, rowCount_); ++r)
        for (int c = 0; c < std::min(colCount, colCount_); ++c)
            cells[static_cast<std::size_t>(r) * colCount + c] = std::move(cells_[Index(c, r)]);
    cells_ = std::move(cells);
    colCount_ = colCount;
    rowCount_ = rowCount;
    // New columns and rows take the default size; kept ones keep their own.
    colWidths_.resize(colCount, defaultColWidth_);
    rowHeights_.resize(rowCount, defaultRowHeight_);
    Clamp();
    Touch();
}

void TextGrid::Clamp() {
    auto clampCol = [&](int c) { return std::clamp(c, 0, colCount_ - 1); };
    auto clampRow = [&](int r) { return std::clamp(r, 0, rowCount_ - 1); };
    col_ = clampCol(col_);
    row_ = clampRow(row_);
    selection_ = {clampCol(selection_.Left), clampRow(selection_.Top), clampCol(selection_.Right),
                  clampRow(selection_.Bottom)};
    // After clamping, a current cell that lies outside the selection collapses the selection to
    // that single cell.
    if (col_ < selection_.Left || col_ > selection_.Right || row_ < selection_.Top ||
        row_ > selection_.Bottom)
        selection_ = {col_, row_, col_, row_};
}

void TextGrid::SetColCount(int count) {
    Resize(count, rowCount_);
}

void TextGrid::SetRowCount(int count) {
    Resize(colCount_, count);
}

void TextGrid::SetFixedCols(int count) {
    fixedCols_ = std::max(count, 0);
    Touch();
}

void TextGrid::SetFixedRows(int count) {
    fixedRows_ = std::max(count, 0);
    Touch();
}

const std::string& TextGrid::Cells(int col, int row) const {
    // Cells outside the grid read as the shared empty string.
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return kEmpty;
    return cells_[Index(col, row)];
}

void TextGrid::SetCells(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
    std::string& cell = cells_[Index(col, row)];
    if (cell == text) return;
    cell = text;
    Touch();
}

void TextGrid::ClearCells() {
    for (auto& cell : cells_)
        cell.clear();
    Touch();
}

int TextGrid::ColWidths(int col) const {
    // Columns outside the grid report the default width.
    return (col >= 0 && col < colCount_) ? colWidths_[col] : defaultColWidth_;
}

void TextGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= colCount_) return;
    colWidths_[col] = width;
    Touch();
}

int TextGrid::RowHeights(int row) const {
    return (row >= 0 && row < rowCount_) ? rowHeights_[row] : defaultRowHeight_;
}

void TextGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= rowCount_) return;
    rowHeights_[row] = height;
    Touch();
}

void TextGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = width;
    // Overwrites every column's own width, not only the widths of new columns.
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    Touch();
}

void TextGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    Touch();
}

void TextGrid::SetCol(int col) {
    MoveTo(col, row_);
}

void TextGrid::SetRow(int row) {
    MoveTo(col_, row);
}

void TextGrid::MoveTo(int col, int row) {
    // Out-of-range targets are ignored without raising OnSelectCell.
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
    bool allow = true;
    // A handler sets allow to false to keep the current cell and the selection unchanged.
    RaiseWith(OnSelectCell, col, row, allow);
    if (!allow) return;
    col_ = col;
    row_ = row;
    selection_ = {col, row, col, row};
    Touch();
}

void TextGrid::SetSelection(const GridRect& rect) {
    // Normalised so Left<=Right and Top<=Bottom: {3,4,1,2} becomes {1,2,3,4}, and the current cell
    // becomes (1,2).
    selection_ = {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                  std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
    col_ = selection_.Left;
    row_ = selection_.Top;
    Clamp();
    Touch();
}

void TextGrid::SetOptions(const GridOptions& options) {
    if (options == options_) return;
    options_ = options;
    Touch();
}

void TextGrid::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Touch();
}

void TextGrid::UserMouseDown(int col, int row, const MouseEvent& mouse) {
    MouseEvent atCell = mouse;
    atCell.Col = col;
    atCell.Row = row;
    RaiseWith(OnMouseDown, atCell);
    // A title cell is pressed (a handler may act on it) but never becomes current.
    if (col >= fixedCols_ && row >= fixedRows_) MoveTo(col, row);
}

void TextGrid::UserSelectRange(const GridRect& rect) {
    UserMouseDown(rect.Left, rect.Top);
    // The range applies only if the press made (L,T) current, meaning it was neither vetoed nor a
    // title cell, and range selection is on.
    if (col_ == rect.Left && row_ == rect.Top && options_.RangeSelect) {
        SetSelection(rect);
        // Restores the press point as the current cell after SetSelection moved it to the
        // top-left: range 3 4 1 2 selects {1,2,3,4} with current cell (3,4).
        col_ = rect.Left;
        row_ = rect.Top;
    }
}

void TextGrid::UserDragTo(int col, int row) {
    if (!options_.RangeSelect || col < fixedCols_ || row < fixedRows_ || col >= colCount_ ||
        row >= rowCount_)
        return;
    // The rectangle spans from the current cell, which serves as the drag's anchor, to (col,row).
    selection_ = {std::min(col, col_), std::min(row, row_), std::max(col, col_),
                  std::max(row, row_)};
    Touch();
}

void TextGrid::UserEditCell(int col, int row, const std::string& text) {
    // Moves first; if the move was refused, the second test returns without editing.
    if (col != col_ || row != row_) MoveTo(col, row);
    if (col != col_ || row != row_) return;
    SetCells(col, row, text);
    // Raised even when SetCells found the text unchanged.
    RaiseWith(OnSetEditText, col, row, text);
}

std::string TextGrid::ScriptText() const {
    std::string text;
    for (int r = 0; r < rowCount_; ++r) {
        // Rows are separated by LF, columns by TAB.
        if (r > 0) text += '\n';
        for (int c = 0; c < colCount_; ++c) {
            if (c > 0) text += '\t';
            text += Cells(c, r);
        }
    }
    return text;
}

} // namespace kelvara::forms
