#include "files/worksheet_file.hpp"

#include <algorithm>

#include "core/io_ops.hpp"
#include "core/text_lines.hpp"
#include "files/replace_file.hpp"

namespace kelvara::files {

namespace {

const std::string EmptyCell;
// What a cell never written holds.
const std::string BlankCell = " ";
// The start of a provenance line.
const std::string ProvenanceMark = "# ";

bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

const std::string& WorksheetTable::Cells(int col, int row) const {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return EmptyCell;
    return cells_[static_cast<std::size_t>(row) * colCount_ + col];
}

void WorksheetTable::SetCells(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
    cells_[static_cast<std::size_t>(row) * colCount_ + col] = text;
}

void WorksheetTable::Resize(int colCount, int rowCount) {
    colCount = std::max(colCount, 0);
    rowCount = std::max(rowCount, 0);
    std::vector<std::string> cells(static_cast<std::size_t>(colCount) * rowCount);
    for (int r = 0; r < std::min(rowCount, rowCount_); ++r)
        for (int c = 0; c < std::min(colCount, colCount_); ++c)
            cells[static_cast<std::size_t>(r) * colCount + c] =
                std::move(cells_[static_cast<std::size_t>(r) * colCount_ + c]);
    cells_ = std::move(cells);
    colCount_ = colCount;
    rowCount_ = rowCount;
}

bool SaveWorksheetFile(const std::filesystem::path& path, const stress::FixFreeFlags& flags,
                       WorksheetTable& table, std::string& error,
                       const WorksheetProvenance& provenance) {
    std::string text;
    for (bool stress::FixFreeFlags::*flag : stress::FixFreeFileOrder)
        text += flags.*flag ? "1 " : "0 ";
    text += '\n';
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c) {
            if (table.Cells(c, r).empty()) table.SetCells(c, r, " ");
            text += table.Cells(c, r);
            text += '\t';
        }
        text += '\n';
    }
    // The row just past the grid.
    for (int c = 0; c < table.ColCount(); ++c)
        text += " \t";
    text += '\n';
    for (const auto& [key, value] : provenance)
        text += ProvenanceMark + key + ": " + value + '\n';
    std::string reason;
    if (!ReplaceFileContents(path, text, reason)) {
        error = "The worksheet was not saved: " + reason;
        return false;
    }
    return true;
}

WorksheetLoadResult LoadWorksheetFile(const std::filesystem::path& path, WorksheetTable& table) {
    WorksheetLoadResult result;
    std::string contents, reason;
    if (!ReadWholeFile(path, contents, reason)) {
        result.message = path.string() + " " + reason;
        return result;
    }
    // One line more than a worksheet may hold tells that the file is too long.
    std::vector<std::string> lines = core::SplitLines(contents, MaxWorksheetRows + 3);
    if (lines.size() > MaxWorksheetRows + 2) {
        result.message = path.string() + " has more than " + std::to_string(MaxWorksheetRows) +
                         " rows; a worksheet holds at most that many.";
        return result;
    }
    // Missing lines read as empty texts.
    while (lines.size() < 2)
        lines.emplace_back();

    for (int k = 0; k < 8; ++k)
        result.flags.*stress::FixFreeFileOrder[k] = core::ExtractWord(lines[0], k + 1) == "1";
    const std::string& header = lines[1];
    if (header.find("F11") == std::string::npos && header.find("S1") == std::string::npos) {
        result.status = WorksheetLoadStatus::HeaderMissing;
        result.message = "Header line is missing.";
        return result;
    }
    result.status = WorksheetLoadStatus::Loaded;
    result.useFij = header.find("F11") != std::string::npos;

    // The provenance lines end the file; no row of a grid starts with their mark.
    std::size_t end = lines.size();
    while (end > 2 && lines[end - 1].starts_with(ProvenanceMark))
        --end;
    for (std::size_t i = end; i < lines.size(); ++i) {
        const std::string item = lines[i].substr(ProvenanceMark.size());
        const auto colon = item.find(": ");
        if (colon != std::string::npos)
            result.provenance.emplace_back(item.substr(0, colon), item.substr(colon + 2));
    }
    // Grid rows from the header on; Save ends the grid with a line of blanks, which
    // is not a row. A last line with data (a file from another program) is kept.
    if (end > 2 && IsBlankLine(lines[end - 1])) --end;
    const int rows = static_cast<int>(end) - 1;

    // The file replaces the whole worksheet: rows past its end become the blank rows
    // of a fresh one, so that no measurement or result of the worksheet before can join
    // a dataset of this one.
    WorksheetTable loaded(result.useFij ? 34 : 28, std::max(rows, table.RowCount()));
    // Each field stays in its column, an empty one too (a spreadsheet writes an empty
    // cell as nothing between two TABs); the TAB after the last cell of a saved row
    // opens no further column.
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string> fields = core::SplitTabFields(lines[r + 1]);
        for (int c = 0; c < loaded.ColCount(); ++c)
            loaded.SetCells(c, r, c < static_cast<int>(fields.size()) ? fields[c] : EmptyCell);
    }
    for (int r = rows; r < loaded.RowCount(); ++r) {
        loaded.SetCells(0, r, std::to_string(r));
        for (int c = 1; c < loaded.ColCount(); ++c)
            loaded.SetCells(c, r, BlankCell);
    }
    table = std::move(loaded);
    return result;
}

} // namespace kelvara::files
