// Direction of the normal of the lattice planes (hkl) in the Cartesian crystal frame.
#pragma once

#include "core/declare.hpp"

namespace kelvara::crystallography {

// Crystal frame matrix M of a built cell: row i holds the components along the i-th
// frame axis of a, b, c (so column j is the Cartesian vector of basis vector j). The
// frame is built from the metric, independently of BMatrix:
//   AxisSetting 0  X || a,  Y || b*, Z = X x Y
//   AxisSetting 1  X || a*, Y || b,  Z = X x Y
//   AxisSetting 2  Y || b*, Z || c,  X = Y x Z
// (any other value: as 0). For cells with alpha = gamma = 90 degrees it equals BMatrix;
// otherwise the two frames may differ (30 degrees about c for a hexagonal cell in
// settings 1 and 2), and each caller uses the one it was made for.
Tensor2 CrystalFrameMatrix(const CrystalData& cell);

// Rebuilds the cell it is given (callers pass a copy) and finds the unit normal n of
// (hkl) in the crystal frame, its azimuth phi in (-pi, pi] from X towards Y (0 when n
// lies within 3e-8 of Z) and its polar angle psi in [0, pi] from Z. False when there
// is no normal - (0 0 0), or a cell that is not valid - with n = 0, phi = psi = 0.
bool PlaneNormalDirection(CrystalData& cell, Extended h, Extended k, Extended l, Tensor2& frame,
                          Tensor1& normal, Extended& phi, Extended& psi);

// phi and psi of the (hkl) normal in the crystal frame, on a private copy of the cell;
// false (phi = psi = 0) when there is no normal.
bool PlaneNormalAngles(const CrystalData& cell, Extended h, Extended k, Extended l, Extended& phi,
                       Extended& psi);

// On a copy of the cell: toA = angle between the a axis and the part of the (hkl)
// normal in the a-b plane; toC = angle between the normal and the c axis. Both in
// [0, pi], 0 where a direction has zero length. False (both 0) when there is no
// normal.
bool HKLAxisAngles(CrystalData cell, Extended h, Extended k, Extended l, Extended& toA,
                   Extended& toC);

} // namespace kelvara::crystallography
