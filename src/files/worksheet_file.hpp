// The measurement worksheet as a plain table of texts, and its file (.tsd):
//   line 1   the eight fix/free flags (sig_xx, sig_yy, sig_zz, sig_yz, sig_xz, sig_xy,
//            d0, subtract eps0), each "1 " or "0 "
//   line 2   the title row 0 of the grid, then one line per grid row; every cell is
//            followed by a TAB, an empty cell is written as one blank
//   last     one extra line of blanks and TABs (the row just past the grid)
//   then     what the numbers were computed with, one "# key: value" line each (phase,
//            its constants and cell, model, ODF, fixed components, ...); files written
//            before these lines existed end with the blank line
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "stress/fix_free_flags.hpp"

namespace kelvara::files {

// Cells addressed (column, row), both from 0; row 0 holds the titles. The member
// names follow the window's text grid so that the same column helpers serve both.
class WorksheetTable {
public:
    WorksheetTable() = default;
    WorksheetTable(int colCount, int rowCount) { Resize(colCount, rowCount); }
    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Resizing keeps the texts of the cells that remain; new cells are empty.
    void SetColCount(int count) { Resize(count, rowCount_); }
    void SetRowCount(int count) { Resize(colCount_, count); }
    // A cell outside the table holds the empty text; writing there does nothing.
    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

private:
    void Resize(int colCount, int rowCount);
    std::vector<std::string> cells_; // row-major
    int colCount_ = 0, rowCount_ = 0;
};

// Copies size and every cell between two grids of the same interface.
template <class From, class To> void CopyWorksheetCells(const From& from, To& to) {
    to.SetColCount(from.ColCount());
    to.SetRowCount(from.RowCount());
    for (int r = 0; r < from.RowCount(); ++r)
        for (int c = 0; c < from.ColCount(); ++c)
            to.SetCells(c, r, from.Cells(c, r));
}

// What the worksheet's results were computed with, as (key, value) texts in order.
// A value holds no line break.
using WorksheetProvenance = std::vector<std::pair<std::string, std::string>>;

// Writes the worksheet and its provenance. Empty cells are first set to one blank in
// the table itself. The file is written beside the target and renamed over it, so a
// failed write leaves an existing file untouched. False with the reason in `error`.
bool SaveWorksheetFile(const std::filesystem::path& path, const stress::FixFreeFlags& flags,
                       WorksheetTable& table, std::string& error,
                       const WorksheetProvenance& provenance = {});

enum class WorksheetLoadStatus {
    Loaded,        // flags, layout and rows read
    HeaderMissing, // line 2 names neither F11 nor S1; only the flags were read
    ReadError      // the file could not be read or is too long; nothing was read
};

// Data rows a worksheet file may have; a longer file is refused (ReadError) before
// any memory is reserved for it.
constexpr std::size_t MaxWorksheetRows = 100000;

struct WorksheetLoadResult {
    WorksheetLoadStatus status = WorksheetLoadStatus::ReadError;
    stress::FixFreeFlags flags;     // from line 1; for Loaded only the window applies them
    bool useFij = false;            // the header names F11: Fij layout of 34 columns, else 28
    std::string message;            // "Header line is missing." or why the file could not be read
    WorksheetProvenance provenance; // empty for a file written before it was recorded
};

// Reads a worksheet file into the table, replacing all it held. The table takes the
// layout's column count and the file's lines from row 0 on (cell j from TAB-separated
// field j, an empty field giving an empty cell); it keeps its row count when the file
// is shorter, its rows past the file then holding their row number in column 0 and
// one blank in every other cell, and grows when the file has more lines than it has
// rows. A last line of only blanks and TABs (the one Save adds) is not a row; any
// other last line is; the provenance lines at the end are not rows either. On
// HeaderMissing and ReadError the table is unchanged.
WorksheetLoadResult LoadWorksheetFile(const std::filesystem::path& path, WorksheetTable& table);

} // namespace kelvara::files
