/*
 * Sums ODF-weighted grain and twin amounts over a grid of measurement directions and turns, and
 * forms the normaliser over the stored ODF grid. TwinFractionSums computes the crystal-side angles
 * of the (hkl) normal once. For each window direction and turn it then builds the grain matrix and
 * evaluates the ODF at that grain and at its twin R·G. ODFGridSum does not depend on the window.
 */
#include "texture/twin_fraction.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/plane_normal.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

using core::DegToRad;

namespace {

bool ODFInUse(const OrientationsRec& record) {
    return record.UseODF && record.ODFNUMP >= 1 && HasODFArrays(record);
}

// Steps of 5 degrees from `from` to `to`; -1 and below: none.
long WindowSteps(Extended from, Extended to) {
    // Half-even rounding of the step count. With the default W1 0 and W2 355 it gives 71, so the
    // loop below runs a = 0..71 (72 azimuths). W3 70 and W4 90 give 4, so five tilts.
    return static_cast<long>(RoundHalfEven((to - from) / 5));
}

} // namespace

TwinSums TwinFractionSums(const OrientationsRec& record, const hklarray& hkl,
                          const crystallography::TwinRotation& twin, const TwinWindow& window) {
    TwinSums sums;
    Extended phiC = 0, psiC = 0;
    crystallography::PlaneNormalAngles(record.Cryst, hkl(1), hkl(2), hkl(3), phiC, psiC);
    const long nPhi = WindowSteps(window.W1, window.W2);
    const long nPsi = WindowSteps(window.W3, window.W4);
    for (long a = 0; a <= nPhi; ++a) {
        const Extended phiS = DegToRad(window.W1 + 5 * a);
        for (long b = 0; b <= nPsi; ++b) {
            const Extended psiS = DegToRad(window.W3 + 5 * b);
            // c runs 0..36 inclusive, giving turns of 0 to 180 degrees in 5-degree steps. With the
            // default window, 72 x 5 x 37 = 13320 orientations are counted.
            for (int c = 0; c <= 36; ++c) {
                const Tensor2 G =
                    crystallography::DiffractionMatrix(psiS, phiS, psiC, phiC, DegToRad(5 * c));
                const EulerAnglesRec g = crystallography::EulerFromMatrix(G);
                sums.parent += ODFValue(record, g.phi1, g.phi, g.phi2) * std::sin(g.phi);
                const EulerAnglesRec t = crystallography::EulerFromMatrix(core::MatMul3(twin.R, G));
                sums.twin += ODFValue(record, t.phi1, t.phi, t.phi2) * std::sin(t.phi);
                ++sums.orientations;
            }
        }
    }
    return sums;
}

Extended ODFGridSum(const OrientationsRec& record) {
    // A 0 from here means the fractions cannot be formed, so callers must not divide by it.
    if (!ODFInUse(record)) return 0;
    Extended total = 0;
    for (Integer i = 0; i < record.ODFNUMP; ++i)
        total += record.ODF[i] * std::sin(DegToRad(record.phi[i]));
    return total;
}

} // namespace kelvara::texture
