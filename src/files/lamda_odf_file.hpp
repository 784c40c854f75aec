// Fibre ("lamda") ODF files: the orientations that bring a crystal plane normal into
// one sample direction, turned by lambda about it, with the ODF there. Lambda runs
// over 2 pi c / steps for c = 0 .. steps (both ends). Angles in the files in degrees.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::files {

enum class LamdaLayout {
    // All 24 index variants of hkl side by side: a header "lamda" TAB and per variant
    // its indices (2 characters each) TAB blank TAB blank TAB blank TAB; per lambda
    // the lambda TAB and per variant phi1 TAB PHI TAB phi2 TAB value TAB (7
    // characters, 2 decimals), angles and value of the same orientation; a last line
    // "sum" TAB and per variant the sum of its values (7, 1 decimal) TAB blank TAB
    // blank TAB blank TAB.
    AllVariants = 1,
    // Only orientations whose three angles are at most 90 degrees (the cubic-
    // orthorhombic region), one line each: phi1 TAB PHI TAB phi2 TAB value TAB.
    CubeOrthoRegion = 2,
};

// The text for the sample direction (psi_s, phi_s, radians) and the reflection hkl of
// the record's cell, with the record's ODF (1 without an ODF in use). Variants whose
// indices give no plane normal are left out of the region layout and written with
// zero angles in the other.
std::string LamdaODFText(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                         const hklarray& hkl, int steps, LamdaLayout layout);

} // namespace kelvara::files
