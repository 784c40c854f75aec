#include <gtest/gtest.h>

#include <string>

#include "files/grains_file.hpp"
#include "support/temp_folder.hpp"

using namespace kelvara;
using namespace kelvara::files;

namespace {

// Three cases: one on a line with a comment after it, one wrapped over three lines
// with an empty line before it, one with TABs.
const char* const kThreeCases = "2 1 1 0 45 1 1 1 0 0 0 3 first case\n"
                                "\n"
                                "3 1 0 90 60\n"
                                "1 2 3\n"
                                "1.5708 0 0 2\n"
                                "1\t1\t0\t45\t70\t1\t1\t1\t0\t0\t0\t6\n";

TEST(GrainsFile, CasesMayWrapAndEndTheirLineEarly) {
    const GrainCases read = ParseGrainCases(kThreeCases, "a.grn");
    EXPECT_TRUE(read.complete()) << read.error;
    ASSERT_EQ(read.cases.size(), 3u);
    const GrainCase& c = read.cases[1];
    EXPECT_EQ(c.line, 3);
    EXPECT_EQ(c.hkl, (hklarray{{3, 1, 0}}));
    EXPECT_EQ(c.phi, 90);
    EXPECT_EQ(c.psi, 60);
    EXPECT_EQ(c.axes.c, 3);
    EXPECT_EQ(c.orientation.phi1, 1.5708L);
    EXPECT_EQ(c.model, 2);
    EXPECT_EQ(read.cases[0].model, 3);
    EXPECT_EQ(read.cases[2].model, 6);
    EXPECT_EQ(read.cases[2].line, 6);
}

// A fault ends the reading: the cases before it stay, the message names the file, the
// line and what is wrong.
struct Fault {
    const char* text;
    std::size_t casesBefore;
    const char* message;
};
const Fault kFaults[] = {
    {"2 1 1 0 45 1 1 1 0 0 0 3\n2 1 1 0 x5 1 1 1 0 0 0 3\n", 1,
     "b.grn, line 2: \"x5\" is not a number (the psi of the case)."},
    {"2 1 1 0 45 1 1 1 0 0 0 3.5\n", 0,
     "b.grn, line 1: \"3.5\" is not a whole number (the model code of the case)."},
    {"2 1 1 0 45 1 1 1 0 0 0 3\n\n2 1 1 0 45\n1 1\n", 1,
     "b.grn, line 3: the file ends within the case that starts here (7 of 12 values)."},
    {"0 0 0 0 45 1 1 1 0 0 0 3\n", 0,
     "b.grn, line 1: the reflection (0 0 0) has no lattice planes."},
};

TEST(GrainsFile, FaultNamesFileAndLine) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.text);
        const GrainCases read = ParseGrainCases(f.text, "b.grn");
        EXPECT_EQ(read.cases.size(), f.casesBefore);
        EXPECT_EQ(read.error, f.message);
    }
    // Axes that are no ellipsoid: the grain-shape message, after the place.
    const GrainCases flat = ParseGrainCases("2 1 1 0 45 1 0 1 0 0 0 3\n", "b.grn");
    EXPECT_TRUE(flat.cases.empty());
    EXPECT_EQ(flat.error.rfind("b.grn, line 1: ", 0), 0u) << flat.error;
    EXPECT_GT(flat.error.size(), 20u);
}

TEST(GrainsFile, EmptyTextHasNoCaseAndNoFault) {
    const GrainCases read = ParseGrainCases("\n  \n", "c.grn");
    EXPECT_TRUE(read.complete());
    EXPECT_TRUE(read.cases.empty());
}

TEST(GrainsFile, UnreadableFileIsNamed) {
    kelvara::testing::TempFolder dir;
    const std::string missing = (dir / "none.grn").string();
    const GrainCases read = ReadGrainsFile(missing);
    EXPECT_TRUE(read.cases.empty());
    EXPECT_EQ(read.error.rfind(missing, 0), 0u) << read.error;
    const GrainCases file = ReadGrainsFile(dir.Write("a.grn", kThreeCases));
    EXPECT_EQ(file.cases.size(), 3u);
}

// The line layout written out from the format: widths 2.0, 5.1, 5.3, 5.1 (radians shown
// in degrees: 1.5708 rad = 90.0002 degrees), 2, then 1000 F in fixed notation with 9
// significant digits and at most 6 decimals, TAB between fields.
TEST(GrainsFile, ResultLineLayout) {
    const GrainCase c = ParseGrainCases("2 1 1 0 45 1 2 3 1.5708 0 0 3\n", "d.grn").cases.at(0);
    core::StressFactorTensor F;
    F(1, 1) = -0.0012345678L;
    F(2, 2) = 0.0045L;
    F(3, 3) = 0.012345678912L;
    F(2, 3) = F(3, 2) = 0;
    F(1, 3) = F(3, 1) = 0.001L;
    F(1, 2) = F(2, 1) = -0.5L;
    EXPECT_EQ(GrainResultLine(c, &F),
              " 2\t 1\t 1\t  0.0\t 45.0\t1.000\t2.000\t3.000\t 90.0\t  0.0\t"
              "  0.0\t 3\t-1.234568\t4.500000\t12.345679\t0.000000\t"
              "1.000000\t-500.000000\n");
    EXPECT_EQ(GrainResultLine(c, nullptr),
              " 2\t 1\t 1\t  0.0\t 45.0\t1.000\t2.000\t3.000\t"
              " 90.0\t  0.0\t  0.0\t 3\tn/a\tn/a\tn/a\tn/a\tn/a\tn/a\n");
}

} // namespace
