// Aggregate ("macro") elastic constants of an untextured polycrystal: the Voigt and
// Reuss averages and the self-consistent Kroener solution for spherical grains.
#pragma once

#include "core/declare.hpp"

namespace kelvara::elasticity {

// The self-consistent passes stop once the sum of the magnitudes of the last Newton
// correction (GPa) falls below this: the aggregate constants then no longer change
// in the 5 decimals of the moduli fields (nor the 6 of Poisson's ratio).
inline constexpr Extended KroenerPassThreshold = 1.0e-9L;
inline constexpr int KroenerMaxPasses = 10;

struct MacroConstResult {
    int passes = 0;     // self-consistent passes run (0 for the Voigt and Reuss averages)
    Extended error = 0; // sum |d| of the last Newton correction of the last pass
};

// Replaces the single-crystal constants v (packed, GPa) by the aggregate constants of
// an untextured polycrystal for the model code of the selected button: 2 (Reuss) the
// Reuss average (the compliance inverted with Cryst.SYS); 0 and 1 (Voigt, MVoigt)
// the Voigt average; every other code the Kroener solution (Kroener 1958): passes of
// at most 2 Newton steps on C1111, C1122 of an isotropic aggregate L with the sphere's
// Eshelby tensors of the trial aggregate, residual
//   F(L) = L - [IsotropicAverage((Lr + L : W - L)^-1)]^-1 : S,
// at most KroenerMaxPasses passes. Sets ortn.Lr := the expansion of the input v; the
// passes work on a private copy of the record (spherical grain, SYMMETRY 0).
MacroConstResult CalcIsoMaConst(OrientationsRec& ortn, FloatVec& v, Integer modelCode);

// Moduli of the isotropic part shown beside the aggregate constants: K = (C1111 +
// 2 C1122)/3, G = C1212, E = 9 K G / (3 K + G), nu = (3 K - 2 G) / (2 (3 K + G)).
struct IsotropicModuli {
    Extended K = 0, E = 0, G = 0, nu = 0;
};
IsotropicModuli AggregateModuli(const FloatVec& v);

// The isotropic stiffness of Young's modulus E and Poisson's ratio nu:
// C11 = (1 - nu) E / ((1 - 2 nu)(1 + nu)), C12 = nu E / ((1 - 2 nu)(1 + nu)),
// C44 = (C11 - C12)/2.
Tensor4 IsotropicStiffness(Extended E, Extended nu);

} // namespace kelvara::elasticity
