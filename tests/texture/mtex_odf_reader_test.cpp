#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_store.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

struct Questions {
    explicit Questions(bool yes = true) : answer(yes) {}
    bool answer;
    std::vector<std::string> asked;
    YesNoQuestion Callback() {
        return [this](const std::string& text) {
            asked.push_back(text);
            return answer;
        };
    }
};

// The hand-made exports hold the eight points phi1, Phi, phi2 in {0, 5} with the value
// 1 + phi1 / 5 + 2 Phi / 5 + 4 phi2 / 5 (phi1 fastest). The box (5, 5, 5) is none the
// rules know, so with the rules the values stay as read.
Extended Tiny(int phi1, int PHI, int phi2) {
    return 1 + phi1 / 5 + 2 * PHI / 5 + 4 * phi2 / 5;
}

TEST(LoadODFMTEX, HeaderWithinTheFirstTenLines) {
    Questions q;
    OrientationsRec r;
    const ODFReadResult on10 =
        LoadODFMTEX(Fixture("texture/mtex_header_line10.txt"), r, ExpandModeRules, q.Callback());
    ASSERT_TRUE(on10.Succeeded());
    EXPECT_EQ(Stored(r, 5, 5, 5), Tiny(5, 5, 5));
    const DataVector inUse = r.ODF;
    const ODFReadResult on11 =
        LoadODFMTEX(Fixture("texture/mtex_header_line11.txt"), r, ExpandModeRules, q.Callback());
    EXPECT_FALSE(on11.Succeeded());
    EXPECT_EQ(on11.message, "ODF NOT read. Check file and type!");
    EXPECT_TRUE(r.ODF.SharesWith(inUse));
    EXPECT_TRUE(q.asked.empty());
}

TEST(LoadODFMTEX, AnEmptyLineEndsTheData) {
    Questions q;
    OrientationsRec r;
    r.SYMMETRY = 10;
    const ODFReadResult result =
        LoadODFMTEX(Fixture("texture/mtex_empty_line_end.txt"), r, ExpandModeRules, q.Callback());
    ASSERT_TRUE(result.Succeeded());
    EXPECT_TRUE(q.asked.empty());
    for (int a : {0, 5})
        for (int b : {0, 5})
            for (int c : {0, 5})
                EXPECT_EQ(Stored(r, a, b, c), Tiny(a, b, c));
    // Box (5, 5, 5): phi1 and Phi at most 90, so an orthorhombic sample.
    EXPECT_EQ(r.SYMMETRY, 7);
    EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
    EXPECT_EQ(r.dphi1, 5);
    EXPECT_EQ(r.maxphi1, 360);
    EXPECT_EQ(r.ODFn_phi, 37);
    EXPECT_TRUE(r.UseODF);
}

TEST(LoadODFMTEX, ALineOfLettersBringsTheQuestion) {
    const std::string question = "Error reading line 4: abc def ghi jkl. Continue?";
    {
        SCOPED_TRACE("Yes keeps what was read before the line");
        Questions q;
        OrientationsRec r;
        ASSERT_TRUE(
            LoadODFMTEX(Fixture("texture/mtex_letters_line.txt"), r, ExpandModeRules, q.Callback())
                .Succeeded());
        ASSERT_EQ(q.asked.size(), 1u);
        EXPECT_EQ(q.asked[0], question);
        EXPECT_EQ(Stored(r, 0, 5, 0), Tiny(0, 5, 0));
        EXPECT_EQ(Stored(r, 5, 5, 0), 0); // after the line
    }
    {
        SCOPED_TRACE("No gives the read up");
        Questions q{false};
        OrientationsRec r;
        const ODFReadResult result =
            LoadODFMTEX(Fixture("texture/mtex_letters_line.txt"), r, ExpandModeRules, q.Callback());
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(q.asked.size(), 1u);
        EXPECT_EQ(r.ODFNUMP, 0);
        EXPECT_TRUE(r.ODF.empty());
    }
}

TEST(LoadODFMTEX, EveryWordOfADataLineMustBeANumberOnTheGrid) {
    TempFolder folder;
    const std::string header = "% phi1 Phi phi2 value\n0 0 0 1\n";
    const struct Case {
        const char* line;
    } cases[] = {{"x 0 5 2"},  {"0 0 5 1e999"}, {"0 0 5 NaN"}, {"400 0 5 2"},
                 {"0 -5 5 2"}, {"0 0 5"},       {"0 0 5 2x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Questions q{false};
        OrientationsRec r;
        const std::string file = folder.Write("m.txt", header + c.line + "\n5 0 0 3\n");
        EXPECT_FALSE(LoadODFMTEX(file, r, ExpandModeRules, q.Callback()).Succeeded());
        ASSERT_EQ(q.asked.size(), 1u);
        EXPECT_EQ(q.asked[0], std::string("Error reading line 2: ") + c.line + ". Continue?");
    }
    // A very long bad line is quoted by its first 100 characters.
    Questions q{false};
    OrientationsRec r;
    const std::string longLine(10000, 'z');
    EXPECT_FALSE(LoadODFMTEX(folder.Write("l.txt", header + longLine + "\n"), r, ExpandModeRules,
                             q.Callback())
                     .Succeeded());
    ASSERT_EQ(q.asked.size(), 1u);
    EXPECT_EQ(q.asked[0], "Error reading line 2: " + longLine.substr(0, 100) + ".... Continue?");
}

TEST(LoadODFMTEX, FilesOfAnotherKindAreRefused) {
    TempFolder folder;
    const struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty file", ""},
        {"worksheet", "phi\tpsi\td\r\n0\t0\t1.1\r\n"},
        {"header only", "% phi1 Phi phi2 value\n"},
        {"image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Questions q;
        OrientationsRec r;
        EXPECT_FALSE(LoadODFMTEX(folder.Write("m.txt", c.content), r, ExpandModeRules, q.Callback())
                         .Succeeded());
        EXPECT_TRUE(q.asked.empty());
        EXPECT_EQ(r.ODFNUMP, 0);
    }
}

TEST(LoadODFMTEX, SampleSymmetryFromTheBoxTheFileCovers) {
    TempFolder folder;
    struct Case {
        int A1, AP;
        Integer symmetry; // A1, AP <= 90: 7; A1 <= 180: 9 (diad along Z); A1 <= 360: 10
    } cases[] = {{90, 90, 7}, {180, 90, 9}, {270, 90, 10}, {180, 120, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.A1 << " " << c.AP);
        const std::string file =
            folder.Write("m.txt", "% phi1 Phi phi2 value\n0 0 0 1\n" + std::to_string(c.A1) + " " +
                                      std::to_string(c.AP) + " 40 2\n");
        Questions q;
        OrientationsRec r;
        r.SYMMETRY = 3;
        ASSERT_TRUE(LoadODFMTEX(file, r, ExpandModeRules, q.Callback()).Succeeded());
        EXPECT_EQ(r.SYMMETRY, c.symmetry);
    }
}

// A box of phi1 0..180 is the region of a diad along the sample Z (phi1 -> phi1 + 180).
// For a hexagonal crystal only that diad reaches the box from every orientation: read
// as a diad along Y, nearly half of Euler space had no equivalent and stayed a gap.
// HexOrthoODF has the diad along Z, so the expansion must give it back everywhere.
TEST(LoadODFMTEX, HalfTurnBoxOfAHexagonalCrystalExpandsToTheWholeGrid) {
    TempFolder folder;
    std::ostringstream text;
    text << "% phi1 Phi phi2 value\n" << std::setprecision(21);
    for (int phi1 = 0; phi1 <= 180; phi1 += 5)
        for (int PHI = 0; PHI <= 90; PHI += 5)
            for (int phi2 = 0; phi2 <= 60; phi2 += 5)
                text << phi1 << ' ' << PHI << ' ' << phi2 << ' ' << HexOrthoODF(phi1, PHI, phi2)
                     << '\n';
    Questions q;
    OrientationsRec r;
    r.Cryst.SYS = 2;
    ASSERT_TRUE(
        LoadODFMTEX(folder.Write("hex180.txt", text.str()), r, ExpandModeOperators, q.Callback())
            .Succeeded());
    EXPECT_EQ(r.SYMMETRY, 9);
    long gaps = 0;
    Extended worst = 0;
    for (int phi1 = 0; phi1 < 360; phi1 += 5)
        for (int PHI = 0; PHI <= 180; PHI += 5)
            for (int phi2 = 0; phi2 < 360; phi2 += 5) {
                const Extended v = Stored(r, phi1, PHI, phi2);
                if (v == -1) {
                    ++gaps;
                    continue;
                }
                worst = std::max(worst, std::fabs(v - HexOrthoODF(phi1, PHI, phi2)));
            }
    EXPECT_EQ(gaps, 0);
    // The file's 21 digits and the rounding of f at two equivalent points.
    EXPECT_LT(worst, 1e-15L);
}

// MTEX export of a cubic ODF, triclinic sample: phi1 0..355, Phi 0..90, phi2 0..85.
TEST(LoadODFMTEX, RealExport) {
    for (int mode : {ExpandModeOperators, ExpandModeRules}) {
        SCOPED_TRACE(mode);
        Questions q;
        OrientationsRec r;
        r.Cryst.SYS = 1;
        const ODFReadResult result =
            LoadODFMTEX(Fixture("external/mtex/odf.mtex"), r, mode, q.Callback());
        ASSERT_TRUE(result.Succeeded());
        EXPECT_TRUE(q.asked.empty());
        EXPECT_EQ(r.SYMMETRY, 10);
        // First and last data lines of the file.
        EXPECT_EQ(Stored(r, 0, 0, 0), 3.46659L);
        EXPECT_EQ(Stored(r, 5, 0, 0), 3.20484L);
        EXPECT_EQ(Stored(r, 355, 90, 85), 2.82188L);
        // The completed section phi1 = 360 repeats phi1 = 0.
        EXPECT_EQ(Stored(r, 360, 45, 45), Stored(r, 0, 45, 45));
        // Values of the file lie in 0.557 .. 3.467 (three decimals); the expansion
        // copies them.
        Extended low = 10, high = 0;
        for (int i = 0; i < ODFGridPoints; ++i) {
            if (r.ODF[i] == 0) continue; // corners the rule completions leave open
            low = std::min(low, r.ODF[i]);
            high = std::max(high, r.ODF[i]);
        }
        EXPECT_GE(low, 0.5565L);
        EXPECT_LE(high, 3.4675L);
    }
}

} // namespace
