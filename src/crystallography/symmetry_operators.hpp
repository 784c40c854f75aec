// Rotation operators of the crystal and sample symmetry classes, and the signed
// index permutations applied to a reflection hkl.
//
// An orientation g (sample-to-crystal, Bunge) has the equivalents g' = C g S with C
// from the crystal's operator set and S from the sample's. Every operator is a proper
// rotation written in the Cartesian crystal (C) or sample (S) frame.
#pragma once

#include <array>
#include <span>

#include "core/declare.hpp"

namespace kelvara::crystallography {

// Point-group rotations, in the order in which every search visits them.
extern const std::array<Tensor2, 24> CubicOps;      // O: 432
extern const std::array<Tensor2, 12> HexagonalOps;  // D6: 622 (1-6 the 6-fold axis along Z)
extern const std::array<Tensor2, 8> TetragonalOps;  // D4: 422 (1-4 the 4-fold axis along Z)
extern const std::array<Tensor2, 4> OrthoSampleOps; // D2: 222 with the diads along X, Y, Z
extern const std::array<Tensor2, 2> TwofoldZOps;    // 2 along Z
extern const std::array<Tensor2, 2> TwofoldYOps;    // 2 along Y

// Two choices of crystal operators exist. Set A serves the search for an equivalent
// in a reduced Euler region and the record variant of the equivalents writer; set B
// serves the plain equivalents writer (it differs only for the isotropic class,
// which takes all cubic operators there).
enum class OperatorSet { A, B };

// Crystal operators of class SYS (0 "isotropic" ... 10 "triclinic"):
//   0 isotropic     A: identity            B: CubicOps (24)
//   1 cubic         CubicOps (24)
//   2 hexagonal     HexagonalOps (12)
//   3 tetragonal1   TetragonalOps (8)        4 tetragonal2  first 4 (the 4-fold axis)
//   5 trigonal1     D3 (6): the 3-fold axis along Z and the diads along X and at
//                   60 and 120 degrees from it, the group that leaves a -3m stiffness
//                   with C14 (and C15 = 0) unchanged
//   6 trigonal2     HexagonalOps first 3 (the 3-fold axis)
//   7 orthorhombic  OrthoSampleOps (4): the diads along the crystal's X, Y, Z, which
//                   are its a, b, c in every frame setting
//   8 monoclinic1   TwofoldYOps             9 monoclinic2  TwofoldZOps
//  10 triclinic     identity
// Any other value: identity.
std::span<const Tensor2> CrystalOperators(Integer crystalClass, OperatorSet set);

// Sample operators of class SYMMETRY: 7 OrthoSampleOps, 8 TwofoldYOps,
// 9 TwofoldZOps, every other value (0, 2, 10, ...) the identity.
std::span<const Tensor2> SampleOperators(Integer sampleClass);

// The 24 signed index permutations of a reflection: variant n maps (h, k, l) to
// signed (h, k, l) for n = 1..8, signed (k, l, h) for 9..16, signed (k, h, l) for
// 17..24 (including improper ones).
extern const std::array<Tensor2, 24> HKLVariants;

// The n-th variant of hkl (n = 1..24); any other n returns hkl unchanged.
hklarray ApplyHKLVariant(int n, const hklarray& hkl);

} // namespace kelvara::crystallography
