#include "crystallography/diffraction_orientation.hpp"

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"

namespace kelvara::crystallography {

using core::Pi;

Tensor2 DiffractionMatrix(Extended psi_s, Extended phi_s, Extended psi_c, Extended phi_c,
                          Extended omega) {
    // M1 turns q into the Z axis of an intermediate frame (its last row is q); M2 turns
    // by omega about that Z axis and then takes Z onto h (its last column is h).
    const Tensor2 M1 = EulerMatrix(phi_s + Pi / 2, psi_s, 0);
    const Tensor2 M2 = EulerMatrix(omega, psi_c, Pi / 2 - phi_c);
    return core::MatMul3(M2, M1);
}

EulerAnglesRec DiffractionOrientation(Extended psi_s, Extended phi_s, Extended psi_c,
                                      Extended phi_c, Extended omega) {
    return EulerFromMatrix(DiffractionMatrix(psi_s, phi_s, psi_c, phi_c, omega));
}

} // namespace kelvara::crystallography
