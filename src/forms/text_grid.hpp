// A grid of texts with fixed title rows and columns (row 0 and column 0 by
// default), a current cell and a rectangular selection that contains it.
#pragma once

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace kelvara::forms {

// Column and row bounds of a selection, inclusive.
struct GridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const GridRect&) const = default;
};

// Switches of the grid's behaviour that handlers turn on and off.
struct GridOptions {
    bool Editing = true;     // typing edits the current cell
    bool RangeSelect = true; // dragging selects a rectangle
    bool ColSizing = true;   // columns can be resized with the mouse
    bool Tabs = true;        // Tab moves to the next cell
    bool operator==(const GridOptions&) const = default;
};

class TextGrid : public Control {
public:
    TextGrid(Form& owner, std::string name, int colCount = 5, int rowCount = 5);
    TextGrid(Control& parent, std::string name, int colCount = 5, int rowCount = 5);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Resizing keeps the texts of the cells that remain; new cells are empty.
    // The current cell and the selection are moved inside the grid.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // Text of cell (col, row); a cell outside the grid holds the empty text.
    const std::string& Cells(int col, int row) const;
    // Writing a cell outside the grid does nothing.
    void SetCells(int col, int row, const std::string& text);
    // Empties every cell.
    void ClearCells();

    // Column widths and row heights in pixels.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Applies to every column / row.
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);

    // Current cell.
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moving the current cell, from code or by the user, is a cell selection:
    // OnSelectCell is raised first and may refuse the move; the selection then
    // shrinks to the new current cell.
    void SetCol(int col);
    void SetRow(int row);
    void MoveTo(int col, int row);
    const GridRect& Selection() const { return selection_; }
    // From code: no event; the current cell becomes (Left, Top).
    void SetSelection(const GridRect& rect);

    const GridOptions& Options() const { return options_; }
    void SetOptions(const GridOptions& options);
    // A grid whose cells the user cannot type into (it only displays texts).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // (col, row, allow): raised before the current cell moves to (col, row).
    std::function<void(int, int, bool&)> OnSelectCell;
    // A mouse button pressed on the grid.
    MouseEventHandler OnMouseDown;
    // (col, row, text): the user typed into a cell.
    std::function<void(int, int, const std::string&)> OnSetEditText;

    // The user presses a mouse button on cell (col, row): OnMouseDown with the cell
    // in the event's Col and Row, then the cell selection (also when the cell is
    // current already); a title cell raises the event but is not selected.
    void UserMouseDown(int col, int row, const MouseEvent& mouse = {});
    // The user drags from (left, top) to (right, bottom): OnMouseDown and the
    // cell selection of (left, top), then the selection spans the rectangle
    // with the current cell at (left, top).
    void UserSelectRange(const GridRect& rect);
    // The user drags the mouse, button held, over cell (col, row) after a press:
    // the selection spans the current cell and (col, row); no event.
    void UserDragTo(int col, int row);
    // The user types `text` into cell (col, row): the cell is selected if it is
    // not current, its text replaced, then OnSetEditText.
    void UserEditCell(int col, int row, const std::string& text);

    // Every row, cells separated by TAB, rows by '\n'.
    std::string ScriptText() const override;

private:
    void Resize(int colCount, int rowCount);
    void Clamp();
    int Index(int col, int row) const { return row * colCount_ + col; }

    int colCount_ = 0;
    int rowCount_ = 0;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    std::vector<std::string> cells_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int col_ = 1;
    int row_ = 1;
    GridRect selection_{1, 1, 1, 1};
    GridOptions options_;
    bool readOnly_ = false;
};

} // namespace kelvara::forms
