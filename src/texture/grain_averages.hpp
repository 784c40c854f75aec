// Aggregate stiffness of a list of weighted grains (GOrient of the record): the
// weighted means of the rotated single-crystal stiffness (Voigt) and compliance
// (Reuss). The rotation of grain j is G = InverseEulerMatrix(phi1, PHI, phi2), crystal
// to sample components.
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// result := sum_j w_j RotateTensor4(Lr, G_j) / sum_j w_j, then SymmetrizeTensor with the
// record's SYMMETRY. False (result unchanged) when the grains' weights do not add up to
// more than 0.
bool GrainsVoigtAverage(Tensor4& result, const OrientationsRec& record);

// result := [sum_j w_j RotateTensor4(Mr, G_j) / sum_j w_j]^-1, inverted with the
// method code SYMMETRY: a stiffness. False (result unchanged) as for the Voigt average.
bool GrainsReussAverage(Tensor4& result, const OrientationsRec& record);

} // namespace kelvara::texture
