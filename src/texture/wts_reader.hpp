// Reader of popLA-style WTS lists of weighted grains: four free header lines, then
// one grain per line with phi1, PHI, phi2 (Bunge, degrees) and the weight as its
// first four words; further words are ignored. Words are separated by blanks, TABs
// or the other word delimiters; a line without any word is a grain at (0, 0, 0) with
// weight 0.
#pragma once

#include <string>

#include "texture/odf_read_result.hpp"

namespace kelvara::texture {

// Fills GOrient of `record` (angles in radians) when every grain line holds four
// numbers (and at most 8 words and 8 TAB-separated fields) and the weights add up to more than 0;
// otherwise the record is unchanged and the result carries "ODF NOT read. Check file and type!".
// phi1, phi, phi2 and weight get one element per grain; the other six arrays of GOrient grow in
// steps of 1000 as the list did.
ODFReadResult ReadWTSFile(const std::string& fileName, OrientationsRec& record);

} // namespace kelvara::texture
