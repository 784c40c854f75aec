// Symmetry classes 0..10 of elastic tensors (isotropic ... triclinic): which of the 21
// constants are free, derived or zero, and the operations that impose a class.
// Constants are numbered in the packed 21-vector order (C11 -> 1, C16 -> 2, C15 -> 3,
// C12 -> 4, C14 -> 5, C13 -> 6, C66 -> 7, C56 -> 8, C26 -> 9, C46 -> 10, C36 -> 11,
// C55 -> 12, C25 -> 13, C45 -> 14, C35 -> 15, C22 -> 16, C24 -> 17, C23 -> 18,
// C44 -> 19, C34 -> 20, C33 -> 21).
#pragma once

#include <span>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// Number of symmetry classes; class indices run from 0 to SymmetryClassCount - 1.
inline constexpr int SymmetryClassCount = 11;

// The components that the calculations compute or fit for class cls (its size is the
// count); empty for a class outside 0..10.
std::span<const int> IndependentComponents(int cls);

// The components that class cls sets to zero; empty for triclinic and outside 0..10.
std::span<const int> ZeroComponents(int cls);

// Applies the relations of class cls that belong to component n to the constants
// v[1..21], then sets the zero constants of the class to 0. Relations are imposed
// by taking the mean of the related constants (before the step) or by copying;
// applying it twice changes nothing. A class outside 0..10 leaves v alone.
void SymmetrizeCijkl(Extended* v, int n, int cls);
void SymmetrizeCijkl(FloatVec& v, int n, int cls);

// Packs the tensor, applies SymmetrizeCijkl for n = 1..21 in this order, expands it.
void SymmetrizeTensor(Tensor4& t, int cls);

} // namespace kelvara::elasticity
