#include "texture/fibre_integral.hpp"

#include "core/angle_functions.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

Extended ODFAtDiffraction(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                          Extended psi_c, Extended phi_c, Extended omega) {
    const EulerAnglesRec g =
        crystallography::DiffractionOrientation(psi_s, phi_s, psi_c, phi_c, omega);
    return ODFValue(record, g.phi1, g.phi, g.phi2);
}

Extended FibreIntegral(OrientationsRec& record, int N, Extended psi_s, Extended phi_s,
                       Extended psi_c, Extended phi_c) {
    if (N < 1) N = 1;
    const int intervals = 2 * N;
    const Extended h = 2 * core::Pi / intervals;
    record.HKLODF.ODF.SetLength(static_cast<std::size_t>(intervals));
    Extended oddSum = 0, evenSum = 0;
    Extended omega = 0;
    for (int v = 1; v < intervals; ++v) {
        omega += h;
        const Extended f = ODFAtDiffraction(record, psi_s, phi_s, psi_c, phi_c, omega);
        (v % 2 == 1 ? oddSum : evenSum) += f;
        record.HKLODF.ODF[static_cast<std::size_t>(v)] = f;
    }
    const Extended f0 = ODFAtDiffraction(record, psi_s, phi_s, psi_c, phi_c, 0);
    const Extended f2pi = ODFAtDiffraction(record, psi_s, phi_s, psi_c, phi_c, 2 * core::Pi);
    const Extended integral = h * (f2pi + f0 + 2 * evenSum + 4 * oddSum) / 3;
    record.HKLODF.Integral = integral;
    return integral;
}

} // namespace kelvara::texture
