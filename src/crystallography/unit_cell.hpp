// Unit cell: metric tensors, reciprocal cell, cell matrix and lattice-plane spacings.
//
// Edges in the user's length unit, angles in radians (alpha between b and c, beta
// between a and c, gamma between a and b). The Cartesian crystal frame of the cell
// matrix is chosen by AxisSetting:
//   0  X || a,  Z || c* (normal to the a-b plane), Y = Z x X
//   1  Z || c,  Y || b* (normal to a and c),       X = Y x Z
//   2  Z || c,  X || a* (normal to b and c),       Y = Z x X
// any other value: as 0.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::crystallography {

// Whether six cell parameters describe a cell. A cell needs positive edges, angles
// strictly between 0 and pi, and angles that close: 1 - ca^2 - cb^2 - cg^2 + 2 ca cb cg
// > 0 (which fails, for instance, when alpha + beta < gamma).
enum class CellStatus { Valid, EdgeNotPositive, AngleOutOfRange, AnglesDoNotCloseCell };

CellStatus CheckCell(const CrystalData& cell);

// Cosine of a cell angle, exactly 0 for a right angle: 90 degrees converted to radians
// has a cosine of ~1e-20 from the rounding of pi, which would leave off-diagonal
// metric terms in cubic, tetragonal and orthorhombic cells. |cos| < 1e-18 counts as 0.
Extended CellCosine(Extended angle);

// A message for the user that says what is wrong with the cell (empty when valid).
std::string CellStatusText(CellStatus status);

// Volume a b c sqrt(1 - ca^2 - cb^2 - cg^2 + 2 ca cb cg) (Giacovazzo, Fundamentals of
// Crystallography, eq. 2.1); 0 for a cell that is not valid.
Extended CellVolume(const CrystalData& cell);

// g (direct metric, g_ij = a_i . a_j) from the six parameters; f (reciprocal metric)
// = inverse of g for a valid cell, all zeros otherwise.
void CalcMetricTensors(CrystalData& cell);

// BMatrix (column j = Cartesian components of basis vector j in the AxisSetting
// frame) and a_vec, b_vec, c_vec = its columns. All zeros for a cell that is not valid.
void CalcCellMatrix(CrystalData& cell);

// g and f, then a*, b*, c*, alpha*, beta*, gamma* and ra_vec, rb_vec, rc_vec (the rows
// of f: the reciprocal basis in components along a, b, c). The reciprocal fields are
// zeros for a cell that is not valid.
void CalcReciprocalCell(CrystalData& cell);

// Fills every derived field from a, b, c, alpha, beta, gamma and AxisSetting. For a
// cell that is not valid g is still the metric of the six numbers and every other
// derived field is zero (so nothing of an earlier cell survives); the status says why.
CellStatus BuildCrystalData(CrystalData& cell);

// Spacing of the lattice planes (hkl), 1 / sqrt(h f h), from the six parameters of
// the cell. 0 when there is no spacing: for (0 0 0) and for a cell that is not valid.
Extended DSpacing(CrystalData cell, Extended h, Extended k, Extended l);

} // namespace kelvara::crystallography
