// Whether single-crystal constants can belong to a stable crystal: the elastic
// energy 1/2 eps : C : eps must be positive for every strain, that is the 6x6
// stiffness matrix (Voigt, no factors) must be positive definite (Born 1940; the
// conditions per class after Mouhat and Coudert, Phys. Rev. B 90, 224104 (2014)).
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// Empty when the constants (packed vector, GPa) are positive definite; otherwise the
// first condition that fails, with the values, e.g. "C44 > 0 (C44 = 0)". The
// conditions tried in order: every diagonal constant positive; for the classes with
// C11 = C22 (cubic, hexagonal, tetragonal, trigonal) C11 > |C12|; cubic C11 + 2 C12 > 0;
// hexagonal, tetragonal and trigonal C33 (C11 + C12) > 2 C13^2; and for every class
// the leading minors of the whole 6x6 matrix (Sylvester's criterion).
std::string StiffnessStabilityProblem(const FloatVec& a, Integer crystalClass);

} // namespace kelvara::elasticity
