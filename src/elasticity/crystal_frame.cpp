#include "elasticity/crystal_frame.hpp"

#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/transverse_average.hpp"

namespace kelvara::elasticity {

Tensor2 DirectionFrame(const Tensor1& x, const Tensor1& z) {
    const Extended nx = core::Norm3(x);
    const Extended nz = core::Norm3(z);
    Tensor2 r;
    const Tensor1 y{
        {z(2) * x(3) - z(3) * x(2), z(3) * x(1) - z(1) * x(3), z(1) * x(2) - z(2) * x(1)}};
    for (int i = 1; i <= 3; ++i) {
        r(i, 1) = x(i) / nx;
        r(i, 2) = y(i) / (nz * nx);
        r(i, 3) = z(i) / nz;
    }
    return r;
}

std::optional<Tensor4> SingleCrystalTensorInFrame(const Tensor4& Lr, const Tensor1& x,
                                                  const Tensor1& z, Extended omega,
                                                  bool transverseIsotropic) {
    const Extended nx = core::Norm3(x);
    const Extended nz = core::Norm3(z);
    if (nx == 0 || nz == 0) return std::nullopt;
    // |z x x| / (|z| |x|) is the sine of the angle between the directions; a sine at
    // rounding level means parallel directions typed as integers.
    const Tensor2 frame = DirectionFrame(x, z);
    const Tensor1 y{{frame(1, 2), frame(2, 2), frame(3, 2)}};
    if (core::Norm3(y) < 1e-12L) return std::nullopt;
    // The turn acts on the sample axes (right factor), so that z stays on the chosen
    // crystal direction; as a left factor it would turn about the crystal's [001].
    const Tensor2 a = core::MatMul3(frame, crystallography::InverseEulerMatrix(omega, 0, 0));
    Tensor4 t = core::RotateTensor4(Lr, core::Transpose3(a));
    if (transverseIsotropic) TransverseIsotropicAverage(t);
    return t;
}

} // namespace kelvara::elasticity
