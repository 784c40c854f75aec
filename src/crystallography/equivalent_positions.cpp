/*
 * Produces orientations equivalent under symmetry for Bunge angles given in degrees. The
 * orientation matrix g is multiplied by crystal operators on the left and sample operators on the
 * right, and each product is turned back into degrees. EquivalentInRegion returns the first
 * product whose three angles lie under given upper limits. SymmetricEquivalent picks one product
 * from the cubic and orthorhombic sample tables by number. SymmetricEquivalents lists every
 * product with the sample operator in the outer loop, and the text form tabulates that list with a
 * value computed at each orientation.
 */
#include "crystallography/equivalent_positions.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"

namespace kelvara::crystallography {

using core::DegToRad;
using core::RadToDeg;

namespace {

EquivalentAngles InDegrees(const EulerAnglesRec& e) {
    return EquivalentAngles{RadToDeg(e.phi1), RadToDeg(e.phi), RadToDeg(e.phi2)};
}

} // namespace

std::optional<EquivalentAngles> EquivalentInRegion(Integer crystalClass, Integer sampleClass,
                                                   Extended phi1, Extended PHI, Extended phi2,
                                                   Extended M1, Extended MP, Extended M2) {
    // This tolerance is allowed on each limit, so an orientation lying exactly on a region
    // boundary is not lost to rounding.
    constexpr Extended kSlack = 1e-5L; // radians
    const Extended m1 = DegToRad(M1), mP = DegToRad(MP), m2 = DegToRad(M2);
    const Tensor2 g = EulerMatrix(DegToRad(phi1), DegToRad(PHI), DegToRad(phi2));
    const auto crystalOps = CrystalOperators(crystalClass, OperatorSet::A);
    // A PHI limit at or above pi rejects nothing, since -2 lies below any cosine.
    const Extended cosPHILimit = mP + kSlack >= core::Pi ? -2 : std::cos(mP + kSlack);
    for (const Tensor2& S : SampleOperators(sampleClass)) {
        // The sample operators are signed permutations, so g S is exact and
        // C (g S) equals (C g) S.
        const Tensor2 gS = core::MatMul3(g, S);
        for (const Tensor2& C : crystalOps) {
            const Tensor2 candidate = core::MatMul3(C, gS);
            // PHI alone rejects about half the candidates before the azimuths are
            // computed; cos PHI = g33 rejects most of them without an arc cosine. The
            // margin leaves every doubtful case to the exact test.
            if (candidate(3, 3) < cosPHILimit - 1e-12L) continue;
            if (mP < EulerPHI(candidate) - kSlack) continue;
            const EulerAnglesRec e = EulerFromMatrix(candidate);
            // Only upper limits are tested. When several candidates qualify, the loop order
            // (sample operator outer, crystal operator inner) decides which one is returned.
            if (m1 >= e.phi1 - kSlack && mP >= e.phi - kSlack && m2 >= e.phi2 - kSlack)
                return InDegrees(e);
        }
    }
    // No pair of operators maps the orientation into the region.
    return std::nullopt;
}

std::optional<EquivalentAngles> SymmetricEquivalent(int n, Extended phi1, Extended PHI,
                                                    Extended phi2) {
    // The crystal operator varies fastest. n = 1..24 use sample operator 0, and n = 26 is cubic
    // operator 1 with sample operator 1.
    if (n < 1 || n > 96) return std::nullopt;
    const Tensor2& C = CubicOps[(n - 1) % 24];
    const Tensor2& S = OrthoSampleOps[(n - 1) / 24];
    const Tensor2 g = EulerMatrix(DegToRad(phi1), DegToRad(PHI), DegToRad(phi2));
    return InDegrees(EulerFromMatrix(core::MatMul3(core::MatMul3(C, g), S)));
}

std::vector<EquivalentAngles> SymmetricEquivalents(Integer crystalClass, Integer sampleClass,
                                                   OperatorSet set, Extended phi1, Extended PHI,
                                                   Extended phi2) {
    const Tensor2 g = EulerMatrix(DegToRad(phi1), DegToRad(PHI), DegToRad(phi2));
    const auto crystalOps = CrystalOperators(crystalClass, set);
    const auto sampleOps = SampleOperators(sampleClass);
    std::vector<EquivalentAngles> list;
    // Every pair is kept, so an orientation reached by two operator pairs appears twice.
    list.reserve(crystalOps.size() * sampleOps.size());
    for (const Tensor2& S : sampleOps)
        for (const Tensor2& C : crystalOps)
            list.push_back(InDegrees(EulerFromMatrix(core::MatMul3(core::MatMul3(C, g), S))));
    return list;
}

std::string SymmetricEquivalentsText(EquivalentsLayout layout, Integer crystalClass,
                                     Integer sampleClass, Extended phi1, Extended PHI,
                                     Extended phi2, OrientationValue value) {
    const bool plain = layout == EquivalentsLayout::Plain;
    // The plain layout uses operator set B with fewer decimals; the other layout uses set A.
    const int angleDecimals = plain ? 1 : 2;
    const int valueWidth = plain ? 5 : 6, valueDecimals = plain ? 1 : 4;
    std::string text;
    for (const auto& e : SymmetricEquivalents(
             crystalClass, sampleClass, plain ? OperatorSet::B : OperatorSet::A, phi1, PHI, phi2)) {
        // The value function gets the equivalent angles back in radians.
        const Extended v = value(DegToRad(e.phi1), DegToRad(e.PHI), DegToRad(e.phi2));
        text += core::FormatWidth(e.phi1, 6, angleDecimals) + '\t' +
                core::FormatWidth(e.PHI, 6, angleDecimals) + '\t' +
                core::FormatWidth(e.phi2, 6, angleDecimals) + '\t' +
                core::FormatWidth(v, valueWidth, valueDecimals) + '\n';
    }
    return text;
}

} // namespace kelvara::crystallography
