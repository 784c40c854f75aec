/*
 * Computes one grain's stress as an inclusion. The crystal stiffness is rotated into the sample
 * frame, the concentration A is formed from its contrast with the aggregate, and the chosen
 * variant maps Sigma through it.
 */
#include "plasticity/inclusion_grain_stress.hpp"

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"

namespace kelvara::plasticity {

namespace {

// Works on a copy, so the record's tensors stay unchanged; a singular tensor gets its
// pseudo-inverse.
Tensor4 Inverse(Tensor4 t) {
    core::InvertOrPseudoInvert(t, core::inversion::General);
    return t;
}

} // namespace

Tensor2 InclusionGrainStress(InclusionVariant variant, const Tensor2& Sigma,
                             const OrientationsRec& record, const EulerAnglesRec& orientation) {
    using core::TensorAddScaled;
    using core::TensorContract;
    const Tensor2 toSample =
        crystallography::InverseEulerMatrix(orientation.phi1, orientation.phi, orientation.phi2);
    // Lr is in crystal components; the inverse Euler matrix brings it into the sample frame, where
    // L, M, W and Sigma are.
    const Tensor4 C = core::RotateTensor4(record.Lr, toSample);
    const Tensor4 contrast = TensorAddScaled(C, record.L, -1); // C - L
    const Tensor4 A = TensorContract(
        Inverse(TensorAddScaled(contrast, TensorContract(record.L, record.W), 1)), contrast);
    Tensor4 grainFromMacro; // the tensor between C and Sigma
    if (variant == InclusionVariant::StrainConcentration)
        grainFromMacro = TensorAddScaled(record.M, TensorContract(A, record.M), -1);
    else
        grainFromMacro = Inverse(TensorAddScaled(C, TensorContract(C, A), -1));
    return core::TensorTimesStress(TensorContract(C, grainFromMacro), Sigma);
}

} // namespace kelvara::plasticity
