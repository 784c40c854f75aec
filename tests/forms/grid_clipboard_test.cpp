#include "forms/grid_clipboard.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/batch_ui_services.hpp"
#include "forms/form.hpp"

using namespace kelvara::forms;

namespace {

class GridForm : public Form {
public:
    explicit GridForm(UiServices& ui, int cols = 10, int rows = 12) : Form(ui) {
        Grid.SetColCount(cols);
        Grid.SetRowCount(rows);
    }
    TextGrid Grid{*this, "Grid", 10, 12};
};

class GridClipboard : public ::testing::Test {
protected:
    std::ostringstream out_;
    BatchUiServices ui_{out_};
};

// A source block with every kind of cell a worksheet holds: numbers, texts with
// blanks, empty cells (never written, or left empty by a spreadsheet) and cells
// holding one blank (left by Cut and Delete), also at the ends of rows.
void FillSource(TextGrid& grid) {
    const char* texts[] = {"1.1702", "", " ", "2 1 1", "-17.5", "", "x y", " ", "1E-5"};
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            grid.SetCells(c, r, texts[(r * 4 + c) % 9]);
}

} // namespace

// Copy then paste elsewhere reproduces every rectangle: rows, columns, blocks,
// single cells, with empty and blank cells anywhere in them.
TEST_F(GridClipboard, CopyThenPasteReproducesEveryRectangle) {
    const GridRect shapes[] = {{1, 1, 1, 1}, {1, 1, 4, 1}, {2, 1, 2, 5},
                               {1, 1, 4, 5}, {2, 2, 3, 4}, {3, 3, 4, 3}};
    for (const GridRect& s : shapes) {
        SCOPED_TRACE(std::to_string(s.Left) + "," + std::to_string(s.Top) + " - " +
                     std::to_string(s.Right) + "," + std::to_string(s.Bottom));
        GridForm form(ui_);
        FillSource(form.Grid);
        const std::string text = GridBlockText(form.Grid, s);
        form.Grid.MoveTo(5, 6);
        const PasteResult r = PasteGridText(form.Grid, text);
        ASSERT_TRUE(r.Pasted) << r.Message;
        EXPECT_EQ(form.Grid.ColCount(), 10);
        EXPECT_EQ(form.Grid.RowCount(), 12);
        for (int r2 = s.Top; r2 <= s.Bottom; ++r2)
            for (int c = s.Left; c <= s.Right; ++c)
                EXPECT_EQ(form.Grid.Cells(5 + c - s.Left, 6 + r2 - s.Top), form.Grid.Cells(c, r2))
                    << "cell " << c << "," << r2;
        EXPECT_EQ(GridBlockText(form.Grid, {5, 6, 5 + s.Right - s.Left, 6 + s.Bottom - s.Top}),
                  text);
    }
}

// The clipboard text itself: a TAB between cells, a line break after every row;
// an empty cell is nothing between two TABs.
TEST_F(GridClipboard, BlockTextKeepsEmptyAndBlankCells) {
    GridForm form(ui_);
    form.Grid.SetCells(1, 1, "a");
    form.Grid.SetCells(3, 1, "c");
    form.Grid.SetCells(2, 2, " ");
    EXPECT_EQ(GridBlockText(form.Grid, {1, 1, 3, 2}), "a\t\tc\n\t \t\n");
}

// Texts from other programs: CR LF, a lone CR and a missing final line break read
// as the same two rows; a row with fewer fields leaves the cells after it alone.
TEST_F(GridClipboard, PastesTextsOfOtherPrograms) {
    const char* texts[] = {"1\t\t3\n4\t5\n", "1\t\t3\r\n4\t5\r\n", "1\t\t3\r4\t5\r",
                           "1\t\t3\n4\t5"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        GridForm form(ui_);
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 3; ++r)
                form.Grid.SetCells(c, r, "old");
        form.Grid.MoveTo(1, 1);
        const PasteResult r = PasteGridText(form.Grid, text);
        ASSERT_TRUE(r.Pasted);
        EXPECT_EQ(r.Lines, 2);
        EXPECT_EQ(r.Fields, 3);
        EXPECT_EQ(GridBlockText(form.Grid, {1, 1, 4, 3}),
                  "1\t\t3\told\n4\t5\told\told\nold\told\told\told\n");
    }
}

// 5 lines of 40 fields at column 1, row 398 of the 34 x 400 worksheet: columns
// 1 + 40 >= 34 gives 1 + 40 + 1 = 42 columns, rows 400 < 5 + 398 gives 404 rows.
TEST_F(GridClipboard, PasteEnlargesTheWorksheet) {
    GridForm form(ui_, 34, 400);
    std::string text;
    for (int k = 0; k < 5; ++k) {
        for (int i = 0; i < 40; ++i) {
            if (i > 0) text += '\t';
            text += std::to_string(k * 100 + i);
        }
        text += '\n';
    }
    form.Grid.MoveTo(1, 398);
    ASSERT_TRUE(PasteGridText(form.Grid, text).Pasted);
    EXPECT_EQ(form.Grid.ColCount(), 42);
    EXPECT_EQ(form.Grid.RowCount(), 404);
    EXPECT_EQ(form.Grid.Cells(1, 398), "0");
    EXPECT_EQ(form.Grid.Cells(40, 402), "439");
    EXPECT_EQ(form.Grid.Cells(41, 402), "");
    EXPECT_EQ(form.Grid.Cells(1, 403), "");
}

// An empty clipboard changes nothing; a million lines give a message and change
// nothing either, however far the grid would have to grow.
TEST_F(GridClipboard, RefusesEmptyAndHugeTexts) {
    std::string lines;
    for (int k = 0; k < 1000000; ++k)
        lines += "1\n";
    const std::string million = lines;
    const std::string wide(2000000, '\t');
    for (const std::string* text : {&million, &wide}) {
        GridForm form(ui_, 34, 400);
        form.Grid.SetCells(1, 1, "keep");
        const PasteResult r = PasteGridText(form.Grid, *text);
        EXPECT_FALSE(r.Pasted);
        EXPECT_NE(r.Message.find("Nothing was pasted"), std::string::npos) << r.Message;
        EXPECT_EQ(form.Grid.ColCount(), 34);
        EXPECT_EQ(form.Grid.RowCount(), 400);
        EXPECT_EQ(form.Grid.Cells(1, 1), "keep");
    }
    GridForm form(ui_);
    form.Grid.SetCells(1, 1, "keep");
    const PasteResult r = PasteGridText(form.Grid, "");
    EXPECT_FALSE(r.Pasted);
    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(form.Grid.Cells(1, 1), "keep");
}
