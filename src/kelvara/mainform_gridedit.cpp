// Editing of the worksheet, the elastic-constant grid and the twin fraction grid:
// a mouse press and drag selects a rectangle, Ctrl+C / Ctrl+X / Ctrl+V / Delete
// copy, cut, paste and blank it through the clipboard, Enter moves down, and a
// text typed after "=" and confirmed with Ctrl+Enter fills or computes the
// selection. The worksheet's popup menu copies, cuts and pastes too.
#include "kelvara/mainform.hpp"

#include "forms/grid_clipboard.hpp"
#include "forms/grid_formula.hpp"

namespace kelvara::mainform {

namespace {

// The grid's switches for typing (on after a key, off after a mouse press, so
// that a press and drag selects cells without opening the cell editor).
void SetGridEditing(TextGrid& grid, bool editing) {
    forms::GridOptions options = grid.Options();
    options.Editing = editing;
    options.RangeSelect = true;
    options.ColSizing = true;
    options.Tabs = true;
    grid.SetOptions(options);
}

// A title column that numbers the rows (the worksheet, the twin fractions) goes on
// numbering the rows that a paste added.
void NumberAddedRows(TextGrid& grid, int oldRowCount) {
    const int last = oldRowCount - 1;
    if (last < 1 || grid.Cells(0, last) != std::to_string(last)) return;
    for (int r = oldRowCount; r < grid.RowCount(); ++r)
        grid.SetCells(0, r, std::to_string(r));
}

} // namespace

void TMainForm::BindGridEditingEvents() {
    StrainGrid.OnKeyDown = [this](forms::KeyStroke& key) { StrainGridKeyDown(key); };
    StrainGrid.OnKeyPress = [this](char& key) { StrainGridKeyPress(key); };
    StrainGrid.OnMouseDown = [this](const forms::MouseEvent& m) { StrainGridMouseDown(m); };
    StrainGrid.OnSelectCell = [this](int c, int r, bool& can) { StrainGridSelectCell(c, r, can); };
    RotationGrid.OnKeyDown = [this](forms::KeyStroke& key) { RotationGridKeyDown(key); };
    RotationGrid.OnKeyPress = [this](char& key) { RotationGridKeyPress(key); };
    RotationGrid.OnMouseDown = [this](const forms::MouseEvent& m) { RotationGridMouseDown(m); };
    RotationGrid.OnSelectCell = [this](int c, int r, bool& can) {
        RotationGridSelectCell(c, r, can);
    };
    TwinFractionGrid.OnKeyDown = [this](forms::KeyStroke& key) { TwinFractionGridKeyDown(key); };
    TwinFractionGrid.OnKeyPress = [this](char& key) { TwinFractionGridKeyPress(key); };
    TwinFractionGrid.OnMouseDown = [this](const forms::MouseEvent& m) {
        TwinFractionGridMouseDown(m);
    };
    TwinFractionGrid.OnSelectCell = [this](int c, int r, bool& can) {
        TwinFractionGridSelectCell(c, r, can);
    };
    Copy1.OnClick = [this] { Copy1Click(); };
    Cut1.OnClick = [this] { Cut1Click(); };
    Paste1.OnClick = [this] { Paste1Click(); };
}

// ---- The handlers of each grid forward to the shared ones --------------------------

void TMainForm::StrainGridKeyDown(forms::KeyStroke& key) {
    StringGridKeyDown(StrainGrid, key);
}
void TMainForm::StrainGridKeyPress(char& key) {
    StringGridKeyPress(StrainGrid, key);
}
void TMainForm::StrainGridMouseDown(const forms::MouseEvent&) {
    SetGridEditing(StrainGrid, false);
}
void TMainForm::StrainGridSelectCell(int col, int row, bool&) {
    StringGridSelectCell(StrainGrid, col, row);
}
void TMainForm::RotationGridKeyDown(forms::KeyStroke& key) {
    StringGridKeyDown(RotationGrid, key);
}
void TMainForm::RotationGridKeyPress(char& key) {
    StringGridKeyPress(RotationGrid, key);
}
void TMainForm::RotationGridMouseDown(const forms::MouseEvent&) {
    SetGridEditing(RotationGrid, false);
}
void TMainForm::RotationGridSelectCell(int col, int row, bool&) {
    StringGridSelectCell(RotationGrid, col, row);
}
void TMainForm::TwinFractionGridKeyDown(forms::KeyStroke& key) {
    StringGridKeyDown(TwinFractionGrid, key);
}
void TMainForm::TwinFractionGridKeyPress(char& key) {
    StringGridKeyPress(TwinFractionGrid, key);
}
void TMainForm::TwinFractionGridMouseDown(const forms::MouseEvent&) {
    SetGridEditing(TwinFractionGrid, false);
}
void TMainForm::TwinFractionGridSelectCell(int col, int row, bool&) {
    StringGridSelectCell(TwinFractionGrid, col, row);
}

// ---- Shared handlers ---------------------------------------------------------------

void TMainForm::StringGridSelectCell(TextGrid& grid, int col, int row) {
    LastCellText = grid.Cells(col, row);
}

void TMainForm::StringGridKeyPress(TextGrid& grid, char& key) {
    if (key != '\r') return;
    if (grid.Row() < grid.RowCount() - 1) grid.SetRow(grid.Row() + 1);
}

void TMainForm::StringGridKeyDown(TextGrid& grid, forms::KeyStroke& key) {
    SetGridEditing(grid, true);
    const forms::GridRect s = grid.Selection();
    bool handled = true;
    if (key.Ctrl && key.key == forms::Key::Enter) {
        StringGridFormula(grid, s);
    } else if (key.Ctrl && key.key == forms::Key::C) {
        StringGridCopyToClipBoard(grid, s.Left, s.Bottom, s.Top, s.Right);
    } else if (key.Ctrl && key.key == forms::Key::X) {
        StringGridCopyToClipBoard(grid, s.Left, s.Bottom, s.Top, s.Right);
        forms::BlankGridCells(grid, s);
    } else if (key.Ctrl && key.key == forms::Key::V) {
        StringGridPasteFromClipBoard(grid);
    } else if (key.key == forms::Key::Delete) {
        forms::BlankGridCells(grid, s);
    } else {
        handled = false;
    }
    if (handled) key.key = forms::Key::None;
}

void TMainForm::StringGridCopyToClipBoard(TextGrid& grid, int Left, int Bottom, int Top,
                                          int Right) {
    Ui().SetClipboardText(forms::GridBlockText(grid, {Left, Top, Right, Bottom}));
}

void TMainForm::StringGridPasteFromClipBoard(TextGrid& grid) {
    const int rowCount = grid.RowCount();
    const forms::PasteResult r = forms::PasteGridText(grid, Ui().ClipboardText());
    if (!r.Message.empty()) Ui().Inform(r.Message);
    NumberAddedRows(grid, rowCount);
}

void TMainForm::StringGridFormula(TextGrid& grid, const forms::GridRect& selection) {
    const std::string text = grid.Cells(grid.Col(), grid.Row());
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return;
    const forms::GridFormula formula = forms::ParseGridFormula(text.substr(equals + 1));
    // The cell keeps the text it had before the formula was typed; the formula
    // itself is kept nowhere.
    grid.SetCells(grid.Col(), grid.Row(), LastCellText);
    if (grid.Row() + 1 < grid.RowCount())
        grid.SetRow(grid.Row() + 1);
    else if (grid.Row() - 1 >= grid.FixedRows())
        grid.SetRow(grid.Row() - 1);
    const std::string message = forms::ApplyGridFormula(grid, selection, formula);
    if (!message.empty()) Ui().Inform(message);
}

void TMainForm::Copy1Click() {
    const forms::GridRect s = StrainGrid.Selection();
    StringGridCopyToClipBoard(StrainGrid, s.Left, s.Bottom, s.Top, s.Right);
}

void TMainForm::Cut1Click() {
    Copy1Click();
    forms::BlankGridCells(StrainGrid, StrainGrid.Selection());
}

void TMainForm::Paste1Click() {
    StringGridPasteFromClipBoard(StrainGrid);
}

} // namespace kelvara::mainform
