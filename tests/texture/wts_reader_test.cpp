/*
 * Tests ReadWTSFile, which fills r.GOrient from a grain list of four header lines, the last like
 * "B 2500", then one line per grain with phi1, PHI, phi2 in degrees and a weight. Angles are
 * checked against Rad of the listed degrees and weights for exact equality. Files it refuses leave
 * the grains read before untouched, and real grain lists check the grain count, first grain and
 * weight totals.
 */
#include <gtest/gtest.h>

#include <string>

#include "texture/odf_test_support.hpp"
#include "texture/wts_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

constexpr Extended kTol = 1e-18L; // one conversion degrees -> radians in long double

// A data row of a saved worksheet (DEC layout): every one of its 28 cells ends with a
// TAB, empty cells hold one blank.
std::string Row(const char* number) {
    std::string row = std::string(number) + "\t1\t2 1 1\t0\t20\t1.1702022699\t0.00001\t1.1702\t";
    for (int cell = 8; cell < 28; ++cell)
        row += " \t";
    return row + "\n";
}

TEST(ReadWTSFile, BlanksTabsAndOtherDelimitersSeparateTheWords) {
    OrientationsRec r;
    const ODFReadResult result = ReadWTSFile(Fixture("texture/small_grains.wts"), r);
    ASSERT_TRUE(result.Succeeded());
    const GrainOrientations& g = r.GOrient;
    ASSERT_EQ(g.phi1.size(), 3u);
    ASSERT_EQ(g.weight.size(), 3u);
    struct Grain {
        Extended phi1, PHI, phi2, weight; // the lines of the file, degrees
    } grains[] = {{10, 20, 30, 0.5L}, {45, 90, 135, 2}, {-90, 180, 360, 1.5L}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(g.phi1[i], Rad(grains[i].phi1), kTol);
        EXPECT_NEAR(g.phi[i], Rad(grains[i].PHI), kTol);
        EXPECT_NEAR(g.phi2[i], Rad(grains[i].phi2), kTol);
        EXPECT_EQ(g.weight[i], grains[i].weight);
    }
    EXPECT_EQ(g.a.size(), 1000u); // the other lists keep the first allocation
}

TEST(ReadWTSFile, TwoAndAHalfThousandGrains) {
    TempFolder folder;
    std::string text = "t\r\nt\r\nt\r\nB 2500\r\n";
    for (int i = 0; i < 2500; ++i)
        text += std::to_string(i % 360) + " " + std::to_string(i % 180) + " 7.5 1.25\r\n";
    OrientationsRec r;
    ASSERT_TRUE(ReadWTSFile(folder.Write("g.wts", text), r).Succeeded());
    EXPECT_EQ(r.GOrient.phi1.size(), 2500u);
    EXPECT_EQ(r.GOrient.weight.size(), 2500u);
    EXPECT_NEAR(r.GOrient.phi[2499], Rad(2499 % 180), kTol);
    // Lists of 1000 grow to i + 1000 when the count i reaches length - 1: 1000, 1999, 2998.
    EXPECT_EQ(r.GOrient.Ephi1.size(), 2998u);
}

TEST(ReadWTSFile, AnEmptyLineIsAZeroGrain) {
    TempFolder folder;
    OrientationsRec r;
    // The header says B 1, yet the trailing empty line after the grain still becomes a second
    // grain of zeros, so the number in the header does not cap the grains.
    ASSERT_TRUE(ReadWTSFile(folder.Write("g.wts", "a\nb\nc\nB 1\n10 20 30 2\n\n"), r).Succeeded());
    ASSERT_EQ(r.GOrient.phi1.size(), 2u);
    EXPECT_EQ(r.GOrient.phi1[1], 0);
    EXPECT_EQ(r.GOrient.weight[1], 0);
}

TEST(ReadWTSFile, FilesOfAnotherKindAreRefusedAndTheGrainsKept) {
    TempFolder folder;
    const std::string head = "a\r\nb\r\nc\r\nB 2\r\n";
    const struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty file", ""},
        {"header only", head},
        {"worksheet",
         std::string("0 0 1 1 1 0 0 0 \n \t#\th k l\tphi\tpsi\td\t+/-\td0\t+/-\tS1\n") + Row("1") +
             Row("2") + Row("3") + Row("4")},
        {"image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n\n\n\n\x01\x02\x03", 24)},
        {"truncated last line", head + "10 20 30 1\r\n10 20"},
        {"value 1e999", head + "10 20 30 1e999\r\n"},
        {"angle NaN", head + "NaN 20 30 1\r\n"},
        {"weights all zero", head + "10 20 30 0\r\n"},
        {"one line of 10000 characters", head + std::string(10000, 'q') + "\r\n"},
    };
    // A good file is read first and its phi1 list copied, so each refused file can be checked to
    // leave that list in place.
    OrientationsRec r;
    ASSERT_TRUE(ReadWTSFile(Fixture("texture/small_grains.wts"), r).Succeeded());
    const DataVector inUse = r.GOrient.phi1;
    // Each case is refused as a whole: an empty or header-only file, a worksheet or image, a
    // cut-off grain line, an overflowing weight, a NaN angle, weights all zero and an overlong
    // line all give the same message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ODFReadResult result = ReadWTSFile(folder.Write("g.wts", c.content), r);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.message, "ODF NOT read. Check file and type!");
        // phi1 still SharesWith the copy taken before and keeps its 3 grains, so a failed read
        // changes nothing in r.
        EXPECT_TRUE(r.GOrient.phi1.SharesWith(inUse));
        EXPECT_EQ(r.GOrient.phi1.size(), 3u);
    }
}

// ---- real grain lists ----------------------------------------------------------

TEST(ReadWTSFile, RealFileLowCarbonSteel) {
    OrientationsRec r;
    ASSERT_TRUE(ReadWTSFile(Fixture("external/lanl-vpsc/LCsteel.tex"), r).Succeeded());
    const GrainOrientations& g = r.GOrient;
    ASSERT_EQ(g.phi1.size(), 1000u); // header line 4: "B   1000"
    // First grain line: "  248.61   44.96  251.52    0.15"
    EXPECT_NEAR(g.phi1[0], Rad(248.61L), kTol);
    EXPECT_NEAR(g.phi[0], Rad(44.96L), kTol);
    EXPECT_NEAR(g.phi2[0], Rad(251.52L), kTol);
    EXPECT_EQ(g.weight[0], 0.15L);
    // The weights add up to 1037.06 (two decimals each, 1000 terms).
    Extended sum = 0;
    for (std::size_t i = 0; i < g.weight.size(); ++i)
        sum += g.weight[i];
    EXPECT_NEAR(sum, 1037.06L, 1e-9L);
}

TEST(ReadWTSFile, RealFileMagnesiumWithTabs) {
    OrientationsRec r;
    ASSERT_TRUE(ReadWTSFile(Fixture("external/lanl-vpsc/Mg.tex"), r).Succeeded());
    const GrainOrientations& g = r.GOrient;
    ASSERT_EQ(g.phi1.size(), 2212u); // header line 4: "b     2212"
    // First grain line: "150<TAB>4.29<TAB>180<TAB>    6.73"
    EXPECT_NEAR(g.phi1[0], Rad(150), kTol);
    EXPECT_NEAR(g.phi[0], Rad(4.29L), kTol);
    EXPECT_NEAR(g.phi2[0], Rad(180), kTol);
    EXPECT_EQ(g.weight[0], 6.73L);
    // low starts above and high below every weight in the file, so the loop leaves the true
    // extremes.
    Extended low = 100, high = 0;
    for (std::size_t i = 0; i < g.weight.size(); ++i) {
        low = std::min(low, g.weight[i]);
        high = std::max(high, g.weight[i]);
    }
    EXPECT_EQ(low, 0.22L);
    EXPECT_EQ(high, 7.23L);
}

TEST(ReadWTSFile, RealFileOneGrainEndingWithTheEndOfFileByte) {
    OrientationsRec r;
    // The file's single grain is followed by the end-of-file byte; reading stops there, leaving
    // one grain with phi1 0 and weight 1.
    ASSERT_TRUE(ReadWTSFile(Fixture("external/lanl-vpsc/ONEGRAIN.TEX"), r).Succeeded());
    ASSERT_EQ(r.GOrient.phi1.size(), 1u);
    EXPECT_EQ(r.GOrient.phi1[0], 0);
    EXPECT_EQ(r.GOrient.weight[0], 1);
}

} // namespace
