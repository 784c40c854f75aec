// Weighted grain orientations written in the popLA-style WTS layout that the grain
// list reader takes (four header lines, then phi1, PHI, phi2 in degrees and the
// weight per grain), for crystal-plasticity codes and for "Load ODF".
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::files {

// The text of the first n grains of GOrient (angles in radians): the header
// "popla style WTS file, random grain orientations #=" n ", weights taken from ODF",
// "Bunge angles", "for all crystal symmetries", "phi1   PHI   phi2   weight", then
// phi1 TAB PHI TAB phi2 (7 characters, 2 decimals) TAB weight (6, 4 decimals).
std::string GrainListText(const GrainOrientations& grains, int n);

} // namespace kelvara::files
