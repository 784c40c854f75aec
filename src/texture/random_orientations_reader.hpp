// Reading a random orientation set (random_orientation_set.hpp) as the weighted grains
// of a calculation.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::texture {

// Reads the first n grains of the WTS file into GOrient of `record` (phi1, phi, phi2 in
// radians and weight, n elements each) and replaces every weight by the record's
// ODFValue at the grain (1 without an ODF in use), whatever the file's fourth column
// said. Returns "" on success; otherwise a message naming the file and the reason (it
// cannot be read, is no grain list, holds fewer than n grains, or n < 1), and the record
// is unchanged.
std::string ReadRandomOrientations(OrientationsRec& record, const std::string& fileName, int n);

} // namespace kelvara::texture
