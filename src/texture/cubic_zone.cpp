#include "texture/cubic_zone.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {
constexpr int CubicOrthoEquivalents = 96;
constexpr int LastStep = 90 / ODFGridStep;
constexpr int FirstStepVisited = 55 / ODFGridStep;

bool InZone(Extended phi1, Extended PHI, Extended phi2) {
    return phi1 <= 90 && phi2 <= 90 && PHI <= Phic(phi2);
}
} // namespace

Extended Phic(Extended phi2) {
    const Extended x = phi2 <= 45 ? phi2 : 90 - phi2;
    return core::RadToDeg(std::atan(1 / std::cos(core::DegToRad(x))));
}

void CompleteCubicZone(OrientationsRec& record) {
    for (int i = 0; i <= LastStep; ++i)
        for (int j = FirstStepVisited; j <= LastStep; ++j)
            for (int k = 0; k <= LastStep; ++k) {
                SetGridAngles(record, i, j, k);
                const Extended phi1 = ODFGridStep * i;
                const Extended PHI = ODFGridStep * j;
                const Extended phi2 = ODFGridStep * k;
                if (PHI <= Phic(phi2)) continue;
                for (int n = 1; n <= CubicOrthoEquivalents; ++n) {
                    const auto e = crystallography::SymmetricEquivalent(n, phi1, PHI, phi2);
                    if (!e || !InZone(e->phi1, e->PHI, e->phi2)) continue;
                    record.ODF[GridIndex(i, j, k)] =
                        InterpolateODF(record, e->phi1, e->PHI, e->phi2);
                    break;
                }
            }
}

} // namespace kelvara::texture
