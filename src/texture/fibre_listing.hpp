// The fibre of a reflection as a list of orientations: for each measurement direction,
// the Bunge angles of every grain whose (hkl) normal lies along it, turned about the
// direction in steps of 2.5 degrees from 0 to 360 (both included), with the ODF there.
#pragma once

#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

// A measurement direction in degrees.
struct DirectionDeg {
    Extended phi = 0, psi = 0;
};

inline constexpr int FibreListingLines = 145; // turns 0, 2.5, ..., 360 degrees

// The listing: the header "  h\t  k\t  l\tphi \tpsi\tphi1\tphi\tphi2\tODF\t", then for each
// direction an empty line and 145 lines of h, k, l (3.0), phi, psi (6.2), phi1, PHI, phi2
// (7.2, degrees) and the ODF (7.2, 1 without an ODF in use), each followed by a TAB;
// one empty line at the end. "\n" ends every line. record.SamplePolAngles := the last
// direction in degrees (as the window keeps it).
std::string FibreListing(OrientationsRec& record, const hklarray& hkl,
                         const std::vector<DirectionDeg>& directions);

} // namespace kelvara::texture
