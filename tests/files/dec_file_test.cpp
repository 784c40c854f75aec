#include "files/dec_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "core/angle_functions.hpp"
#include "support/temp_folder.hpp"

using namespace kelvara;
using namespace kelvara::files;

namespace {

// The fit input of the single-crystal fit scenario: cubic iron, Reuss stress factors
// of 12 measurements (closed form of Reuss 1929, written in MPa^-1 10^-6).
const std::string Fixture = std::string(KELVARA_DATA) + "/../tests/scenarios/scfit_iron_reuss.dec";

std::vector<std::string> FixtureLines() {
    std::ifstream in(Fixture);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

} // namespace

// Every record of the file: the constants continued on a second line, the fit list
// (C1111, C1122, C1212 as parameters 1, 2, 3), the cell in radians and the
// measurements converted to 1/GPa.
TEST(ReadDecFile, ReadsEveryRecordOfTheFitInput) {
    DecFile d;
    std::string error;
    ASSERT_TRUE(ReadDecFile(Fixture, 20, d, error)) << error;
    EXPECT_EQ(d.name.substr(0, 11), "alpha-iron,");
    EXPECT_EQ(d.a[1], 266.1L);
    EXPECT_EQ(d.a[12], 133.9L); // first value of the continuation line
    EXPECT_EQ(d.a[21], 266.1L);
    EXPECT_EQ(d.a[22], 275.2L);
    EXPECT_EQ(d.a[42], 275.2L);
    EXPECT_EQ(d.mfit, 3);
    EXPECT_EQ(d.ia[1], 1);
    EXPECT_EQ(d.ia[2], 4);
    EXPECT_EQ(d.ia[3], 7);
    EXPECT_EQ(d.cellA, 2.8665L);
    EXPECT_NEAR(d.gamma, core::Pi / 2, 1e-18L);
    EXPECT_EQ(d.symmetry, 0);
    EXPECT_EQ(d.crystalSystem, 1);
    EXPECT_EQ(d.maxIter, 6);
    EXPECT_EQ(d.alwaysUpdateEshelby, 0);
    ASSERT_EQ(d.rows.size(), 12u);
    const DecMeasurement& m = d.rows[1]; // 1 1 0 0.0 45.0 1.6334292 0.00000002
    EXPECT_EQ(m.l, 0);
    EXPECT_NEAR(m.psi, core::Pi / 4, 1e-18L);
    EXPECT_NEAR(m.z, 1.6334292e-3L, 1e-15L);
    EXPECT_NEAR(m.sig, 2e-5L, 1e-18L);
}

// z in MPa^-1 10^-6 and in MPa^-1 give the same value in 1/GPa; sig is always MPa^-1.
TEST(ReadDecFile, StressFactorInEitherUnit) {
    EXPECT_NEAR(DecStressFactor(5.2L), 5.2e-3L, 1e-18L);
    EXPECT_NEAR(DecStressFactor(5.2e-6L), 5.2e-3L, 1e-18L);
    EXPECT_NEAR(DecStressFactor(-1.3L), DecStressFactor(-1.3e-6L), 1e-18L);
    EXPECT_NEAR(DecUncertainty(2e-8L), 2e-5L, 1e-20L);
}

// A damaged file: a message naming the file and the line, and the record given to the
// reader unchanged. Line numbers count the lines of the file (the crystal constants
// take lines 3 and 4).
TEST(ReadDecFile, DamagedFilesNameFileAndLineAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        const char* where; // expected in the message after the file name
    } cases[] = {
        {"more measurements than the record holds", [](auto& l) { l[10] = "measurements: 21"; },
         ", line 11: 21 measurements; the fit takes 1 to 20"},
        {"no measurements", [](auto& l) { l[10] = "measurements: 0"; },
         ", line 11: 0 measurements"},
        {"a measurement line missing", [](auto& l) { l.pop_back(); },
         ", line 26: the file ends before measurement 12"},
        {"a label without numbers", [](auto& l) { l[7] = "cell:"; },
         ", line 8: no numbers after the label"},
        {"a fit-list position beyond mfit",
         [](auto& l) { l[4] = "fit Cijkl:    1 0 0 2 0 0 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0"; },
         ", line 5: the fit-list position of constant 7 must be a whole number from 1 to 3"},
        {"a negative fit-list position",
         [](auto& l) { l[6] = "fit matrix:   0 0 -1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"; },
         ", line 7: the fit-list position of constant 24"},
        {"no constant to fit",
         [](auto& l) { l[4] = "fit Cijkl:    0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"; },
         ", line 7: no constant is marked for fitting"},
        {"a word that is no number", [](auto& l) { l[11] = "MAXITER:      six"; },
         ", line 12: \"six\" is not a number"},
        {"constants cut short", [](auto& l) { l[3] = "133.9 0.0 0.0"; },
         ", line 5: \"fit\" is not a number (21 crystal constants)"},
        {"a short measurement", [](auto& l) { l[14] = "1 1 0 0.0 0.0 -1.27"; },
         ", line 15: measurement 1 needs h k l phi psi z sig; found 6 numbers"},
        {"a cell that is none", [](auto& l) { l[7] = "cell:         2.8665 2.8665 0 90 90 90"; },
         ", line 8: The cell edges a, b and c must be positive."},
        {"an uncertainty of 0", [](auto& l) { l[15] = "1 1 0 0.0 45.0 1.6334292 0"; },
         ", line 16: the uncertainty must be positive"},
    };
    kelvara::testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = FixtureLines();
        ASSERT_EQ(lines.size(), 26u);
        c.damage(lines);
        const std::string path = folder.Write("damaged.dec", Join(lines));
        DecFile d;
        d.name = "untouched";
        d.a[1] = 99;
        std::string error;
        EXPECT_FALSE(ReadDecFile(path, 20, d, error));
        EXPECT_NE(error.find(path + c.where), std::string::npos) << error;
        EXPECT_EQ(d.name, "untouched");
        EXPECT_EQ(d.a[1], 99);
        EXPECT_TRUE(d.rows.empty());
    }
    DecFile d;
    std::string error;
    EXPECT_FALSE(ReadDecFile(folder / "missing.dec", 20, d, error));
    EXPECT_NE(error.find("missing.dec"), std::string::npos);
}
