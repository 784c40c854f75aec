/*
 * Builds grain compliances for the interaction models from tensors that share one frame.
 * VoigtCompliance and HillCompliance combine averages. SelfConsistentCompliance derives each
 * Kroener-type formula from the common factor X^-1 : dC that SelfConsistentGrainTerm returns.
 */
#include "elasticity/model_compliance.hpp"

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "elasticity/interaction_model.hpp"

namespace kelvara::elasticity {

using core::TensorAddScaled;
using core::TensorContract;

namespace {

// Takes its argument by value, so a caller can invert a temporary expression without a named copy.
Tensor4 Inverted(Tensor4 t, int code) {
    core::InvertOrPseudoInvert(t, code);
    return t;
}

} // namespace

Tensor4 VoigtCompliance(const Tensor4& Lr) {
    Tensor4 a = Lr;
    core::IsotropicAverage(a);
    return Inverted(a, core::inversion::Isotropic);
}

Tensor4 HillCompliance(const Tensor4& voigt, const Tensor4& reuss) {
    Tensor4 a = TensorAddScaled(voigt, reuss, 1);
    core::TensorScale(a, 0.5L);
    return a;
}

Tensor4 SelfConsistentGrainTerm(const Tensor4& C, const AggregateTerms& agg, int inversion) {
    const Tensor4 dC = TensorAddScaled(C, agg.L, -1);
    // agg.LW is L : W supplied by the caller, so dC + LW is X without forming L : W per grain.
    const Tensor4 xInv = Inverted(TensorAddScaled(dC, agg.LW, 1), inversion);
    return TensorContract(xInv, dC);
}

Tensor4 SelfConsistentCompliance(Integer code, const Tensor4& C, const AggregateTerms& agg,
                                 int inversion) {
    const Tensor4 xInvdC = SelfConsistentGrainTerm(C, agg, inversion);
    switch (code) {
    case model::Kroener:
        return TensorAddScaled(agg.M, TensorContract(xInvdC, agg.M), -1);
    case model::InverseKroener:
        return Inverted(TensorAddScaled(C, TensorContract(C, xInvdC), -1), inversion);
    case model::KroenerVariantA: {
        const Tensor4 t = Inverted(TensorContract(xInvdC, agg.M), inversion);
        return Inverted(TensorAddScaled(agg.L, t, -1), inversion);
    }
    // Every code other than 3, 4 and 7 takes the variant B formula; the switch does not check the
    // code.
    default: { // model::KroenerVariantB
        Tensor4 t = TensorAddScaled(C, TensorContract(C, xInvdC), -1);
        t = TensorAddScaled(t, agg.L, -1);
        return TensorAddScaled(agg.M, Inverted(t, inversion), -1);
    }
    }
}

} // namespace kelvara::elasticity
