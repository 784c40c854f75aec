// Directional Young's moduli, shear moduli and Poisson ratios of an aggregate
// stiffness in the sample axes, and the orthotropic stiffness built back from them.
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::elasticity {

struct EngineeringConstants {
    std::array<Extended, 3> E{};           // E1, E2, E3 = 1/s1111, 1/s2222, 1/s3333 (GPa)
    std::array<Extended, 3> G{};           // G1, G2, G3 = C1212, C1313, C2323 (GPa)
    Extended nu12 = 0, nu13 = 0, nu23 = 0; // nu_ij = -eps_jj/eps_ii under sigma_ii = 1
    Extended nu21 = 0, nu31 = 0, nu32 = 0;
};

// From the packed aggregate stiffness: s := its inverse with the method code
// `symmetry`; E_i := 1/s_iiii; nu_ij := -s_jjii/s_iiii; G from the stiffness itself.
EngineeringConstants CalcBulkConst(const FloatVec& aggregate, Integer symmetry);

// The aggregate stiffness with C11, C22, C33, C12, C13, C23, C66, C55, C44 rebuilt
// from the engineering constants (orthotropic relations, with
// D = 1/(1 - nu12 nu21 - nu13 nu31 - nu23 nu32 - 2 nu21 nu32 nu13)); every other
// element keeps its value from `aggregate`.
FloatVec ReCalcMacroConst(const FloatVec& aggregate, const EngineeringConstants& e);

} // namespace kelvara::elasticity
