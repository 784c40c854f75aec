// The single-crystal stiffness in a sample frame fixed by two crystal directions
// ("<hkl> || z-axis", "<uvw> || x-axis") and a turn about z.
#pragma once

#include <optional>
#include <string_view>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// Columns x/|x|, (z x x)/(|z| |x|), z/|z| (Cartesian crystal frame). For x not normal
// to z the middle column is shorter than 1 and the frame is not orthonormal.
inline constexpr std::string_view DegenerateFrameMessage =
    "The x and z directions must not be zero or parallel!";

Tensor2 DirectionFrame(const Tensor1& x, const Tensor1& z);

// The single-crystal stiffness Lr (crystal frame) expressed in the frame whose x and
// z axes are the Cartesian crystal directions x and z, turned by omega (radians)
// about that z axis: with A = DirectionFrame(x, z) * InverseEulerMatrix(omega, 0, 0)
// (columns: the sample axes in crystal components) the tensor is
// RotateTensor4(Lr, transpose(A)). When transverseIsotropic is set, the result is
// then averaged over all turns about z. Empty when x or z has zero length or the two
// are parallel: such directions fix no frame (message: DegenerateFrameMessage).
std::optional<Tensor4> SingleCrystalTensorInFrame(const Tensor4& Lr, const Tensor1& x,
                                                  const Tensor1& z, Extended omega,
                                                  bool transverseIsotropic);

} // namespace kelvara::elasticity
