#include "texture/region_search.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/symmetry_operators.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended kSlack = 1e-5L; // radians, as in EquivalentInRegion
// Margins of the pre-tests, far beyond the rounding of the quantities compared, so
// that a pair the full test would accept is never passed over.
constexpr Extended kCosMargin = 1e-12L;
constexpr Extended kQuadrantMargin = 1e-6L;
// Beyond this |g'33| the Euler angles may take their degenerate form (PHI near 0 or
// pi, phi2 = 0): no quadrant pre-test there.
constexpr Extended kNearDegenerate = 1 - 1e-6L;

// Entry (i, j) of C S' for S' = g S, summed as MatMul3 does.
inline Extended Entry(const Tensor2& c, const Tensor2& gs, int i, int j) {
    return c(i, 1) * gs(1, j) + c(i, 2) * gs(2, j) + c(i, 3) * gs(3, j);
}

// An angle of the point (x, y) that is negative beyond the tidying of EulerFromMatrix
// becomes 2 pi + angle, past any box below pi.
inline bool ClearlyBelowAxis(Extended x, Extended y) {
    return y < -kQuadrantMargin * std::fabs(x);
}

} // namespace

RegionSearch::RegionSearch(Integer crystalClass, Integer sampleClass, Extended M1, Extended MP,
                           Extended M2)
    : crystalOps_(crystallography::CrystalOperators(crystalClass, crystallography::OperatorSet::A)),
      sampleOps_(crystallography::SampleOperators(sampleClass)), m1_(core::DegToRad(M1)),
      mP_(core::DegToRad(MP)), m2_(core::DegToRad(M2)) {
    cosLimit_ = mP_ + kSlack < core::Pi ? std::cos(mP_ + kSlack) - kCosMargin : Extended(-2);
    testPhi1_ = m1_ + kSlack < core::Pi;
    testPhi2_ = m2_ + kSlack < core::Pi;
}

std::optional<crystallography::EquivalentAngles> RegionSearch::Find(Extended phi1, Extended PHI,
                                                                    Extended phi2) const {
    const Tensor2 g = crystallography::EulerMatrix(core::DegToRad(phi1), core::DegToRad(PHI),
                                                   core::DegToRad(phi2));
    for (const Tensor2& S : sampleOps_) {
        const Tensor2 gS = core::MatMul3(g, S);
        for (const Tensor2& C : crystalOps_) {
            const Extended g33 = Entry(C, gS, 3, 3);
            if (g33 < cosLimit_) continue;
            if (std::fabs(g33) < kNearDegenerate) {
                // phi2' is the angle of (g'23, g'13), phi1' that of (-g'32, g'31).
                if (testPhi2_ && ClearlyBelowAxis(Entry(C, gS, 2, 3), Entry(C, gS, 1, 3))) continue;
                if (testPhi1_ && ClearlyBelowAxis(-Entry(C, gS, 3, 2), Entry(C, gS, 3, 1)))
                    continue;
            }
            const EulerAnglesRec e = crystallography::EulerFromMatrix(core::MatMul3(C, gS));
            if (m1_ >= e.phi1 - kSlack && mP_ >= e.phi - kSlack && m2_ >= e.phi2 - kSlack)
                return crystallography::EquivalentAngles{
                    core::RadToDeg(e.phi1), core::RadToDeg(e.phi), core::RadToDeg(e.phi2)};
        }
    }
    return std::nullopt;
}

} // namespace kelvara::texture
