// Inversion of fourth-rank elastic tensors: stiffness to compliance and back.
#pragma once

#include "core/declare.hpp"
#include "core/symmetry_class.hpp"

namespace kelvara::core {

// How InvertTensor treated the tensor.
enum class InversionResult {
    Inverted,       // exact inverse (closed formula or the 6x6 form)
    PseudoInverted, // singular: singular-value inverse
    NotConverged,   // singular, and its singular values did not converge (a NaN, for
                    // one): the pseudo-inverse is not to be trusted
    Unchanged,      // zero diagonal or a code without a method
};

// Replaces T by its inverse. Method codes: 0, 1 cubic/isotropic closed formula;
// 2 transversely isotropic about axis 3; 21 orthotropic in its symmetry axes;
// 3..11 general inversion of the 6x6 form; any other code leaves T unchanged, as
// does T1111 = T2222 = T3333 = 0. A closed formula reads only the components of its
// symmetry. A singular tensor falls back to PseudoInvertTensor, also where a closed
// formula meets a zero denominator. Method codes have names in symmetry_class.hpp.
// Where the user gave the tensor, the caller says so when it was singular.
[[nodiscard]] InversionResult InvertTensor(Tensor4& t, int code);

// InvertTensor where the singular-value inverse of a singular tensor is the intended
// result: the formulas inside the grain-interaction models, the Eshelby and averaging
// steps and the fits, which run on tensors the user already was told about (or whose
// outcome is judged as a whole, as the fibre means with n/a).
void InvertOrPseudoInvert(Tensor4& t, int code);

// Singular-value inverse of T through the 81x81 system
// sum_vw T_jkvw u(m,b,v,w) = I_jkmb, singular values below 1e-5 of the largest
// dropped; T'_vwmb := u(m,b,v,w). The system is block diagonal (nine copies of the
// 9x9 matrix T_(jk)(vw)) and is solved as such. False when the decomposition did not
// converge (DecomposeSVD).
[[nodiscard]] bool PseudoInvertTensor(Tensor4& t);

} // namespace kelvara::core
