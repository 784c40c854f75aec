// Volume fractions of named texture components: the share of the ODF, or of the weight of
// a grain list, whose orientation lies within a misorientation `spread` of a component or
// of one of its 24 equivalents C g under the cubic crystal symmetry (C from CubicOps), in
// per cent. Components are Bunge angles in the sample frame with RD along X.
//
// Misorientation of orientations a and b (sample to crystal): the least rotation angle of
// C a b^T over the crystal operators C. The balls of radius `spread` about the 24
// equivalents do not overlap up to MaxComponentSpread (equivalents are 90 degrees or more
// apart), so the ODF share is the sum of the ODF integrals over the 24 balls divided by
// the integral over orientation space. A uniform ODF gives each component 24 (w - sin w)
// / pi of orientation space (the invariant measure of a ball of radius w is
// (w - sin w) / pi).
#pragma once

#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

struct NamedComponent {
    std::string name;
    Extended phi1 = 0, PHI = 0, phi2 = 0; // Bunge, degrees
};

// Copper {112}<111>, Brass {110}<112>, S {123}<634>, Goss {110}<001>, Cube {001}<100>.
std::vector<NamedComponent> RollingComponents();

inline constexpr Extended DefaultComponentSpread = 15; // degrees
inline constexpr Extended MaxComponentSpread = 45;     // degrees

// The cubic misorientation angle of a and b in radians, in [0, pi].
Extended CubicMisorientation(const Tensor2& a, const Tensor2& b);

// Per cent of the grain weight within `spread` (radians) of each component; 0 for every
// component when the weights add up to 0.
std::vector<Extended> GrainComponentFractions(const GrainOrientations& grains,
                                              const std::vector<NamedComponent>& components,
                                              Extended spread);

// Per cent of the record's ODF (ODFValue; 1 without an ODF in use) within `spread`
// (radians, at most MaxComponentSpread) of each component. The ball is integrated by
// 16-point Gauss-Legendre rules in the rotation angle (with the invariant density
// (1 - cos w) / pi) and in the cosine of the axis's polar angle, and 32 equal steps of its
// azimuth; orientation space by ODFVolume with 5-degree intervals. The balls are
// integrated on several threads and added in their order, so the result does not depend
// on the number of threads. Empty when the ODF adds up to 0.
std::vector<Extended> OdfComponentFractions(const OrientationsRec& record,
                                            const std::vector<NamedComponent>& components,
                                            Extended spread);

// A first line naming what the numbers are ("# volume fraction (%) within S degrees of
// each component, cubic crystal symmetry, <source>"), then per component its name, its
// angles (width 7, 1 decimal) and the fraction (width 9, 3 decimals), TAB-separated.
std::string ComponentFractionsText(const std::vector<NamedComponent>& components,
                                   const std::vector<Extended>& percent, Extended spreadDegrees,
                                   const std::string& source);

} // namespace kelvara::texture
