// Newton iteration with a forward-difference Jacobian on selected components of a
// packed 21-component elastic-constant vector, keeping the vector in its symmetry
// class after every change.
#pragma once

#include <functional>
#include <span>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// F(x): the residual of the packed vector x as a packed vector (elements 1..21).
using PackedResidual = std::function<void(const FloatVec& x, FloatVec& F)>;

// Solves F(x)_ia[i] = 0 for the components x_ia[i] (ia lists element numbers 1..21).
// Each step forms the Jacobian by forward differences with h = |x1| / 1000 (one
// thousandth of C1111; 1e-3 when C1111 is 0), solves J d = -f by LU decomposition and
// adds d, applying SymmetrizeCijkl(x, ia[i], cls) after every change of a component.
// The vector is brought into the class first, and each difference starts from the
// whole unperturbed vector. Stops when sum|f| <= tolf, when sum|d| <= tolx, after
// maxSteps steps, or at a singular Jacobian. Returns sum|d| of the last correction
// (0 when the first residual was already below tolf).
Extended NewtonSolve(FloatVec& x, std::span<const int> ia, int maxSteps, Extended tolf,
                     Extended tolx, int cls, const PackedResidual& residual);

} // namespace kelvara::elasticity
