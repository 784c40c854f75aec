/*
 * Evaluates and integrates the ODF along a diffraction fibre. ODFAtDiffraction turns one
 * diffraction geometry into Bunge angles and reads the ODF there. FibreIntegral gets the integral
 * from FibreODF, then passes it to StoreFibreODF, which also fills HKLODF.ODF with the ODF at
 * evenly spaced turns.
 */
#include "texture/fibre_integral.hpp"

#include "core/angle_functions.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

Extended ODFAtDiffraction(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                          Extended psi_c, Extended phi_c, Extended omega) {
    const EulerAnglesRec g =
        crystallography::DiffractionOrientation(psi_s, phi_s, psi_c, phi_c, omega);
    return ODFValue(record, g.phi1, g.phi, g.phi2);
}

void StoreFibreODF(OrientationsRec& record, int N, Extended psi_s, Extended phi_s, Extended psi_c,
                   Extended phi_c, Extended integral) {
    // N = 3 gives 6 elements, and turns v·pi/3 for v = 1..5 fill elements 1..5.
    if (N < 1) N = 1;
    const int intervals = 2 * N;
    // The array is sized first because FibreODFAtTurns writes by index up to intervals − 1.
    record.HKLODF.ODF.SetLength(static_cast<std::size_t>(intervals));
    FibreODFAtTurns(record, psi_s, phi_s, psi_c, phi_c, intervals, record.HKLODF.ODF);
    record.HKLODF.Integral = integral;
}

Extended FibreIntegral(OrientationsRec& record, int N, Extended psi_s, Extended phi_s,
                       Extended psi_c, Extended phi_c) {
    // The radian values are wrapped as core::Radians. The sample direction comes first and the
    // crystal direction second.
    const Extended integral =
        FibreODF(record, {.phi = core::Radians(phi_s), .psi = core::Radians(psi_s)},
                 {.phi = core::Radians(phi_c), .psi = core::Radians(psi_c)})
            .Integral();
    StoreFibreODF(record, N, psi_s, phi_s, psi_c, phi_c, integral);
    return integral;
}

} // namespace kelvara::texture
