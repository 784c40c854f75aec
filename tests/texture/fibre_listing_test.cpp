/*
 * Checks the tab-separated text that FibreListing builds for crystal planes and sample directions.
 * The output is a header line, then for each direction a blank line and 145 orientations from
 * turns of 0 to 360 degrees, each line giving h k l, the direction, Bunge angles and the ODF
 * value. The tests parse these lines back and check three things: the angles bring the plane
 * normal onto the direction, the values match the filled test ODF, and the record keeps the last
 * direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "support/cubic_cell.hpp"
#include "texture/fibre_listing.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace tt = kelvara::texture::testing;

namespace {

// A record with the helper's cubic cell and no ODF, so every listed value is 1.
OrientationsRec CubicRecord() {
    OrientationsRec r;
    r.Cryst = kelvara::testing::CubicCell(2.87L);
    return r;
}

// Each entry is {phi, psi} in degrees: the second block's line prints 30 and then 45 under the
// header's "phi psi".
const std::vector<DirectionDeg> kDirections = {{0, 0}, {30, 45}, {90, 71.57L}};

TEST(FibreListing, ThreeDirectionsGiveThreeBlocksOf145Lines) {
    OrientationsRec r = CubicRecord();
    const std::vector<std::string> lines =
        core::SplitLines(FibreListing(r, {{2, 1, 1}}, kDirections));
    // One header line, then one blank separator plus 145 lines per direction (3 x 146), then one
    // closing empty line.
    ASSERT_EQ(lines.size(), 1u + 3u * (1u + 145u) + 1u);
    EXPECT_EQ(lines[0], "  h\t  k\t  l\tphi \tpsi\tphi1\tphi\tphi2\tODF\t");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[147], "");
    EXPECT_EQ(lines[293], "");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[148].substr(0, 26), "  2\t  1\t  1\t 30.00\t 45.00\t");
    // After listing, SamplePolAngles holds the last direction given.
    EXPECT_EQ(r.SamplePolAngles.phi, 90);
    EXPECT_EQ(r.SamplePolAngles.psi, 71.57L);
}

// Every listed orientation brings the (2 1 1) normal into its direction: g q = h/|h|
// for the orientation matrix g built here from the listed angles (2 decimals, so to
// about 1e-3); without an ODF every value is 1.00; the first and the last turn (0 and
// 360 degrees) are one orientation.
TEST(FibreListing, EveryLineIsOnTheFibre) {
    OrientationsRec r = CubicRecord();
    const std::vector<std::string> lines =
        core::SplitLines(FibreListing(r, {{2, 1, 1}}, kDirections));
    // The (2 1 1) normal scaled by 1 / sqrt 6 to unit length.
    const Extended h[3] = {2 / std::sqrt(Extended(6)), 1 / std::sqrt(Extended(6)),
                           1 / std::sqrt(Extended(6))};
    for (std::size_t b = 0; b < kDirections.size(); ++b) {
        const DirectionDeg& d = kDirections[b];
        const Extended q[3] = {std::sin(core::DegToRad(d.psi)) * std::cos(core::DegToRad(d.phi)),
                               std::sin(core::DegToRad(d.psi)) * std::sin(core::DegToRad(d.phi)),
                               std::cos(core::DegToRad(d.psi))};
        std::vector<std::vector<std::string>> block;
        // Block b starts after the header, the first blank line and b earlier blocks of 146 lines
        // each.
        for (int v = 0; v < 145; ++v)
            block.push_back(core::SplitTabFields(lines[2 + b * 146 + v]));
        for (const auto& f : block) {
            ASSERT_EQ(f.size(), 10u); // nine fields, each followed by a TAB
            EXPECT_EQ(f[8], "   1.00");
            Extended a[3];
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(core::TryParseNumber(f[5 + i], a[i]));
            const auto g = tt::BungeMatrix(a[0], a[1], a[2]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(g.m[i][0] * q[0] + g.m[i][1] * q[1] + g.m[i][2] * q[2], h[i], 1e-3L);
        }
        const auto first =
            tt::BungeMatrix(std::stold(block.front()[5]), std::stold(block.front()[6]),
                            std::stold(block.front()[7]));
        const auto last = tt::BungeMatrix(std::stold(block.back()[5]), std::stold(block.back()[6]),
                                          std::stold(block.back()[7]));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(first.m[i][j], last.m[i][j], 1e-3L);
    }
}

TEST(FibreListing, ValuesAreTheODFAlongTheFibre) {
    OrientationsRec r = CubicRecord();
    tt::FillBox(r, tt::CubicOrthoODF);
    const std::vector<std::string> lines =
        core::SplitLines(FibreListing(r, {{1, 1, 0}}, {{20, 60}}));
    for (int v = 0; v < 145; ++v) {
        const auto f = core::SplitTabFields(lines[2 + v]);
        Extended a[4];
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(core::TryParseNumber(f[5 + i], a[i]));
        // The tolerance covers the two-decimal rounding of the printed angles and value.
        EXPECT_NEAR(a[3], tt::CubicOrthoODF(a[0], a[1], a[2]), 0.02L);
    }
}

} // namespace
