// Aggregate ("macro") elastic constants of an untextured polycrystal: the Voigt and
// Reuss averages and the self-consistent Kroener solution for spherical grains.
#pragma once

#include "core/declare.hpp"

namespace kelvara::elasticity {

// The self-consistent passes stop once a pass changes C1111 and C1122 by less than
// this in sum (GPa). Each pass shrinks the change by a factor of about 100 for common
// metals (about 5 for extreme anisotropy), so the constants then lie far inside the
// last decimal shown (4 for Cij, 5 for K, E, G). The last Newton correction of a pass
// is no such measure: with the Eshelby tensor fixed during a pass it can be 1e-9
// while the pass still moved the constants by 1e-4.
inline constexpr Extended KroenerPassThreshold = 1.0e-7L;
inline constexpr int KroenerMaxPasses = 10;

struct MacroConstResult {
    int passes = 0;               // self-consistent passes run (0 for the Voigt and Reuss averages)
    Extended change = 0;          // |dC1111| + |dC1122| of the last pass, GPa
    bool converged = true;        // false when the passes ended at KroenerMaxPasses unconverged
    bool singularCrystal = false; // Reuss: the single-crystal stiffness was pseudo-inverted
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
