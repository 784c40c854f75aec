// Names of the symmetry classes 0..10 of elastic tensors, used for the crystal
// (Cryst.SYS) and for the sample (SYMMETRY), and of the method codes of InvertTensor,
// which for 0..10 are these classes.
#pragma once

namespace kelvara::core {

namespace symmetry {
inline constexpr int Isotropic = 0;
inline constexpr int Cubic = 1;
inline constexpr int Hexagonal = 2; // transversely isotropic about Z for a sample
inline constexpr int Tetragonal1 = 3;
inline constexpr int Tetragonal2 = 4;
inline constexpr int Trigonal1 = 5;
inline constexpr int Trigonal2 = 6;
inline constexpr int Orthorhombic = 7;
inline constexpr int MonoclinicDiadY = 8; // "monoclinic1": C15, C25, C35, C46 free
inline constexpr int MonoclinicDiadZ = 9; // "monoclinic2": C16, C26, C36, C45 free
inline constexpr int Triclinic = 10;
} // namespace symmetry

// Method codes of InvertTensor besides the classes themselves (0, 1 cubic closed
// formula; 2 transversely isotropic closed formula; 3..10 the general inversion).
namespace inversion {
inline constexpr int Isotropic = symmetry::Isotropic;  // cubic closed formula
inline constexpr int Transverse = symmetry::Hexagonal; // closed formula, axis 3
inline constexpr int Triclinic = symmetry::Triclinic;  // general, through the 6x6 form
inline constexpr int General = 11;                     // general, through the 6x6 form
inline constexpr int Orthotropic = 21;                 // closed formula in the symmetry axes
} // namespace inversion

} // namespace kelvara::core
