// The ODF along the fibre of orientations that bring a crystal plane normal (psi_c,
// phi_c) into a measurement direction (psi_s, phi_s) of the sample, turned by omega
// about that direction. All angles in radians.
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// ODFValue at DiffractionOrientation(psi_s, phi_s, psi_c, phi_c, omega).
Extended ODFAtDiffraction(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                          Extended psi_c, Extended phi_c, Extended omega);

// Integral of ODFAtDiffraction over omega in [0, 2 pi], cut where the fibre crosses
// the cells of the ODF grid (FibreODF), so that its accuracy does not hang on N.
// HKLODF.ODF gets 2N elements, the ODF met at the turns v pi / N for v = 1..2N-1 (for
// the files that list the fibre); HKLODF.Integral the result. Without an ODF in use
// the integral is 2 pi. N below 1 is taken as 1.
Extended FibreIntegral(OrientationsRec& record, int N, Extended psi_s, Extended phi_s,
                       Extended psi_c, Extended phi_c);

// The fibre listing of FibreIntegral alone: HKLODF.ODF := the ODF at the turns v pi / N
// (v = 1..2N-1, N below 1 taken as 1; FibreODFAtTurns, within 1e-12 of
// ODFAtDiffraction), HKLODF.Integral := integral.
void StoreFibreODF(OrientationsRec& record, int N, Extended psi_s, Extended phi_s, Extended psi_c,
                   Extended phi_c, Extended integral);

} // namespace kelvara::texture
