// Twinning by a half turn about the normal of a habit plane (a rotation twin): the
// twin of a grain with orientation G (sample-to-crystal, as EulerMatrix gives it) is
// T = R G, where R turns the crystal by 180 degrees about the unit normal of the habit
// plane in the Cartesian crystal frame, so the twin rotation acts on the crystal side.
#pragma once

#include "core/declare.hpp"

namespace kelvara::crystallography {

// The half turn of one habit plane; valid is false for a plane without a normal
// ((0 0 0) or a cell that is not valid), and R is then the identity.
struct TwinRotation {
    Tensor2 R;
    // Angle between the crystal Z axis (0, 0, 1) and R (0, 0, 1), radians in [0, pi].
    Extended zAngle = 0;
    bool valid = false;
};

// R := AxisAngleMatrix(n, pi) of the normal n of (h k l) (PlaneNormalDirection on a copy
// of the cell). It depends only on the habit plane and the cell, so a search over many
// orientations builds it once.
TwinRotation HabitPlaneRotation(const CrystalData& cell, const hklarray& habit);

struct TwinOrientationResult {
    Tensor2 T;           // R G
    Extended zAngle = 0; // as TwinRotation::zAngle
};

// The twin of the orientation matrix G for the habit plane.
TwinOrientationResult TwinOrientation(const CrystalData& cell, const hklarray& habit,
                                      const Tensor2& G);

} // namespace kelvara::crystallography
