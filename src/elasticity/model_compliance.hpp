// The grain compliance formulas of the grain-interaction models (eps_grain = A :
// sigma_macro, 1/GPa), written once for both places that use them: the untextured DECs
// (every tensor in the crystal frame) and one grain of a diffracting fibre (every
// tensor in the sample frame). The tensors passed in must share one frame.
#pragma once

#include "core/declare.hpp"

namespace kelvara::elasticity {

// Voigt: one common strain in every grain, the compliance of the isotropic mean of the
// single-crystal stiffness, (IsotropicAverage(Lr))^-1 by the isotropic closed formula.
// The same for every grain orientation and frame.
Tensor4 VoigtCompliance(const Tensor4& Lr);

// Hill: the mean (A_Voigt + A_Reuss) / 2 of the two bounds' compliances.
Tensor4 HillCompliance(const Tensor4& voigt, const Tensor4& reuss);

// What the self-consistent models read besides the grain: the aggregate stiffness L,
// its compliance M and L : W (W the inverse Eshelby tensor of the grain shape).
struct AggregateTerms {
    const Tensor4& L;
    const Tensor4& M;
    const Tensor4& LW;
};

// The models of Kroener's kind for a grain of stiffness C in the aggregate: with
// dC = C - L, X = dC + L : W and every inversion by the method code `inversion`
//   3 Kroener        M - X^-1 : dC : M                    (Kroener 1958)
//   4 inv. Kroener   (C - C : X^-1 : dC)^-1
//   7 Kroener var. A (L - (X^-1 : dC : M)^-1)^-1
//   8 Kroener var. B M - (C - C : X^-1 : dC - L)^-1
// A singular tensor on the way takes its singular-value inverse: the textured means
// find a mean without a limit from the result. Only codes 3, 4, 7 and 8.
Tensor4 SelfConsistentCompliance(Integer code, const Tensor4& C, const AggregateTerms& aggregate,
                                 int inversion);

// X^-1 : dC of a grain of stiffness C, the part of every formula above that depends on
// the grain besides C itself. The Kroener compliance M - (X^-1 : dC) : M is affine in
// it, so a mean over many grains may average it first and contract with M once.
Tensor4 SelfConsistentGrainTerm(const Tensor4& C, const AggregateTerms& aggregate, int inversion);

} // namespace kelvara::elasticity
