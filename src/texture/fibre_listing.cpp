/*
 * Builds a tab-separated text table of the orientations along a reflection's fibre. The plane
 * normal of (hkl) is found once. For each sample direction, given in degrees, the turn omega runs
 * over 145 steps of 2.5 degrees. Each turn's Bunge angles come from DiffractionOrientation in
 * radians and are printed in degrees next to the ODF value there.
 */
#include "texture/fibre_listing.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/plane_normal.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

using core::DegToRad;
using core::FormatWidth;
using core::RadToDeg;

std::string FibreListing(OrientationsRec& record, const hklarray& hkl,
                         const std::vector<DirectionDeg>& directions) {
    std::string text = "  h\t  k\t  l\tphi \tpsi\tphi1\tphi\tphi2\tODF\t\n";
    Extended phiC = 0, psiC = 0;
    // hkl is indexed from 1. The normal depends only on the crystal and hkl, so it is computed
    // once for all directions.
    crystallography::PlaneNormalAngles(record.Cryst, hkl(1), hkl(2), hkl(3), phiC, psiC);
    std::string indices;
    for (int i = 1; i <= 3; ++i)
        indices += FormatWidth(hkl(i), 3, 0) + '\t';
    for (const DirectionDeg& d : directions) {
        // Each direction overwrites this, so the last one remains. With no directions it is
        // untouched, and the text is just the header and one more newline.
        record.SamplePolAngles = {d.phi, d.psi};
        const std::string direction = FormatWidth(d.phi, 6, 2) + '\t' + FormatWidth(d.psi, 6, 2);
        text += '\n';
        for (int v = 0; v < FibreListingLines; ++v) {
            // v = 144 gives exactly 360 degrees, so the first and last turns of a direction list
            // the same orientation.
            const Extended omega = DegToRad(2.5L * v);
            const EulerAnglesRec e = crystallography::DiffractionOrientation(
                DegToRad(d.psi), DegToRad(d.phi), psiC, phiC, omega);
            text += indices + direction + '\t' + FormatWidth(RadToDeg(e.phi1), 7, 2) + '\t' +
                    FormatWidth(RadToDeg(e.phi), 7, 2) + '\t' +
                    FormatWidth(RadToDeg(e.phi2), 7, 2) + '\t' +
                    FormatWidth(ODFValue(record, e.phi1, e.phi, e.phi2), 7, 2) + "\t\n";
        }
    }
    return text + '\n';
}

} // namespace kelvara::texture
