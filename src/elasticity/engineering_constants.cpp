/*
 * Converts a packed aggregate stiffness into directional engineering constants and back.
 * CalcBulkConst inverts the stiffness to a compliance and probes it with unit uniaxial stresses.
 * ReCalcMacroConst rebuilds nine orthotropic stiffness entries from the constants and keeps every
 * other packed element as given.
 */
#include "elasticity/engineering_constants.hpp"

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"

namespace kelvara::elasticity {

EngineeringConstants CalcBulkConst(const FloatVec& aggregate, Integer symmetry) {
    const Tensor4 c = core::ExpandCijkl(aggregate);
    Tensor4 s = c;
    core::InvertOrPseudoInvert(s, symmetry);
    EngineeringConstants e;
    // Strain under a unit uniaxial stress along axis i.
    std::array<Tensor2, 3> strain;
    for (int i = 1; i <= 3; ++i) {
        Tensor2 sigma;
        sigma(i, i) = 1;
        strain[i - 1] = core::TensorTimesStress(s, sigma);
        // Under unit stress along i the axial strain is s_iiii, so E_i is its reciprocal; the
        // Poisson ratios below are ratios of the strains.
        e.E[i - 1] = 1 / s(i, i, i, i);
    }
    e.nu12 = -strain[0](2, 2) / strain[0](1, 1);
    e.nu13 = -strain[0](3, 3) / strain[0](1, 1);
    e.nu21 = -strain[1](1, 1) / strain[1](2, 2);
    e.nu23 = -strain[1](3, 3) / strain[1](2, 2);
    e.nu31 = -strain[2](1, 1) / strain[2](3, 3);
    e.nu32 = -strain[2](2, 2) / strain[2](3, 3);
    // Shear moduli are read from the stiffness, not the compliance: C1212, C1313 and C2323 are the
    // Voigt C66, C55 and C44.
    e.G = {c(1, 2, 1, 2), c(1, 3, 1, 3), c(2, 3, 2, 3)};
    return e;
}

FloatVec ReCalcMacroConst(const FloatVec& aggregate, const EngineeringConstants& e) {
    // Isotropic example with every ratio nu: d = 1/((1+nu)^2 (1-2nu)), so C11 =
    // E(1-nu)/((1+nu)(1-2nu)) and C12 = E nu/((1+nu)(1-2nu)).
    const Extended d = 1 / (1 - e.nu12 * e.nu21 - e.nu13 * e.nu31 - e.nu23 * e.nu32 -
                            2 * e.nu21 * e.nu32 * e.nu13);
    using namespace core::voigt;
    FloatVec v = aggregate;
    v[C11] = (1 - e.nu23 * e.nu32) * e.E[0] * d;
    v[C22] = (1 - e.nu13 * e.nu31) * e.E[1] * d;
    v[C33] = (1 - e.nu12 * e.nu21) * e.E[2] * d;
    v[C12] = (e.nu31 * e.nu23 + e.nu21) * e.E[0] * d;
    v[C13] = (e.nu21 * e.nu32 + e.nu31) * e.E[0] * d;
    v[C23] = (e.nu12 * e.nu31 + e.nu32) * e.E[1] * d;
    v[C66] = e.G[0];
    v[C55] = e.G[1];
    v[C44] = e.G[2];
    return v;
}

} // namespace kelvara::elasticity
