// The random orientation sets shipped beside the programs: "random" + N + ".wts" for
// each size of the orientation-count list, in the WTS layout (four header lines, then
// phi1, PHI, phi2 in degrees and the weight 1 per line). They are produced at build
// time by a generator of our own, so that every platform ships the same sets.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

// The sizes of the orientation-count list, in its order.
inline constexpr std::array<int, 8> RandomSetSizes = {228,   666,   1464,  4572,
                                                      10416, 19860, 33768, 64890};

// "random" + n + ".wts".
std::string RandomOrientationFileName(int n);

// n orientations drawn uniformly from SO(3) (Haar measure): uniform unit quaternions
// (Shoemake's construction) from a 64-bit Mersenne twister seeded from n alone, its raw
// integers mapped to [0, 1) by their upper 53 bits, so the set does not depend on the
// standard library's distributions. Angles in radians (EulerFromMatrix ranges).
std::vector<EulerAnglesRec> RandomOrientationSet(int n);

// The file text of the set of size n: four header lines (the fourth "B" and n), then one grain per
// line with the angles in degrees to 4 decimals and the weight 1.
std::string RandomOrientationSetText(int n);

} // namespace kelvara::texture
