// The ODF store written as text in the four layouts of "Write ODF". Angles in degrees,
// values as stored (the scale of the file the ODF was read from).
#pragma once

#include <functional>
#include <string>

#include "core/declare.hpp"

namespace kelvara::files {

// Layouts in the order of the chooser's kinds of file (1-based).
enum class ODFLayout {
    // One line per stored grid point: phi1 TAB PHI TAB phi2 (6 characters, 1 decimal)
    // TAB value (8, 5 decimals), after a column header "phi1 Phi phi2 value", so that
    // the file loads again as a four-column (MTEX-style) ODF.
    Columns = 1,
    // Sections phi1 = 0..90 (outer) of rows PHI = 0..90, each line a blank and the 19
    // values phi2 = 0..90 (8 characters, 5 decimals, no separator): 361 lines.
    Cube90 = 2,
    // The same for phi1 = 0..180: 703 lines.
    Box180 = 3,
    // Every stored point with all three angles at most 90, its value, then each of its
    // 96 cubic-orthorhombic equivalents that lies in that cube with the value there:
    // groups of phi1 TAB PHI TAB phi2 (5, 1 decimal) TAB value (6, 2 decimals) TAB.
    CubeOrthoEquivalents = 4,
};

// Called now and then with the fraction done (0..1).
using WriteProgress = std::function<void(Extended fraction)>;

// The text of the record's store in `layout`. The record must hold a full store
// (texture::HasODFArrays) with ODFNUMP points.
std::string ODFFileText(const OrientationsRec& record, ODFLayout layout,
                        const WriteProgress& progress = {});

} // namespace kelvara::files
