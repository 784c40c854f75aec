// The search for the first symmetric equivalent of an orientation inside a box of
// Euler space, made for the many lookups of one expansion: the same search order and
// acceptance as crystallography::EquivalentInRegion (sample operator outer, crystal
// operator inner, set A, slack 1e-5 rad), but operator pairs whose PHI' or whose
// quadrant of phi1' or phi2' rules the box out are passed over before the Euler
// angles are extracted. The result is always the one EquivalentInRegion gives.
#pragma once

#include <optional>
#include <span>

#include "core/declare.hpp"
#include "crystallography/equivalent_positions.hpp"

namespace kelvara::texture {

class RegionSearch {
public:
    // Box phi1 0..M1, PHI 0..MP, phi2 0..M2 in degrees.
    RegionSearch(Integer crystalClass, Integer sampleClass, Extended M1, Extended MP, Extended M2);

    // Angles in degrees.
    std::optional<crystallography::EquivalentAngles> Find(Extended phi1, Extended PHI,
                                                          Extended phi2) const;

private:
    std::span<const Tensor2> crystalOps_, sampleOps_;
    Extended m1_, mP_, m2_;    // radians
    Extended cosLimit_;        // g'33 below this puts PHI' beyond the box
    bool testPhi1_, testPhi2_; // boxes below 180 degrees: only the upper half-plane
};

} // namespace kelvara::texture
