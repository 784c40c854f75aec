#include "files/stress_factor_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "files/worksheet_columns.hpp"
#include "files/worksheet_file.hpp"
#include "support/temp_folder.hpp"

using namespace kelvara;
using namespace kelvara::files;
namespace fs = std::filesystem;

namespace {

const fs::path Fixture = fs::path(KELVARA_FIXTURES) / "worksheet" / "two_datasets.sff";

// Files this test writes stay until the test program ends (one folder for all).
fs::path TempFile(const std::string& name, const std::string& text) {
    static const kelvara::testing::TempFolder folder("kelvara_sff");
    return folder.Write(name, text);
}

} // namespace

// N1 = 2 datasets of N2 = 3 blocks with N3 = 1 line: dataset 1 fills rows 1..3 with
// words 1..9 of each data line, dataset 2 rows 4..6 with words 10..18; the grid keeps
// 6 + 2 rows. Expected texts are the words of the fixture file.
TEST(LoadFIJFile, FillsRowsOfEachDataset) {
    StressFactorFile f;
    const StressFactorLoadResult r = LoadFIJFile(Fixture, f);
    ASSERT_EQ(r.status, StressFactorLoadStatus::Loaded) << r.message;
    EXPECT_EQ(f.RowCount(), 6);

    WorksheetTable t(FijColCount, 400);
    NameStrainGridCols(t, true);
    FillStressFactorRows(t, f, "2 1 1 3 1 1 1");
    EXPECT_EQ(t.RowCount(), 8);
    struct Row {
        int row;
        const char *label, *hkl, *phi, *psi, *F11, *F12, *eps0;
    } rows[] = {
        {1, "11", "2 1 1 3 1 1 1 texA.odf", "0", "0", "-1.1", "0.03", "1e-4"},
        {2, "11", "2 1 1 3 1 1 1 texA.odf", "90", "20", "-1.4", "0.06", "3e-4"},
        {3, "11", "2 1 1 3 1 1 1 texA.odf", "45", "40", "-1.7", "0.09", "5e-4"},
        {4, "12", "2 1 1 3 1 1 1 texB.odf", "0", "5", "-2.1", "1.03", "2e-4"},
        {5, "12", "2 1 1 3 1 1 1 texB.odf", "90", "25", "-2.4", "1.06", "4e-4"},
        {6, "12", "2 1 1 3 1 1 1 texB.odf", "45", "45", "-2.7", "1.09", "6e-4"},
    };
    for (const Row& e : rows) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(t.Cells(0, e.row), std::to_string(e.row));
        EXPECT_EQ(t.Cells(1, e.row), e.label);
        EXPECT_EQ(t.Cells(2, e.row), e.hkl);
        EXPECT_EQ(t.Cells(3, e.row), e.phi);
        EXPECT_EQ(t.Cells(4, e.row), e.psi);
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "F11"), e.row), e.F11);
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "F12"), e.row), e.F12);
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "eps0"), e.row), e.eps0);
    }
    EXPECT_EQ(t.Cells(GetStringGridColNum(t, "F33"), 5), "5.6");
    EXPECT_EQ(t.Cells(GetStringGridColNum(t, "F23"), 4), "1.01");
    EXPECT_EQ(t.Cells(GetStringGridColNum(t, "F13"), 3), "0.08");

    // The same values as numbers, in worksheet row order.
    EXPECT_EQ(f.data.nstrlvls, 2);
    EXPECT_EQ(f.data.nphi, 3);
    EXPECT_EQ(f.data.npsi, 1);
    ASSERT_EQ(f.data.F11.size(), 6u);
    EXPECT_EQ(f.data.F11[4], -2.4L);
    EXPECT_EQ(f.data.psi[5], 45.0L);
    EXPECT_EQ(f.data.eps0[0], 1e-4L);
}

// A header whose counts are not whole numbers >= 1 (or too large to be a worksheet) is
// refused before anything changes; the warning is the one the window shows first.
TEST(LoadFIJFile, RefusesDamagedHeader) {
    const std::string tail = "Labels 1\nheadings\n0 0 1 1 1 0 0 0 0\n";
    struct Case {
        const char* name;
        std::string text;
        std::string message; // after the file's path
    } cases[] = {
        {"N2 not a number", "ODF a\nN1 1\nN2 x\nN3 1\n" + tail,
         ", line 3: the second word must be N2 (the number of blocks), a whole number from 1 "
         "to 100000, not \"x\"."},
        {"N1 real", "ODF a\nN1 1.5\nN2 1\nN3 1\n" + tail,
         ", line 2: the second word must be N1 (the number of datasets), a whole number from 1 "
         "to 100000, not \"1.5\"."},
        {"N3 missing", "ODF a\nN1 1\nN2 1\n",
         ", line 4: the second word must be N3 (the number of lines per block), a whole number "
         "from 1 to 100000, not \"\"."},
        {"N1 zero", "ODF a\nN1 0\nN2 1\nN3 1\n" + tail,
         ", line 2: the second word must be N1 (the number of datasets), a whole number from 1 "
         "to 100000, not \"0\"."},
        {"N3 negative", "ODF a\nN1 1\nN2 1\nN3 -4\n" + tail,
         ", line 4: the second word must be N3 (the number of lines per block), a whole number "
         "from 1 to 100000, not \"-4\"."},
        {"too many rows", "ODF a\nN1 1000\nN2 1000\nN3 1000\n" + tail,
         ", lines 2 to 4: N1 x N2 x N3 = 1000000000 rows, more than a worksheet holds "
         "(100000)."},
        {"empty file", "",
         ", line 2: the second word must be N1 (the number of datasets), a whole number from 1 "
         "to 100000, not \"\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StressFactorFile f;
        f.N1 = 9; // must stay as it was
        const auto path = TempFile("bad.sff", c.text);
        const StressFactorLoadResult r = LoadFIJFile(path, f);
        EXPECT_EQ(r.status, StressFactorLoadStatus::BadHeader);
        EXPECT_EQ(r.message, path.string() + c.message);
        EXPECT_EQ(f.N1, 9);
    }
}

// Data lines with fewer words than the datasets need leave empty cells.
TEST(LoadFIJFile, ShortDataLinesGiveEmptyCells) {
    StressFactorFile f;
    const auto p = TempFile("short.sff", "ODF a b\nN1 2\nN2 2\nN3 1\nL 1 2\nh\n"
                                         "10 20 1 2 3 4 5 6 7 11 21 1\n12\n");
    ASSERT_EQ(LoadFIJFile(p, f).status, StressFactorLoadStatus::Loaded);
    WorksheetTable t(FijColCount, 10);
    FillStressFactorRows(t, f, "2 1 1 0 1 1 1");
    EXPECT_EQ(t.Cells(3, 1), "10");
    EXPECT_EQ(t.Cells(15, 1), "7");
    EXPECT_EQ(t.Cells(3, 2), "12"); // block 2 of dataset 1
    EXPECT_EQ(t.Cells(4, 2), "");
    EXPECT_EQ(t.Cells(4, 3), "21"); // dataset 2, block 1
    EXPECT_EQ(t.Cells(10, 3), "");  // F22 of dataset 2 missing
    EXPECT_EQ(f.data.F22[2], 0);
}

// Files that damaged Load Fij: header counts whose product overflows (2097152^3 =
// 2^63), and a file cut after 2 of the 6 data lines its header promises, which was
// taken with rows 3 to 6 empty. Neither may change the record.
TEST(LoadFIJFile, RefusesHugeCountsAndFilesCutShort) {
    struct Case {
        const char* fixture;
        StressFactorLoadStatus status;
        std::vector<std::string> messageParts;
    } cases[] = {
        {"header_counts_overflow.sff",
         StressFactorLoadStatus::BadHeader,
         {"header_counts_overflow.sff, line 2: the second word must be N1"}},
        {"cut_after_two_lines.sff",
         StressFactorLoadStatus::ShortFile,
         {"cut_after_two_lines.sff", "ends after line 8", "lines 7 to 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        StressFactorFile f;
        f.N1 = 9; // must stay as it was
        const StressFactorLoadResult r =
            LoadFIJFile(fs::path(KELVARA_FIXTURES) / "worksheet" / c.fixture, f);
        EXPECT_EQ(r.status, c.status);
        for (const std::string& part : c.messageParts)
            EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
        EXPECT_EQ(f.N1, 9);
    }
}

// Lines past the last data line are never read into memory; a data line of a
// million characters is taken word by word.
TEST(LoadFIJFile, HostileSizesAreReadInBoundedMemory) {
    std::string text = "ODF a\nN1 1\nN2 1\nN3 1\nL 1\nh\n0 45 " + std::string(1000000, '7') + "\n";
    for (int i = 0; i < 1000000; ++i)
        text += "junk\n";
    StressFactorFile f;
    ASSERT_EQ(LoadFIJFile(TempFile("long.sff", text), f).status, StressFactorLoadStatus::Loaded);
    ASSERT_EQ(f.RowCount(), 1);
    EXPECT_EQ(f.words[0][1], "45");
    EXPECT_EQ(f.words[0][2].size(), 1000000u);
}

TEST(LoadFIJFile, MissingFileNamesIt) {
    StressFactorFile f;
    const StressFactorLoadResult r = LoadFIJFile("/nonexistent/dir/none.sff", f);
    EXPECT_EQ(r.status, StressFactorLoadStatus::ReadError);
    EXPECT_NE(r.message.find("none.sff"), std::string::npos);
}
