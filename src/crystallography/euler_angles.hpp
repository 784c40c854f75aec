// Bunge Euler angles (phi1, PHI, phi2) and the orientation matrix g.
//
// g = Rz(phi2) Rx(PHI) Rz(phi1) of passive rotations turns the components of a vector
// in the sample frame into its components in the Cartesian crystal frame: its rows are
// the crystal axes in the sample frame. Angles in radians.
#pragma once

#include "core/declare.hpp"

namespace kelvara::crystallography {

Tensor2 EulerMatrix(Extended phi1, Extended PHI, Extended phi2);
Tensor2 EulerMatrix(const EulerAnglesRec& angles);
// The same from the cosines and sines of phi1, PHI and phi2, for loops over grids of
// angles whose functions are computed once.
Tensor2 EulerMatrixOfCosSin(Extended c1, Extended s1, Extended c, Extended s, Extended c2,
                            Extended s2);

// g^-1 = g^T: crystal-to-sample components.
Tensor2 InverseEulerMatrix(Extended phi1, Extended PHI, Extended phi2);

// Euler angles of an orientation matrix: phi1, phi2 in [0, 2 pi), PHI in [0, pi]
// (values below 1e-10 set to exactly 0). Where phi1 and phi2 are not unique (PHI = 0,
// or PHI within 1e-6 pi of pi) the whole turn about Z goes into phi1 and phi2 = 0. A
// matrix that is not a rotation gives angles without NaN but without meaning.
EulerAnglesRec EulerFromMatrix(const Tensor2& g);

// The same in double precision for the hot loops that turn many orientations into
// angles (the nodes along an ODF fibre): the same branches and thresholds, the angles
// of std::acos and std::atan2, which agree with EulerFromMatrix to rounding.
// g[i][j] is entry (i + 1, j + 1); the result is {phi1, PHI, phi2} in radians.
struct EulerAnglesDouble {
    double phi1, PHI, phi2;
};
EulerAnglesDouble EulerFromMatrixDouble(const double (&g)[3][3]);

// PHI of EulerFromMatrix alone (arc cosine of g33, 0 below 1e-10), for searches that
// reject on PHI before computing the azimuths.
Extended EulerPHI(const Tensor2& g);

} // namespace kelvara::crystallography
