// The editing keys, the popup menu and the formula command on the main window's
// grids, driven as a user drives them: a mouse press and drag, typing, keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/window_fixture.hpp"

using namespace kelvara;
using forms::GridRect;
using forms::Key;
using forms::KeyStroke;
using forms::TextGrid;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

class GridEditing : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TMainForm>(ui_, dir_.Path(), std::vector<std::string>{});
    }
    static void Press(TextGrid& grid, Key key, bool ctrl = false) {
        grid.UserKey(KeyStroke{key, ctrl, false, false});
    }

    kelvara::testing::ProgramFolder dir_;
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<TMainForm> form_;
};

} // namespace

// Select B3:C4 of the worksheet, type =A1*2 into the current cell B3, Ctrl+Enter:
// B3 := 2 A1, B4 := 2 A2, C3 := 2 B1, C4 := 2 B2 (doubling by hand); the current
// cell first gets its old text back and the current row moves down one.
TEST_F(GridEditing, FormulaOverTheSelection) {
    TextGrid& g = form_->StrainGrid;
    g.SetCells(1, 1, "1.25");
    g.SetCells(1, 2, "-3");
    g.SetCells(2, 1, "0.5");
    g.SetCells(2, 2, "7");
    g.SetCells(2, 3, "old B3");
    g.UserSelectRange({2, 3, 3, 4});
    EXPECT_EQ(form_->LastCellText, "old B3");
    Press(g, Key::C); // any key turns typing on again after the mouse
    EXPECT_TRUE(g.Options().Editing);
    g.UserEditCell(2, 3, "=A1*2");
    Press(g, Key::Enter, true);
    EXPECT_EQ(g.Cells(2, 3), "2.500000");
    EXPECT_EQ(g.Cells(2, 4), "-6.000000");
    EXPECT_EQ(g.Cells(3, 3), "1.000000");
    EXPECT_EQ(g.Cells(3, 4), "14.000000");
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(out_.str(), "");

    // Three references compute nothing: the cell shows its old text, a message says why.
    g.UserMouseDown(5, 1);
    g.UserEditCell(5, 1, "=A1+B2+C3");
    Press(g, Key::Enter, true);
    EXPECT_EQ(g.Cells(5, 1), " ");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_NE(out_.str().find("was not computed"), std::string::npos) << out_.str();

    // On the last row the current cell moves up instead.
    g.UserMouseDown(5, 399);
    g.UserEditCell(5, 399, "=7");
    Press(g, Key::Enter, true);
    EXPECT_EQ(g.Cells(5, 399), "7");
    EXPECT_EQ(g.Row(), 398);
}

// Enter moves down one row, not past the last; a mouse press turns typing off so
// that a drag selects, the next key turns it on.
TEST_F(GridEditing, EnterMovesDownAndTheMouseSelects) {
    for (TextGrid* g : {&form_->StrainGrid, &form_->RotationGrid, &form_->TwinFractionGrid}) {
        SCOPED_TRACE(g->Name());
        g->UserMouseDown(1, 1);
        EXPECT_FALSE(g->Options().Editing);
        Press(*g, Key::Enter);
        EXPECT_TRUE(g->Options().Editing);
        EXPECT_EQ(g->Row(), 2);
        g->UserMouseDown(2, g->RowCount() - 1);
        Press(*g, Key::Enter);
        EXPECT_EQ(g->Row(), g->RowCount() - 1);
        EXPECT_EQ(g->Col(), 2);
        EXPECT_EQ(form_->LastCellText, g->Cells(2, g->RowCount() - 1));
    }
}

// Ctrl+X then Ctrl+V at another place moves a block, the cut cells hold a blank;
// Delete blanks a rectangle; Ctrl+C leaves the cells alone. The same through the
// worksheet's popup menu.
TEST_F(GridEditing, CutPasteDeleteByKeysAndMenu) {
    TextGrid& g = form_->TwinFractionGrid;
    g.UserSelectRange({1, 1, 2, 2});
    Press(g, Key::X, true);
    EXPECT_EQ(ui_.ClipboardText(), "0 0, 0 0 2\t-1 0 2, 1 0 1\n0 0, 0 0 2\t1 0 1, 1 0 -2\n");
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(g.Cells(c, r), " ");
    g.UserMouseDown(4, 5);
    Press(g, Key::V, true);
    EXPECT_EQ(g.Cells(4, 5), "0 0, 0 0 2");
    EXPECT_EQ(g.Cells(5, 6), "1 0 1, 1 0 -2");
    EXPECT_EQ(g.ColCount(), 7);
    g.UserSelectRange({4, 5, 5, 5});
    Press(g, Key::Delete);
    EXPECT_EQ(g.Cells(4, 5), " ");
    EXPECT_EQ(g.Cells(5, 5), " ");
    EXPECT_EQ(g.Cells(4, 6), "0 0, 0 0 2");

    TextGrid& w = form_->StrainGrid;
    w.SetCells(3, 1, "45");
    w.SetCells(4, 1, "");
    w.SetCells(5, 1, "1.1702");
    w.UserSelectRange({3, 1, 5, 1});
    form_->Copy1.UserClick();
    EXPECT_EQ(ui_.ClipboardText(), "45\t\t1.1702\n");
    EXPECT_EQ(w.Cells(3, 1), "45");
    w.UserMouseDown(3, 2);
    form_->Paste1.UserClick();
    EXPECT_EQ(w.Cells(3, 2), "45");
    EXPECT_EQ(w.Cells(4, 2), "");
    EXPECT_EQ(w.Cells(5, 2), "1.1702");
    w.UserSelectRange({3, 2, 5, 2});
    form_->Cut1.UserClick();
    EXPECT_EQ(w.Cells(5, 2), " ");
}

// Pasting 5 lines of 40 fields at column 1, row 398 of the worksheet makes it 42
// columns by 404 rows; the added rows are numbered like the others.
TEST_F(GridEditing, PasteGrowsTheWorksheet) {
    TextGrid& w = form_->StrainGrid;
    std::string line = "1";
    for (int i = 2; i <= 40; ++i) {
        line += '\t';
        line += std::to_string(i);
    }
    ui_.SetClipboardText(line + "\n" + line + "\n" + line + "\n" + line + "\n" + line + "\n");
    w.UserMouseDown(1, 398);
    Press(w, Key::V, true);
    EXPECT_EQ(w.ColCount(), 42);
    EXPECT_EQ(w.RowCount(), 404);
    EXPECT_EQ(w.Cells(40, 402), "40");
    EXPECT_EQ(w.Cells(0, 400), "400");
    EXPECT_EQ(w.Cells(0, 403), "403");
    EXPECT_EQ(out_.str(), "");
}
