// Lengths, dot and cross products and angles of lattice vectors u a + v b + w c,
// given by their components (u, v, w) along the direct basis.
#pragma once

#include "core/declare.hpp"

namespace kelvara::crystallography {

// |u a + v b + w c| from the six cell parameters; 0 for the zero vector (and for a
// cell that is not valid where the quadratic form is not positive).
Extended LatticeLength(const CrystalData& cell, const Tensor1& p);

// p . q = p g q with the metric g stored in the cell (build the cell first).
Extended LatticeDot(const CrystalData& cell, const Tensor1& p, const Tensor1& q);

// Angle in [0, pi] between two lattice vectors; 0 when either has zero length. Uses the
// stored g (build the cell first).
Extended LatticeAngle(CrystalData cell, const Tensor1& p, const Tensor1& q);

// Components along a, b, c of the geometric cross product p x q: V f (p x q)formal,
// with the stored f (build the cell first).
Tensor1 LatticeCross(const CrystalData& cell, const Tensor1& p, const Tensor1& q);

// Cartesian components of u a + v b + w c in the cell-matrix frame of the cell's
// AxisSetting (BMatrix times (u, v, w), the cell matrix built on a copy).
Tensor1 LatticeToCartesian(CrystalData cell, Extended u, Extended v, Extended w);

} // namespace kelvara::crystallography
