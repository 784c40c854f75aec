// Orientations in diffraction condition: the crystal direction h (a plane normal)
// along the sample direction q (the scattering vector), turned by omega about q.
#pragma once

#include "core/declare.hpp"

namespace kelvara::crystallography {

// Orientation matrix G with G q = h for q = (sin psi_s cos phi_s, sin psi_s sin phi_s,
// cos psi_s) in the sample frame and h = (sin psi_c cos phi_c, sin psi_c sin phi_c,
// cos psi_c) in the crystal frame; omega turns G about q. Radians.
Tensor2 DiffractionMatrix(Extended psi_s, Extended phi_s, Extended psi_c, Extended phi_c,
                          Extended omega);

// Bunge angles of DiffractionMatrix (argument order psi_s, phi_s, psi_c, phi_c, omega).
EulerAnglesRec DiffractionOrientation(Extended psi_s, Extended phi_s, Extended psi_c,
                                      Extended phi_c, Extended omega);

} // namespace kelvara::crystallography
