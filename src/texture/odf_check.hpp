// Check of a completed ODF for gaps: grid points that no value of the file reached,
// because the box the file covered holds no symmetric equivalent of them under the
// crystal and sample class (the expansion by symmetry operators marks them -1). This
// is what a wrong crystal or sample symmetry does to an ODF.
//
// Equal neighbours and zeros are no gaps: real ODFs have both (a uniform ODF is equal
// everywhere, the WIMV sections of a rolled sheet hold zero regions).
#pragma once

#include <string>

#include "texture/odf_read_result.hpp"

namespace kelvara::texture {

// The value the expansion by symmetry operators gives a point without an equivalent.
inline constexpr Extended NoEquivalentMark = -1;

struct ODFGaps {
    long count = 0;                       // number of grid points that are gaps
    Extended phi1 = 0, PHI = 0, phi2 = 0; // the first gap in index order, degrees
};

// Scans the full store of `record` (no gaps when the record holds no full store).
ODFGaps FindODFGaps(const OrientationsRec& record);

// The question put to the user when a loaded ODF has gaps; "Yes" uses the ODF as it
// is, "No" refuses it.
std::string ODFGapQuestion(const ODFGaps& gaps);

} // namespace kelvara::texture
