// Average of a fourth-rank tensor over all rotations about the sample z axis: the
// transversely isotropic part of an aggregate or single-crystal tensor.
#pragma once

#include "core/declare.hpp"

namespace kelvara::elasticity {

// T'_ijkl = (1/2pi) int_0^2pi R_im R_jn R_ko R_lp T_mnop d omega, R(omega) the rotation
// by omega about z. Evaluated with the exact averages of the products of four
// direction cosines (<cos^2> = 1/2, <cos^4> = 3/8, <cos^2 sin^2> = 1/8, odd powers 0),
// not by numerical integration.
void TransverseIsotropicAverage(Tensor4& t);

} // namespace kelvara::elasticity
