// Reader of popLA ODF section files: sections of 19 x 19 values on a 5-degree grid,
// each with a title line, a fixed-column header, 19 rows and one separating line,
// until the end of the file or a block whose header says "PROJ".
//
// Header columns (from 1): 2-5 section type "SODB", "SHDB" (sections of constant
// phi1, rows PHI, columns phi2) or "CHDB", "CODB" (constant phi2, rows PHI, columns
// phi1); 6-10 row step; 11-15 largest row angle; 16-20 column step; 21-25 largest
// column angle; 51-55 section angle (degrees). Row lines: column 1 ignored, then 19
// fields of 4 characters (values of 1000 and more run into their neighbours).
#pragma once

#include <string>
#include <string_view>

#include "texture/odf_read_result.hpp"

namespace kelvara::texture {

// Reads the file into a private store, derives the sample class from the last
// section (phi1 80..95: 7, 175..185: 9, 180 and beyond: 10), completes the covered
// box (hexagonal files with a largest column angle of 60 set the crystal class to 2
// and are always expanded by operators) and expands it with ExpandODF(mode). Only a
// complete success replaces the store of `record`; otherwise the record is unchanged.
// A section header: one of the four section types in columns 2-5.
bool IsPopLASectionHeader(std::string_view line);
inline constexpr const char* PopLAHeaderExpected =
    "SODB, SHDB, CHDB or CODB in columns 2-5, the section angle in columns 51-55";

ODFReadResult ReadPopLAODF(const std::string& fileName, OrientationsRec& record, int mode);

} // namespace kelvara::texture
