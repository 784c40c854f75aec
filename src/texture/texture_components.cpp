/*
 * Lists the ideal texture components that lie near a diffraction fibre. The 96 symmetric
 * equivalents of each component, with their ODF values, are computed once. For each omega step and
 * each of the 24 plane variants, the fibre orientation is derived. Every equivalent within the
 * window of that orientation is written as one tab-separated line, skipping repeats within the
 * same component and fibre point.
 */
#include "texture/texture_components.hpp"

#include <cmath>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

using core::DegToRad;
using core::RadToDeg;
using crystallography::EquivalentAngles;

// Angles with three decimals where the ideal orientation is irrational in degrees
// (35.264 = arctan(1/sqrt 2), 54.736 = arccos(1/sqrt 3), ...).
const std::array<TextureComponent, 16> TextureComponents = {{
    {"cube  ", 0, 0, 0},
    {"shear ", 45, 0, 0},
    {"goss  ", 0, 45, 0},
    {"RGoss ", 90, 45, 0},
    {"Copper", 90, 35.264L, 45},
    {"Brass ", 35.264L, 45, 0},
    {"S     ", 58.98L, 36.7L, 63.435L},
    {"<554> ", 90, 60.504L, 45},
    {"gamma1", 0, 54.736L, 45},
    {"gamma2", 30, 54.736L, 45},
    {"gamma3", 60, 54.736L, 45},
    {"gamma4", 90, 54.736L, 45},
    {"alpha1", 0, 15.793L, 45},
    {"alpha2", 0, 25.239L, 45},
    {"alpha3", 0, 35.264L, 45},
    {"alpha4", 0, 43.314L, 45},
}};

namespace {

struct Equivalent {
    EquivalentAngles angles; // degrees
    Extended value;          // ODF there
};

// The equivalents of every component do not depend on the fibre: computed once.
std::vector<std::vector<Equivalent>> ComponentEquivalents(const OrientationsRec& record) {
    std::vector<std::vector<Equivalent>> all(TextureComponents.size());
    for (std::size_t c = 0; c < TextureComponents.size(); ++c) {
        const TextureComponent& tc = TextureComponents[c];
        // Each component gets exactly 96 entries, repeats included; repeats are filtered only when
        // the lines are written.
        for (int m = 1; m <= 96; ++m) {
            const EquivalentAngles e =
                *crystallography::SymmetricEquivalent(m, tc.phi1, tc.PHI, tc.phi2);
            // ODFValue is given radians, while the equivalents keep degrees for the window test.
            all[c].push_back(
                {e, ODFValue(record, DegToRad(e.phi1), DegToRad(e.PHI), DegToRad(e.phi2))});
        }
    }
    return all;
}

// Each of the three angles must differ by less than window degrees; the test is strict, so a
// difference of exactly window fails.
bool Within(const EquivalentAngles& a, const EquivalentAngles& b, Extended window) {
    return std::fabs(a.phi1 - b.phi1) < window && std::fabs(a.PHI - b.PHI) < window &&
           std::fabs(a.phi2 - b.phi2) < window;
}

// Equivalents of an orientation on a symmetry element repeat up to rounding.
bool SameAngles(const EquivalentAngles& a, const EquivalentAngles& b) {
    constexpr Extended tolerance = 1e-6L; // degrees
    return Within(a, b, tolerance);
}

// One output line holds omega, the component name, the three angles with one decimal and the ODF
// value with two, separated by tabs.
std::string ComponentLine(Extended omegaDeg, const TextureComponent& c, const Equivalent& e) {
    return core::FormatWidth(omegaDeg, 5, 1) + '\t' + c.name + '\t' +
           core::FormatWidth(e.angles.phi1, 6, 1) + '\t' + core::FormatWidth(e.angles.PHI, 6, 1) +
           '\t' + core::FormatWidth(e.angles.phi2, 6, 1) + '\t' + core::FormatWidth(e.value, 6, 2) +
           '\n';
}

} // namespace

std::string TextureComponentList(OrientationsRec& record, const ComponentSearch& search) {
    const auto equivalents = ComponentEquivalents(record);
    // A step count below 1 counts as 1, which gives the single point omega = 0.
    const int steps = search.fibreSteps < 1 ? 1 : search.fibreSteps;
    std::string text;
    std::vector<const Equivalent*> written;
    for (int v = 0; v < steps; ++v) {
        // With steps = 4, omega takes 0, pi/2, pi and 3pi/2, written out as 0, 90, 180 and 270
        // degrees.
        const Extended omega = 2 * core::Pi * v / steps;
        for (int n = 1; n <= 24; ++n) {
            // Each hkl variant gives its own plane normal and so its own fibre orientation.
            const hklarray variant = crystallography::ApplyHKLVariant(n, search.hkl);
            Extended phiC = 0, psiC = 0;
            crystallography::PlaneNormalAngles(record.Cryst, variant(1), variant(2), variant(3),
                                               phiC, psiC);
            // The record's CrystPolAngles keeps the angles of the last variant after the call.
            record.CrystPolAngles = {phiC, psiC};
            const EulerAnglesRec d =
                crystallography::DiffractionOrientation(search.psi, search.phi, psiC, phiC, omega);
            const EquivalentAngles fibre{RadToDeg(d.phi1), RadToDeg(d.phi), RadToDeg(d.phi2)};
            for (std::size_t c = 0; c < TextureComponents.size(); ++c) {
                // The repeat filter is reset for each component at each fibre point, so the same
                // equivalent can appear again under another variant or omega.
                written.clear();
                for (const Equivalent& e : equivalents[c]) {
                    if (!Within(fibre, e.angles, search.window)) continue;
                    bool repeated = false;
                    for (const Equivalent* w : written)
                        repeated = repeated || SameAngles(w->angles, e.angles);
                    if (repeated) continue;
                    written.push_back(&e);
                    text += ComponentLine(RadToDeg(omega), TextureComponents[c], e);
                }
            }
        }
    }
    return text;
}

} // namespace kelvara::texture
