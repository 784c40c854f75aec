/*
 * Fills empty grid points outside the cubic zone from symmetric equivalents inside it.
 * CompleteCubicZone walks the grid from the first visited PHI step upward and sets the grid angles
 * of each point. It skips points inside the zone and points that already hold a value. For any
 * other point, ValueFromZone tries the 96 cubic-orthorhombic equivalents in turn, using InZone,
 * OnGrid and the store's grid lookup or interpolation.
 */
#include "texture/cubic_zone.hpp"

#include <cmath>
#include <optional>

#include "core/angle_functions.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {
constexpr int CubicOrthoEquivalents = 96;
// Both counts use integer division, so a PHI of 55 that is not a multiple of the grid step rounds
// down to the step below.
constexpr int LastStep = 90 / ODFGridStep;
constexpr int FirstStepVisited = 55 / ODFGridStep;

bool InZone(Extended phi1, Extended PHI, Extended phi2) {
    return phi1 <= 90 && phi2 <= 90 && PHI <= Phic(phi2);
}
} // namespace

Extended Phic(Extended phi2) {
    const Extended x = phi2 <= 45 ? phi2 : 90 - phi2;
    // For phi2 = 60, x = 30, 1/cos 30 = 1.1547, and atan gives about 49.107 degrees.
    return core::RadToDeg(std::atan(1 / std::cos(core::DegToRad(x))));
}

namespace {

bool OnGrid(const crystallography::EquivalentAngles& e) {
    const auto on = [](Extended a) {
        // Rounding a / step to the nearest integer, with halves to even, gives the nearest grid
        // line. A miss under 1e-6 degrees still counts as on the grid, so the stored value can be
        // copied exactly instead of interpolated.
        return std::fabs(a - ODFGridStep * RoundHalfEven(a / ODFGridStep)) < Extended(1e-6);
    };
    return on(e.phi1) && on(e.PHI) && on(e.phi2);
}

// The value of a point outside the zone from its equivalents inside it: the first
// that lies on a grid point, copied; else the first, interpolated; nothing when none
// lies in the zone.
std::optional<Extended> ValueFromZone(const OrientationsRec& record, Extended phi1, Extended PHI,
                                      Extended phi2) {
    std::optional<crystallography::EquivalentAngles> first;
    for (int n = 1; n <= CubicOrthoEquivalents; ++n) {
        const auto e = crystallography::SymmetricEquivalent(n, phi1, PHI, phi2);
        // An index for which SymmetricEquivalent yields nothing is skipped, like one outside the
        // zone.
        if (!e || !InZone(e->phi1, e->PHI, e->phi2)) continue;
        // An on-grid equivalent wins even when an off-grid one was met earlier; that earlier one
        // is only the fallback.
        if (OnGrid(*e)) return ODFGridValue(record, e->phi1, e->PHI, e->phi2);
        if (!first) first = e;
    }
    if (!first) return std::nullopt;
    return InterpolateODF(record, first->phi1, first->PHI, first->phi2);
}

} // namespace

void CompleteCubicZone(OrientationsRec& record) {
    for (int i = 0; i <= LastStep; ++i)
        for (int j = FirstStepVisited; j <= LastStep; ++j)
            for (int k = 0; k <= LastStep; ++k) {
                // Angles are set before the skip test, so skipped points get them too.
                SetGridAngles(record, i, j, k);
                const Extended phi1 = ODFGridStep * i;
                const Extended PHI = ODFGridStep * j;
                const Extended phi2 = ODFGridStep * k;
                Extended& value = record.ODF[GridIndex(i, j, k)];
                // A nonzero value came from the file, or was filled earlier in this walk, and is
                // kept.
                if (PHI <= Phic(phi2) || value != 0) continue;
                // When no equivalent lies in the zone, the point stays 0.
                if (const auto v = ValueFromZone(record, phi1, PHI, phi2)) value = *v;
            }
}

} // namespace kelvara::texture
