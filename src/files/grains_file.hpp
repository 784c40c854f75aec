// Grains files (.grn): a batch of stress factor cases, each a reflection, a measurement
// direction, an ellipsoidal grain shape with its orientation and a grain-interaction
// model code, and the result file with one line per case.
//
// A case is twelve values separated by blanks or TABs and may wrap onto the following
// lines; whatever follows the twelfth value on its line is ignored, and empty lines
// between cases are skipped:
//   h k l  phi psi (degrees)  a b c (axis lengths along x, y, z)
//   phi1 Phi phi2 (ellipsoid orientation, radians, only stored and echoed)  model code
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/declare.hpp"
#include "core/stress_factors.hpp"

namespace kelvara::files {

struct GrainCase {
    hklarray hkl;
    Extended phi = 0, psi = 0; // degrees
    EllipsoidAxisLength axes;
    EulerAnglesRec orientation; // radians
    Integer model = 0;
    int line = 0; // 1-based line of the file where the case starts
};

struct GrainCases {
    std::vector<GrainCase> cases; // every case read before the first fault
    std::string error;            // empty when the whole file was read; names file and line
    bool complete() const { return error.empty(); }
};

// Reads cases until the end of the text or the first fault: a value that is not a
// number (the model code a whole number), a text that ends within a case, a reflection
// (0 0 0) or axes that are no ellipsoid (GrainShapeMessage). `fileName` is for the
// message only.
GrainCases ParseGrainCases(std::string_view text, const std::string& fileName);

// The file's cases; a file that cannot be read gives no case and the reason.
GrainCases ReadGrainsFile(const std::string& fileName);

// The result line of a case, fields separated by TAB, "\n" at the end: h, k, l (2.0),
// phi, psi (5.1), a, b, c (5.3), phi1, Phi, phi2 in degrees (5.1), the model code
// (width 2) and F11, F22, F33, F23, F13, F12 times 1000 (fixed, 9 significant digits, at
// most 6 decimals; tensor components, so a shear factor is half the coefficient of its
// shear stress), or "n/a" for each when `F` is null.
std::string GrainResultLine(const GrainCase& c, const core::StressFactorTensor* F);

} // namespace kelvara::files
