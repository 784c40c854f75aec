// Stress factors of one measurement direction n = (sin psi cos phi, sin psi sin phi,
// cos psi), in the two conventions the system uses. Every routine that builds stress
// factors takes the direction's angles in the order psi, phi (radians).
//
//   StressFactorTensor   the tensor components F_ij = sum_kl n_k n_l A_klij of a
//                        compliance A: the strain along n is sum_ij F_ij sigma_ij, so
//                        the coefficient of a shear stress sigma_23 = sigma_32 is split
//                        over F_23 and F_32. The elasticity layer computes these.
//   StressFactorColumns  the worksheet's columns F11, F22, F33, F23, F13, F12: the
//                        coefficients of sigma_11, sigma_22, sigma_33, sigma_23,
//                        sigma_13, sigma_12 with each shear stress counted once, so the
//                        strain is sum_k F_k sigma_k. Stress evaluation, strain
//                        prediction, stress factor files and fits read these.
//
// ToColumns and ToTensor are the one conversion between them.
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::core {

// Tensor components (see above); indexed 1..3 like every Tensor2.
struct StressFactorTensor : Tensor2 {};

// Worksheet columns (see above); indexed 0..5 in the order F11, F22, F33, F23, F13, F12.
struct StressFactorColumns {
    std::array<Extended, 6> v{};
    Extended& operator[](int k) { return v[k]; }
    const Extended& operator[](int k) const { return v[k]; }
    bool operator==(const StressFactorColumns&) const = default;
};

// Stresses in the order of the columns: sig_11, sig_22, sig_33, sig_23, sig_13, sig_12.
using StressColumns = std::array<Extended, 6>;

// F11, F22, F33, F23 + F32, F13 + F31, F12 + F21: the whole coefficient of each shear
// stress, also where F is not symmetric.
StressFactorColumns ToColumns(const StressFactorTensor& F);

// The symmetric tensor whose columns these are: each shear coefficient split in halves.
StressFactorTensor ToTensor(const StressFactorColumns& F);

// The strain sum_k F_k sigma_k, in the units of F times those of sigma.
Extended StrainOf(const StressFactorColumns& F, const StressColumns& sigma);

} // namespace kelvara::core
