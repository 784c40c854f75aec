/*
 * Builds a pole figure on 5-degree rings and azimuths, each value the Integral of FibreODF for
 * that sample direction and the crystal direction (psi_c, phi_c). It also keeps the largest value
 * and a mean weighted by band area.
 */
#include "texture/odf_pole_figure.hpp"

#include <algorithm>

#include "core/angle_functions.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/pole_figure_area.hpp"

namespace kelvara::texture {

ODFPoleFigure CalcODFPoleFigure(const OrientationsRec& record, Extended psi_c, Extended phi_c,
                                const PoleFigureProgress& progress) {
    ODFPoleFigure pf;
    pf.density.resize(PoleFigureRings * PoleFigureAzimuths);
    for (int r = 0; r < PoleFigureRings; ++r) {
        Extended ring = 0;
        for (int k = 0; k < PoleFigureAzimuths; ++k) {
            const core::Direction sample{.phi = core::Degrees(5.0L * k),
                                         .psi = core::Degrees(5.0L * r)};
            const Extended value =
                FibreODF(record, sample, {.phi = core::Radians(phi_c), .psi = core::Radians(psi_c)})
                    .Integral();
            pf.density[r * PoleFigureAzimuths + k] = value;
            ring += value;
            pf.largest = std::max(pf.largest, value);
        }
        // Each ring adds its azimuthal average times the band area at psi = 5r; progress receives
        // the number of rings done.
        pf.mean += PoleFigureBandArea(5.0L * r) * ring / PoleFigureAzimuths;
        if (progress) progress(r + 1);
    }
    return pf;
}

} // namespace kelvara::texture
