// Stress in one grain of an aggregate under a macroscopic stress, the grain taken as an
// ellipsoidal inclusion in the aggregate's stiffness (Eshelby 1957; Mura 1987, ch. 4).
#pragma once

#include "core/declare.hpp"

namespace kelvara::plasticity {

// With C the grain's stiffness in the sample frame, L and M the aggregate's stiffness
// and compliance and W the inverse Eshelby tensor of the grain shape in L, the
// concentration A = (C - L + L:W)^-1 : (C - L) gives the grain strain (I - A) : M : Sigma.
enum class InclusionVariant {
    // sigma = C : (M - A : M) : Sigma, the grain stress of the inclusion's strain.
    StrainConcentration = 3,
    // sigma = C : (C - C : A)^-1 : Sigma, the concentration applied inversely.
    InverseConcentration = 4,
};

// Grain stress in the sample frame for the macroscopic stress Sigma (sample frame) and
// the grain orientation (Bunge, radians), from Lr (crystal frame), L, M and W of the
// record (as CalcInit leaves them). Both inverses are the general 6x6 inversion with its
// pseudo-inverse fallback; an isotropic grain in an aggregate of its own constants
// carries Sigma itself under both variants.
Tensor2 InclusionGrainStress(InclusionVariant variant, const Tensor2& Sigma,
                             const OrientationsRec& record, const EulerAnglesRec& orientation);

} // namespace kelvara::plasticity
