// Reader of the generic ODF export of MTEX: a header line holding "phi1", "Phi" and
// "phi2" within the first 10 lines, then one line per grid point with phi1, Phi,
// phi2 (degrees, 5-degree grid) and the value as its first four words.
#pragma once

#include <string>

#include "texture/odf_read_result.hpp"

namespace kelvara::texture {

// Reads the data lines up to the end of the file or an empty line. A line that does
// not hold four numbers on the grid brings the question "Error reading line " + n +
// ": " + line + ". Continue?" (n counts the data lines from 1): No gives up the read,
// Yes keeps the values read so far. The sample class follows from the box the file
// covered (7, 8 or 10); unless the file covers the full grid, ExpandODF(mode)
// completes it. Only a complete success replaces the store of `record`.
// The column header of an export: a line that holds "phi1", "Phi" and "phi2".
bool IsMTEXHeader(const std::string& line);
inline constexpr const char* MTEXHeaderMissing =
    "no line within the first 10 holds the column names phi1, Phi and phi2";

ODFReadResult LoadODFMTEX(const std::string& fileName, OrientationsRec& record, int mode,
                          const YesNoQuestion& ask);

} // namespace kelvara::texture
