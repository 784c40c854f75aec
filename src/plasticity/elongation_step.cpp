#include "plasticity/elongation_step.hpp"

#include <cmath>

#include "core/tensor_ops.hpp"
#include "crystallography/axis_angle.hpp"

namespace kelvara::plasticity {

namespace {

// exp(Omega) for an antisymmetric Omega: Omega v = w x v with w = (O32, O13, O21), so
// exp(Omega) turns vectors by |w| about w.
Tensor2 SpinRotation(const Tensor2& omega) {
    Tensor1 w{{omega(3, 2), omega(1, 3), omega(2, 1)}};
    const Extended angle = core::Norm3(w);
    if (angle == 0) {
        Tensor2 identity;
        identity(1, 1) = identity(2, 2) = identity(3, 3) = 1;
        return identity;
    }
    core::Normalize3(w);
    // AxisAngleMatrix turns the frame (passive); turning vectors is the opposite sense.
    return crystallography::AxisAngleMatrix(w, -angle);
}

} // namespace

ElongationIncrement ElongationStep(const Tensor2& Sigma, const SlipModel& model, const Tensor2& g,
                                   Extended shearStep) {
    const int count = model.SystemCount;
    const auto tau = ResolvedShearStresses(model, count, RotateTensor2(g, Sigma));
    const Extended largest = LargestResolvedShear(tau, count).magnitude;
    Tensor2 strain, spin;
    if (largest > 0) {
        for (int s = 1; s <= count; ++s) {
            if (std::fabs(tau[s]) < largest * (1 - ShearTieTolerance)) continue;
            const Extended gamma = tau[s] > 0 ? shearStep : -shearStep;
            for (int k = 0; k < 9; ++k) {
                strain.v[k] += gamma * model.Schmid[s].v[k];
                spin.v[k] += gamma * model.Spin[s].v[k];
            }
        }
    }
    return {core::MatMul3(SpinRotation(spin), g), RotateTensor2(core::Transpose3(g), strain)};
}

} // namespace kelvara::plasticity
