#include "files/worksheet_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/io_ops.hpp"
#include "files/worksheet_columns.hpp"
#include "support/temp_folder.hpp"
#include "support/write_faults.hpp"

using namespace kelvara::files;
namespace fs = std::filesystem;
using kelvara::testing::ReadFile;
using kelvara::testing::WriteFile;

namespace {

class WorksheetFileTest : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return dir_ / name; }

    kelvara::testing::TempFolder folder_{"kelvara_worksheet"};
    const fs::path dir_ = folder_.Path();
};

// A worksheet as the window holds it: titles of the layout, row numbers, a few data
// rows with texts of every kind, the rest of the rows untouched (empty here).
WorksheetTable SampleSheet(bool useFij) {
    WorksheetTable t(useFij ? FijColCount : DecColCount, 400);
    NameStrainGridCols(t, useFij);
    for (int r = 1; r < 400; ++r)
        t.SetCells(0, r, std::to_string(r));
    const char* texts[] = {
        "1", "2 1 1 3 1 1 2 tex.odf", "45", "-17.5", "1.170215", "1E-5", "  padded  ", "½S2", "x y",
        " "};
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c < t.ColCount(); ++c)
            if ((r + c) % 7 != 0) t.SetCells(c, r, texts[(r * 3 + c) % 10]);
    t.SetCells(5, 399, "last row");
    return t;
}

void ExpectSameCells(const WorksheetTable& a, const WorksheetTable& b) {
    ASSERT_EQ(a.ColCount(), b.ColCount());
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (int r = 0; r < a.RowCount(); ++r)
        for (int c = 0; c < a.ColCount(); ++c)
            ASSERT_EQ(a.Cells(c, r), b.Cells(c, r)) << "cell " << c << ", " << r;
}

} // namespace

// Save then Load reproduces every cell, title, flag, the layout and the provenance
// (which adds no row); empty cells come back as one blank, as Save leaves them in the
// grid too.
TEST_F(WorksheetFileTest, SaveThenLoadReproducesEveryCell) {
    const WorksheetProvenance provenance{{"phase", "Cu"},
                                         {"single-crystal constants [GPa]", "168.4 121.4 75.4"},
                                         {"ODF", "C:\\odf files\\rolled: 50 %.txt"}};
    for (bool useFij : {true, false}) {
        SCOPED_TRACE(useFij ? "Fij" : "DEC");
        WorksheetTable saved = SampleSheet(useFij);
        kelvara::stress::FixFreeFlags flags;
        flags.sig_xx = flags.sig_zz = flags.sig_yz = flags.d0 = true;
        flags.eps0 = useFij;
        std::string error;
        ASSERT_TRUE(SaveWorksheetFile(Path("w.tsd"), flags, saved, error,
                                      useFij ? provenance : WorksheetProvenance{}))
            << error;
        EXPECT_EQ(saved.Cells(0, 0), " ");    // the untitled corner
        EXPECT_EQ(saved.Cells(20, 300), " "); // never written

        WorksheetTable loaded(useFij ? DecColCount : FijColCount, 400); // the other layout
        loaded.SetCells(3, 2, "old");
        const WorksheetLoadResult r = LoadWorksheetFile(Path("w.tsd"), loaded);
        ASSERT_EQ(r.status, WorksheetLoadStatus::Loaded) << r.message;
        EXPECT_EQ(r.flags, flags);
        EXPECT_EQ(r.useFij, useFij);
        EXPECT_EQ(r.provenance, useFij ? provenance : WorksheetProvenance{});
        ExpectSameCells(loaded, saved);
    }
}

// The file layout itself: flags "1 "/"0 ", every cell followed by a TAB, and one
// extra line of blanks past the last grid row.
TEST_F(WorksheetFileTest, WritesFlagsCellsAndTrailingBlankLine) {
    WorksheetTable t(3, 2);
    t.SetCells(1, 0, "#");
    t.SetCells(2, 0, "S1");
    t.SetCells(1, 1, "7");
    std::string error;
    ASSERT_TRUE(SaveWorksheetFile(
        Path("small.tsd"), {false, true, false, false, false, false, false, true}, t, error));
    EXPECT_EQ(ReadFile(Path("small.tsd")), "0 1 0 0 0 0 0 1 \n"
                                           " \t#\tS1\t\n"
                                           " \t7\t \t\n"
                                           " \t \t \t\n");
}

// Only a last line of blanks and TABs (the one Save adds) is dropped; the last data row
// of a file written by another program, with or without CR LF line ends, stays.
TEST_F(WorksheetFileTest, DropsOnlyBlankLastLine) {
    struct Case {
        const char* name;
        const char* text;
        int rowsRead;
    } cases[] = {
        {"saved by Kelvara", "0 0 0 0 0 0 0 0 \n1\t#\tS1\t\n1\t5\t6\t\n \t \t \t\n", 2},
        {"data row last", "0 0 0 0 0 0 0 0\n1\t#\tS1\n1\t5\t6\n2\t8\t9", 3},
        {"data row last, CR LF", "0 0 0 0 0 0 0 0\r\n1\t#\tS1\r\n1\t5\t6\r\n2\t8\t9\r\n", 3},
        {"header only", "0 0 0 0 0 0 0 0\n1\t#\tS1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("x.tsd"), c.text);
        WorksheetTable t(28, 5);
        for (int r = 0; r < 5; ++r)
            t.SetCells(1, r, "keep");
        const WorksheetLoadResult res = LoadWorksheetFile(Path("x.tsd"), t);
        ASSERT_EQ(res.status, WorksheetLoadStatus::Loaded);
        EXPECT_FALSE(res.useFij);
        EXPECT_EQ(t.ColCount(), 28);
        EXPECT_EQ(t.RowCount(), 5);
        EXPECT_EQ(t.Cells(2, 0), "S1");
        if (c.rowsRead >= 2) {
            EXPECT_EQ(t.Cells(1, 1), "5");
        }
        if (c.rowsRead >= 3) {
            EXPECT_EQ(t.Cells(2, 2), "9");
        }
        // The file replaces everything: the rows past it are blank rows.
        for (int r = c.rowsRead; r < 5; ++r) {
            EXPECT_EQ(t.Cells(0, r), std::to_string(r));
            EXPECT_EQ(t.Cells(1, r), " ") << "row " << r;
        }
    }
}

// Field j of a line goes to column j: two TABs in a row are an empty cell between
// them, and missing trailing fields leave empty cells. A file longer than the grid
// makes the grid grow instead of losing rows.
TEST_F(WorksheetFileTest, FieldsAndRowsBeyondGrid) {
    WriteFile(Path("x.tsd"), "1 1 1 1 1 1 1 1\n0\t#\tF11\n1\ta\t\tb\n2\tc\n3\td\te\n");
    WorksheetTable t(34, 2);
    const WorksheetLoadResult r = LoadWorksheetFile(Path("x.tsd"), t);
    ASSERT_EQ(r.status, WorksheetLoadStatus::Loaded);
    EXPECT_TRUE(r.useFij);
    EXPECT_EQ(t.ColCount(), 34);
    EXPECT_EQ(t.RowCount(), 4);
    EXPECT_EQ(t.Cells(2, 1), "");
    EXPECT_EQ(t.Cells(3, 1), "b");
    EXPECT_EQ(t.Cells(4, 1), "");
    EXPECT_EQ(t.Cells(2, 2), "");
    EXPECT_EQ(t.Cells(2, 3), "e");
}

// A row saved by a spreadsheet (CR LF, no TAB after the last cell) with an empty psi
// cell: d, d0 and the rest stay in their columns, the psi cell is empty.
TEST_F(WorksheetFileTest, SpreadsheetRowWithEmptyCellKeepsColumns) {
    WriteFile(Path("x.tsd"), "0 0 0 0 0 0 0 0\r\n"
                             "\t#\th k l\tphi\tpsi\td\t+/-\td0\t+/-\tF11\r\n"
                             "1\t1\t2 1 1\t0\t\t1.1702\t\t1.17\t0.0001\t\r\n");
    WorksheetTable t(34, 3);
    ASSERT_EQ(LoadWorksheetFile(Path("x.tsd"), t).status, WorksheetLoadStatus::Loaded);
    const char* row1[] = {"1", "1", "2 1 1", "0", "", "1.1702", "", "1.17", "0.0001", ""};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(t.Cells(c, 1), row1[c]) << "column " << c;
    EXPECT_EQ(t.Cells(GetStringGridColNum(t, "psi"), 0), "psi");
}

// Files that Save wrote have no empty field: every line of the shipped worksheets
// reads into the same cells by the field rule as by the rule of TAB runs that read
// them before (ExtractTabField), so they load exactly as they always did.
TEST(WorksheetFileFields, SavedFilesReadAsByTabRuns) {
    const fs::path dir = fs::path(KELVARA_FIXTURES).parent_path() / "scenarios";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".tsd") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        std::getline(in, line); // the flags
        while (std::getline(in, line)) {
            SCOPED_TRACE(entry.path().filename().string() + ": " + line.substr(0, 40));
            const std::vector<std::string> fields = kelvara::core::SplitTabFields(line);
            for (int c = 0; c < FijColCount; ++c)
                ASSERT_EQ(c < static_cast<int>(fields.size()) ? fields[c] : "",
                          kelvara::core::ExtractTabField(line, c + 1));
        }
    }
    EXPECT_GT(files, 0);
}

// Line 2 naming neither F11 nor S1: the message, the flags of line 1 are read, the
// table is untouched. A missing file leaves everything alone and names the file.
TEST_F(WorksheetFileTest, RejectsMissingHeaderAndMissingFile) {
    WriteFile(Path("bad.tsd"), "1 0 1 0 1 0 1 0\nno titles here\n1\t2\t3\n");
    WorksheetTable t = SampleSheet(true);
    const WorksheetTable before = t;
    WorksheetLoadResult r = LoadWorksheetFile(Path("bad.tsd"), t);
    EXPECT_EQ(r.status, WorksheetLoadStatus::HeaderMissing);
    EXPECT_EQ(r.message, "Header line is missing.");
    kelvara::stress::FixFreeFlags flags; // line 1 in file order: sig_xx, sig_zz, sig_xz, d0
    flags.sig_xx = flags.sig_zz = flags.sig_xz = flags.d0 = true;
    EXPECT_EQ(r.flags, flags);
    ExpectSameCells(t, before);

    r = LoadWorksheetFile(Path("none.tsd"), t);
    EXPECT_EQ(r.status, WorksheetLoadStatus::ReadError);
    EXPECT_NE(r.message.find("none.tsd"), std::string::npos) << r.message;
    ExpectSameCells(t, before);
}

// A million lines would make a million grid rows: refused before the table grows. A
// line of a million characters is one cell like any other.
TEST_F(WorksheetFileTest, HostileSizesAreRefusedOrReadWhole) {
    const std::string head = "0 0 0 0 0 0 0 0\n0\t#\th k l\tphi\tpsi\tS1\n";
    std::string million = head;
    for (int i = 0; i < 1000000; ++i)
        million += "1\t2\n";
    WriteFile(Path("long.tsd"), million);
    WorksheetTable t = SampleSheet(false);
    const WorksheetTable before = t;
    const WorksheetLoadResult r = LoadWorksheetFile(Path("long.tsd"), t);
    EXPECT_EQ(r.status, WorksheetLoadStatus::ReadError);
    EXPECT_NE(r.message.find("more than 100000 rows"), std::string::npos) << r.message;
    ExpectSameCells(t, before);

    const std::string wide(1000000, 'w');
    WriteFile(Path("wide.tsd"), head + "1\t" + wide + "\n");
    ASSERT_EQ(LoadWorksheetFile(Path("wide.tsd"), t).status, WorksheetLoadStatus::Loaded);
    EXPECT_EQ(t.Cells(1, 1), wide);
}

// A save into a read-only folder or onto a full disk reports why and leaves the
// previous file as it was.
TEST(WorksheetFileFaults, FailedSaveKeepsPreviousFile) {
    kelvara::testsupport::ExpectFailedSavesKeepTheOldFile("keep.tsd", [](const fs::path& target) {
        WorksheetTable t = SampleSheet(true);
        std::string error;
        EXPECT_FALSE(SaveWorksheetFile(target, {}, t, error));
        EXPECT_NE(error.find("not saved"), std::string::npos) << error;
        return error;
    });
}

TEST(GetStringGridColNum, FindsFirstTitleContainingTextElseLastColumn) {
    const WorksheetTable fij = [] {
        WorksheetTable t(FijColCount, 3);
        NameStrainGridCols(t, true);
        return t;
    }();
    const WorksheetTable dec = [] {
        WorksheetTable t(DecColCount, 3);
        NameStrainGridCols(t, false);
        return t;
    }();
    struct Case {
        const WorksheetTable* grid;
        const char* title;
        int col;
    } cases[] = {
        {&dec, "eps0", 27}, // no such title: the last column, chisq
        {&dec, "S1", 9},       {&dec, "½S2", 10},   {&dec, "sig_xx", 13}, {&dec, "d_calc", 11},
        {&dec, "+/-", 6},      {&dec, "chisq", 27}, {&fij, "F11", 9},     {&fij, "eps0", 15},
        {&fij, "sig_xy", 29},  {&fij, "d0", 7}, // "d0" is first met in column 7
        {&fij, "d0_calc", 31}, {&fij, "F1", 9},     {&fij, "Sig", 33}, // case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(GetStringGridColNum(*c.grid, c.title), c.col);
    }
}

// Switching the layout off and on keeps columns 1..8 and clears everything from
// column 9 to the end, results included; the column count does not change.
TEST(NameStrainGridCols, KeepsMeasurementColumnsAndClearsTheRest) {
    WorksheetTable t = SampleSheet(true);
    const WorksheetTable before = t;
    NameStrainGridCols(t, false);
    EXPECT_EQ(t.ColCount(), FijColCount);
    EXPECT_EQ(t.Cells(9, 0), "S1");
    EXPECT_EQ(t.Cells(28, 0), "");
    NameStrainGridCols(t, true);
    EXPECT_EQ(t.Cells(9, 0), "F11");
    for (int r = 1; r < t.RowCount(); ++r) {
        for (int c = 0; c <= 8; ++c)
            ASSERT_EQ(t.Cells(c, r), before.Cells(c, r));
        for (int c = 9; c < t.ColCount(); ++c)
            ASSERT_EQ(t.Cells(c, r), "");
    }
    for (int c = 0; c < FijColCount; ++c)
        EXPECT_EQ(t.Cells(c, 0), FijColumnTitles[c]);
}
