// Ideal texture components met along a fibre: for the orientations that bring the
// normal of (hkl), or of one of its 24 signed index permutations, into a measurement
// direction, which named components have a symmetric equivalent close to such an
// orientation, and the ODF there.
#pragma once

#include <array>
#include <string>

#include "core/declare.hpp"

namespace kelvara::texture {

// A named ideal orientation; Bunge angles in degrees, the name 6 characters wide.
struct TextureComponent {
    const char* name;
    Extended phi1, PHI, phi2;
};

// The components the analysis looks for (cubic metals after rolling and shear).
extern const std::array<TextureComponent, 16> TextureComponents;

// Steps of the turn about the measurement direction: 2.5 degrees.
inline constexpr int ComponentFibreSteps = 144;

struct ComponentSearch {
    Extended phi = 0, psi = 0; // measurement direction, radians
    hklarray hkl;
    Extended window = 5; // degrees, in each of the three angles
    int fibreSteps = ComponentFibreSteps;
};

// The component list: for every turn omega = 360 v / fibreSteps degrees (v = 0 ..
// fibreSteps - 1), every index permutation n = 1..24 of hkl and every component, each
// of the component's 96 cubic-orthorhombic equivalents (SymmetricEquivalent) whose
// three angles lie within the window of the fibre orientation (plain differences, no
// wrap-around), listed once per orientation and component. Line: omega (5.1), TAB, the
// component's name, TAB, phi1, PHI, phi2 (6.1 each, TAB between), TAB, ODFValue there
// (6.2); "\n" ends each line. The ODF value is 1 without an ODF in use.
// record.CrystPolAngles := the plane normal of the last permutation (n = 24).
std::string TextureComponentList(OrientationsRec& record, const ComponentSearch& search);

} // namespace kelvara::texture
