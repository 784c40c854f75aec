// Rotation about an axis, in the passive convention of the orientation matrices.
#pragma once

#include "core/declare.hpp"

namespace kelvara::crystallography {

// Matrix that turns the components of a vector into those in a frame turned by w
// (radians) about the unit axis n (right-handed); the axis is used as given, so
// callers pass a unit vector. About Z it equals EulerMatrix(w, 0, 0).
Tensor2 AxisAngleMatrix(const Tensor1& n, Extended w);

} // namespace kelvara::crystallography
