// Symmetrically equivalent orientations g' = C g S of an orientation g (crystal
// operators C, sample operators S; see symmetry_operators.hpp). Euler angles in
// degrees, as the ODF grid and the files use them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/declare.hpp"
#include "core/function_ref.hpp"
#include "crystallography/symmetry_operators.hpp"

namespace kelvara::crystallography {

// Bunge angles in degrees: phi1, phi2 in [0, 360), PHI in [0, 180].
struct EquivalentAngles {
    Extended phi1 = 0, PHI = 0, phi2 = 0;
};

// The first equivalent, in the order sample operator (outer) then crystal operator
// (inner), set A, whose angles are at most M1, MP, M2 (degrees, with a tolerance of
// 1e-5 rad). Since the identities come first, an orientation inside the region is
// its own representative. No value when no equivalent lies in the region.
std::optional<EquivalentAngles> EquivalentInRegion(Integer crystalClass, Integer sampleClass,
                                                   Extended phi1, Extended PHI, Extended phi2,
                                                   Extended M1, Extended MP, Extended M2);

// The n-th (1..96) cubic-crystal, orthorhombic-sample equivalent, whatever the classes
// of the cell and the sample: CubicOps[(n - 1) mod 24 + 1] g OrthoSampleOps[ceil(n / 24)].
// n = 1 gives the input tidied into the ranges. No value for n outside 1..96. The ODF
// value there is the texture's ODFValue at these angles (in radians).
std::optional<EquivalentAngles> SymmetricEquivalent(int n, Extended phi1, Extended PHI,
                                                    Extended phi2);

// All equivalents C g S, sample operators outer and crystal operators inner, in table
// order (duplicates kept: an orientation on a symmetry element repeats).
std::vector<EquivalentAngles> SymmetricEquivalents(Integer crystalClass, Integer sampleClass,
                                                   OperatorSet set, Extended phi1, Extended PHI,
                                                   Extended phi2);

// Layouts of the equivalent-positions files: one line per equivalent, phi1 TAB PHI
// TAB phi2 TAB value, no header.
//   Plain  (the "Sym-Equi Positions" button): crystal set B; angles in 6 characters
//          with 1 decimal, value in 5 with 1 decimal.
//   Record ("Write Sym Eq. Pos"): crystal set A; angles 6 characters with 2 decimals,
//          value 6 with 4 decimals.
enum class EquivalentsLayout { Plain, Record };

// Value of the ODF at an orientation given in radians (phi1, PHI, phi2). Without an ODF
// the caller passes a function that returns 1.
using OrientationValue = core::FunctionRef<Extended(Extended, Extended, Extended)>;

// The text of an equivalent-positions file ("\n" line ends).
std::string SymmetricEquivalentsText(EquivalentsLayout layout, Integer crystalClass,
                                     Integer sampleClass, Extended phi1, Extended PHI,
                                     Extended phi2, OrientationValue value);

} // namespace kelvara::crystallography
