// Blocks of grid cells as clipboard text: one line per row, a TAB between the
// cells of a row, each line ended by a line break - the plain text that
// spreadsheet programs exchange, so blocks of numbers move between the grids and
// a spreadsheet in both directions. Every cell keeps its column: an empty cell is
// an empty field between two TABs, a cell holding a blank is that blank.
#pragma once

#include <string>
#include <string_view>

#include "forms/text_grid.hpp"

namespace kelvara::forms {

// A paste may grow a grid to at most this many cells (columns x rows), so that a
// clipboard of a million lines gives a message and not an exhausted memory. About
// 29000 rows of the worksheet's 34 columns.
inline constexpr long long MaxPastedGridCells = 1000000;

// The text of the cells of `rect` (columns Left..Right, rows Top..Bottom).
std::string GridBlockText(const TextGrid& grid, const GridRect& rect);

// Every cell of `rect` := one blank (what Delete and Cut leave).
void BlankGridCells(TextGrid& grid, const GridRect& rect);

struct PasteResult {
    bool Pasted = false; // false: empty text, or too large (then Message says why)
    int Lines = 0;       // lines of the text
    int Fields = 0;      // fields of its longest line
    std::string Message;
};

// Writes the fields of `text` into the grid from the current cell on: field i of
// line k into cell (Col + i, Row + k); cells beyond a line's last field keep their
// texts. Lines end with LF, CR LF or a lone CR; a final line break starts no
// further line. The grid grows when the block does not fit: to Col + w + 1
// columns when Col + w >= ColCount (w the fields of the longest line), to
// Row + n + 1 rows when Row + n > RowCount (n the lines). A text that would grow
// the grid past MaxPastedGridCells changes nothing.
PasteResult PasteGridText(TextGrid& grid, std::string_view text);

} // namespace kelvara::forms
