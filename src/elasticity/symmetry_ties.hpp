// Ties of the symmetry classes read from one changed constant: when a fit moves
// constant n, the constants that the class makes equal to it (or to its negative)
// follow it, instead of the mean that SymmetrizeCijkl takes. A fitted C11 of a cubic
// crystal then carries C22 and C33 with it, so that its derivative and its
// uncertainty are those of the one cubic constant, not a third of them.
#pragma once

#include "core/declare.hpp"

namespace kelvara::elasticity {

// On the constants v[1..21] of class cls (packed order): the constants tied to n take
// the value of n (with the sign of the relation, e.g. C24 = -C14), the constants that
// follow from others are recomputed (C66 = (C11 - C12)/2 for the isotropic,
// hexagonal and trigonal classes, and C44 = C55 = C66 for the isotropic one) and the
// zero constants of the class are set to 0. A derived or zero constant as n is
// overwritten like any other. Classes 7 to 10 tie nothing; outside 0..10 nothing
// changes.
void TieToComponent(Extended* v, int n, int cls);

} // namespace kelvara::elasticity
