// The six cell parameters as the user types them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::crystallography {

// Texts of a, b, c (length unit) and alpha, beta, gamma (degrees), in this order.
using CellTexts = std::array<std::string, 6>;

// Converts the six texts into a, b, c, alpha, beta, gamma of cell (angles in radians);
// derived fields are not touched (build the cell afterwards). Returns the messages for
// the texts that are not numbers, in field order ("Not a valid input for a!" ...); such
// a field takes the leading numeric part of its text (0 when there is none, as for an
// empty text).
std::vector<std::string> ReadCellParameters(const CellTexts& texts, CrystalData& cell);

} // namespace kelvara::crystallography
