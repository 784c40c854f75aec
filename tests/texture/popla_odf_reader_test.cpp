#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "texture/odf_store.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/popla_odf_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

constexpr Integer kCubic = 1, kHexagonal = 2;

// Value of row r, column c in the hand-made sections: 1234 and 5678 run together at
// the start of row 0, then 100 + 19 r + c.
Extended SectionValue(int r, int c) {
    if (r == 0 && c == 0) return 1234;
    if (r == 0 && c == 1) return 5678;
    return 100 + 19 * r + c;
}

// A popLA header with the given type, column range and section angle.
std::string Header(const char* type, Extended colMax, Extended angle,
                   const char* rowStep = "  5.0") {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, " %s%s 90.0  5.0%5.1f 1 1 2 1 3  100     phi1=%5.1f", type,
                  rowStep, static_cast<double>(colMax), static_cast<double>(angle));
    return buffer;
}

std::string Section(const std::string& header, int value = 7) {
    std::string s = "title\r\n" + header + "\r\n";
    char field[8];
    for (int r = 0; r < 19; ++r) {
        s += " ";
        for (int c = 0; c < 19; ++c) {
            std::snprintf(field, sizeof field, "%4d", value);
            s += field;
        }
        s += "\r\n";
    }
    return s + "\r\n";
}

TEST(ReadPopLAODF, SectionTypesPlaceRowsAndColumnsOnTheirAxes) {
    struct Case {
        const char* file;
        bool phi1Sections; // SODB: phi1 = 30, PHI = 5 r, phi2 = 5 c; CODB: phi2 = 30, phi1 = 5 c
        int lastRow;       // rows the cubic zone completion leaves alone
    } cases[] = {{"texture/one_section_SODB.sod", true, 18},
                 {"texture/one_section_CODB.sod", false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OrientationsRec r;
        r.Cryst.SYS = kCubic;
        const ODFReadResult result = ReadPopLAODF(Fixture(c.file), r, ExpandModeRules);
        ASSERT_TRUE(result.Succeeded()) << result.status;
        for (int row = 0; row <= c.lastRow; ++row)
            for (int col = 0; col < 19; ++col) {
                const int phi1 = c.phi1Sections ? 30 : 5 * col;
                const int phi2 = c.phi1Sections ? 5 * col : 30;
                ASSERT_EQ(Stored(r, phi1, 5 * row, phi2), SectionValue(row, col))
                    << row << " " << col;
            }
        EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
        EXPECT_TRUE(r.UseODF);
        EXPECT_EQ(r.maxphi1, 360);
        EXPECT_EQ(r.maxphi, 180);
        EXPECT_EQ(r.maxphi2, 360);
        EXPECT_EQ(r.ODFn_phi1, 73);
        EXPECT_EQ(r.ODFn_phi, 37);
        EXPECT_EQ(r.ODFn_phi2, 73);
        EXPECT_EQ(r.error, 0);
    }
}

TEST(ReadPopLAODF, SampleSymmetryFollowsTheLastSection) {
    TempFolder folder;
    struct Case {
        Extended last;
        Integer symmetry; // 80..95: 7, 175..185: 9, from 180 on: 10, else unchanged
    } cases[] = {{90, 7}, {85, 7}, {175, 9}, {180, 10}, {355, 10}, {45, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.last));
        // A largest column angle of 80 keeps the completions and the rules out of it.
        const std::string file = folder.Write("s.sod", Section(Header("SODB", 80, 0)) +
                                                           Section(Header("SODB", 80, c.last)));
        OrientationsRec r;
        r.SYMMETRY = 3;
        ASSERT_TRUE(ReadPopLAODF(file, r, ExpandModeRules).Succeeded());
        EXPECT_EQ(r.SYMMETRY, c.symmetry);
    }
}

TEST(ReadPopLAODF, HexagonalFileSetsTheCrystalClassAndCompletesPhi1Is180) {
    TempFolder folder;
    const std::string file = folder.Write("h.sod", Section(Header("SODB", 60, 0), 40) +
                                                       Section(Header("SODB", 60, 175), 9));
    OrientationsRec r;
    r.Cryst.SYS = kCubic;
    ASSERT_TRUE(ReadPopLAODF(file, r, ExpandModeRules).Succeeded());
    EXPECT_EQ(r.Cryst.SYS, kHexagonal);
    EXPECT_EQ(r.SYMMETRY, 9);
    // The section phi1 = 180 repeats phi1 = 0 (diad along the sample Z) up to phi2 = 60.
    for (int PHI = 0; PHI <= 90; PHI += 15)
        for (int phi2 = 0; phi2 <= 60; phi2 += 5)
            ASSERT_EQ(Stored(r, 180, PHI, phi2), 40);
    EXPECT_EQ(Stored(r, 175, 30, 20), 9);
}

// Files the reader does not claim are refused with the message and change nothing.
TEST(ReadPopLAODF, RefusesFilesOfAnotherKindAndKeepsTheODFInUse) {
    TempFolder folder;
    const std::string good = Section(Header("SODB", 90, 0));
    std::string truncated = good + Section(Header("SODB", 90, 5));
    truncated.resize(good.size() + 500);
    std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int i = 0; i < 300; ++i)
        binary += static_cast<char>(i * 37);
    std::string nanValue = Section(Header("SODB", 90, 0));
    nanValue.replace(nanValue.find("   7"), 4, " NaN");
    const struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty file", ""},
        {"worksheet", "phi\tpsi\td\td0\th k l\r\n0\t0\t1.1\t1.1\t2 1 1\r\n"},
        {"image", binary},
        {"truncated inside a section", truncated},
        {"one line of 10000 characters", std::string(10000, '7') + "\r\n"},
        {"row step 1e999", Section(Header("SODB", 90, 0, "1e999"))},
        {"value NaN", nanValue},
        {"unknown section type first", Section(Header("SOP3", 90, 0))},
        {"only a PROJ block",
         "title\r\n SOP3  5.0 90.0  5.0 90.0 1 1 2 1 3   42          PROJ \r\n"},
        {"section angle off the grid", Section(Header("SODB", 90, 400))},
        {"rows beyond PHI = 180", Section(Header("SODB", 90, 0, " 20.0"))},
    };
    OrientationsRec r;
    r.Cryst.SYS = kCubic;
    ASSERT_TRUE(
        ReadPopLAODF(Fixture("texture/one_section_SODB.sod"), r, ExpandModeRules).Succeeded());
    const DataVector inUse = r.ODF;
    const Extended before = Stored(r, 30, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.SYMMETRY = 3;
        const ODFReadResult result =
            ReadPopLAODF(folder.Write("bad.sod", c.content), r, ExpandModeOperators);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_NE(result.status, 0);
        EXPECT_EQ(result.message, "ODF NOT read. Check file and type!");
        EXPECT_TRUE(r.ODF.SharesWith(inUse));
        EXPECT_EQ(Stored(r, 30, 10, 10), before);
        EXPECT_EQ(r.SYMMETRY, 3);
        EXPECT_EQ(r.Cryst.SYS, kCubic);
    }
    const ODFReadResult missing = ReadPopLAODF(folder.Write("x", "") + ".missing", r, 0);
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_NE(missing.detail.find("No such file or directory"), std::string::npos)
        << missing.detail;
}

TEST(ReadPopLAODF, ANewLoadStartsFromAnEmptyStore) {
    // First a box full of 7, then a single section at phi1 = 30: no value of the
    // first ODF may survive outside what the second file covers.
    TempFolder folder;
    std::string full;
    for (int a = 0; a <= 355; a += 5)
        full += Section(Header("SODB", 90, a));
    OrientationsRec r;
    ASSERT_TRUE(ReadPopLAODF(folder.Write("full.sod", full), r, ExpandModeRules).Succeeded());
    ASSERT_EQ(Stored(r, 100, 30, 40), 7);
    ASSERT_TRUE(
        ReadPopLAODF(Fixture("texture/one_section_SODB.sod"), r, ExpandModeRules).Succeeded());
    EXPECT_EQ(Stored(r, 100, 30, 40), 0);
    EXPECT_EQ(Stored(r, 30, 30, 40), SectionValue(6, 8));
}

TEST(ReadPopLAODF, TrailingBlankLinesEndTheFile) {
    TempFolder folder;
    const std::string file =
        folder.Write("b.sod", Section(Header("SODB", 80, 0)) + "\r\n\r\n   \r\n");
    OrientationsRec r;
    EXPECT_TRUE(ReadPopLAODF(file, r, ExpandModeRules).Succeeded());
}

// ---- real files -------------------------------------------------------------

// Copper rolled 90 %: 72 SODB sections phi1 = 0..355, PHI 0..90, phi2 0..90, then a
// SOP3 ... PROJ block; values of 1000 and more run together.
TEST(ReadPopLAODF, RealCubicFileCuRoll) {
    for (int mode : {ExpandModeOperators, ExpandModeRules}) {
        SCOPED_TRACE(mode);
        OrientationsRec r;
        r.Cryst.SYS = kCubic;
        const ODFReadResult result =
            ReadPopLAODF(Fixture("external/lanl-vpsc/Cu_roll.SOD"), r, mode);
        ASSERT_TRUE(result.Succeeded());
        EXPECT_EQ(r.SYMMETRY, 10); // last section phi1 = 355
        EXPECT_EQ(r.Cryst.SYS, kCubic);
        // First row of the first section, read off the file:
        // " 11941172  15   4 ...   1   1 10515781194", fields of 4 after column 1.
        EXPECT_EQ(Stored(r, 0, 0, 0), 1194);
        EXPECT_EQ(Stored(r, 0, 0, 5), 1172);
        EXPECT_EQ(Stored(r, 0, 0, 10), 15);
        EXPECT_EQ(Stored(r, 0, 0, 80), 105);
        EXPECT_EQ(Stored(r, 0, 0, 85), 1578);
        EXPECT_EQ(Stored(r, 0, 0, 90), 1194);
        // Section phi1 = 360 repeats phi1 = 0.
        for (int PHI = 0; PHI <= 90; PHI += 5)
            ASSERT_EQ(Stored(r, 360, PHI, 45), Stored(r, 0, PHI, 45));
        long negative = 0;
        for (int i = 0; i < ODFGridPoints; ++i)
            negative += r.ODF[i] < 0;
        EXPECT_EQ(negative, 0);
    }
}

// alpha-zirconium: 72 SODB sections phi1 = 0..355 with 13 data columns (phi2 0..60)
// padded with zeros to 19.
TEST(ReadPopLAODF, RealHexagonalFileZrTTC300) {
    OrientationsRec r;
    r.Cryst.SYS = kCubic;
    const ODFReadResult result =
        ReadPopLAODF(Fixture("external/lanl-vpsc/ZrTTC300.sod"), r, ExpandModeRules);
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(r.Cryst.SYS, kHexagonal);
    EXPECT_EQ(r.SYMMETRY, 10);
    // First row of the file: "  323 332 336 330 339 330 240 252 269 288 301 317 323   0 ..."
    EXPECT_EQ(Stored(r, 0, 0, 0), 323);
    EXPECT_EQ(Stored(r, 0, 0, 20), 339);
    EXPECT_EQ(Stored(r, 0, 0, 60), 323);
    // Every orientation has an equivalent in phi1 0..360, PHI 0..90, phi2 0..60 under the
    // 622 operators, so no point is left without a value.
    long negative = 0;
    for (int i = 0; i < ODFGridPoints; ++i)
        negative += r.ODF[i] == -1;
    EXPECT_EQ(negative, 0);
    // The zero padding beyond phi2 = 60 takes the value 60 degrees back (6-fold axis),
    // or where neighbours came out equal the value one step on in phi1 or PHI.
    for (int phi1 = 0; phi1 <= 355; phi1 += 25)
        for (int PHI = 5; PHI <= 85; PHI += 20)
            for (int phi2 = 65; phi2 <= 90; phi2 += 5) {
                const Extended v = Stored(r, phi1, PHI, phi2);
                EXPECT_TRUE(v == Stored(r, phi1, PHI, phi2 - 60) ||
                            v == Stored(r, phi1 + 5, PHI, phi2 - 60) ||
                            v == Stored(r, phi1, PHI - 5, phi2 - 60) ||
                            v == Stored(r, phi1, PHI + 5, phi2 - 60))
                    << phi1 << " " << PHI << " " << phi2;
            }
}

} // namespace
