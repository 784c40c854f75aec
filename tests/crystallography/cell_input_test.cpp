/*
 * Tests ReadCellParameters, which fills a cell from six texts in the order a, b, c, alpha, beta,
 * gamma, storing angles in radians and returning one message per rejected field, in field order.
 * BuildCrystalData then judges the result: Valid for the iron cube, EdgeNotPositive after the
 * failures.
 */
#include <gtest/gtest.h>

#include "core/angle_functions.hpp"
#include "crystallography/cell_input.hpp"
#include "crystallography/unit_cell.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;

TEST(ReadCellParameters, DefaultIronCellReadsWithoutMessages) {
    CrystalData cell;
    const auto messages = ReadCellParameters({"2.868", "2.868", "2.868", "90", "90", "90"}, cell);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(cell.a, 2.868L);
    EXPECT_EQ(cell.c, 2.868L);
    EXPECT_EQ(cell.beta, core::DegToRad(90));
    EXPECT_EQ(BuildCrystalData(cell), CellStatus::Valid);
}

TEST(ReadCellParameters, EveryBadFieldHasItsMessageAndKeepsItsLeadingNumber) {
    CrystalData cell;
    // Fields b and alpha parse fully, so four of the six give messages.
    const auto messages = ReadCellParameters({"2,868", "3", "", "90", "9o", "x120"}, cell);
    const std::vector<std::string> expected = {
        "Not a valid input for a!", "Not a valid input for c!", "Not a valid input for beta!",
        "Not a valid input for gamma!"};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(cell.a, 2); // decimal comma: the leading "2"
    EXPECT_EQ(cell.b, 3);
    EXPECT_EQ(cell.c, 0);                    // empty text
    EXPECT_EQ(cell.beta, core::DegToRad(9)); // "9o"
    EXPECT_EQ(cell.gamma, 0);
    // The caller can then report the cell itself.
    EXPECT_EQ(BuildCrystalData(cell), CellStatus::EdgeNotPositive);
}
