// Products, rotations and averages of fourth-rank tensors, stress factors, and the
// small 3x3 and vector operations of the elasticity calculations.
#pragma once

#include "core/declare.hpp"
#include "core/direction.hpp"
#include "core/stress_factors.hpp"

namespace kelvara::core {

// The symmetric fourth-rank identity I_ijkl = (d_ik d_jl + d_il d_jk) / 2.
constexpr Tensor4 MakeIdentityTensor4() {
    Tensor4 t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    t.v[((i * 3 + j) * 3 + k) * 3 + l] =
                        ((i == k && j == l) ? 0.5L : 0.0L) + ((i == l && j == k) ? 0.5L : 0.0L);
    return t;
}
inline constexpr Tensor4 IdentityTensor4 = MakeIdentityTensor4();

// C = A + x B (x = -1: difference, x = 1: sum).
Tensor4 TensorAddScaled(const Tensor4& a, const Tensor4& b, Extended x);
// Double contraction C_ijkl = sum_mn A_ijmn B_mnkl.
Tensor4 TensorContract(const Tensor4& a, const Tensor4& b);
void TensorScale(Tensor4& a, Extended x);
void TensorFill(Tensor4& a, Extended value);
// Strain from stress through a compliance: eps_ij = sum_kl T_ijkl sigma_kl.
Tensor2 TensorTimesStress(const Tensor4& t, const Tensor2& sigma);

// T'_ijkl = sum_mnop g_im g_jn g_ko g_lp T_mnop (g a rotation, row index first).
Tensor4 RotateTensor4(const Tensor4& t, const Tensor2& g);

// Replaces the tensor by its isotropic part: the Voigt average of the randomly
// oriented crystal for a stiffness, the Reuss average for a compliance.
void IsotropicAverage(Tensor4& t);

// Stress factors F_ij = sum_kl n_k n_l A_klij along the unit vector n of `direction`;
// the strain along n is sum_ij F_ij sigma_ij.
StressFactorTensor StressFactors(const Tensor4& a, const Direction& direction);

// 3x3 operations.
Tensor2 MatMul3(const Tensor2& a, const Tensor2& b);
Tensor2 Transpose3(const Tensor2& a);
// b := inverse of a by cofactors (b may be a). For determinant exactly 0, b is
// left unchanged and the result is false.
bool Invert3(const Tensor2& a, Tensor2& b);
Tensor1 MatVec3(const Tensor2& m, const Tensor1& v);
Extended Sum3(const Tensor2& a);
Tensor2 ElementProduct3(const Tensor2& a, const Tensor2& b);
Extended Norm3(const Tensor1& v);
// Divides by the length; a zero vector stays zero.
void Normalize3(Tensor1& v);

// Vector and matrix helpers.
void ZeroVec(FloatVec& v);
// Elements 0..last := value (elements beyond the array's size are not touched).
void FillVector(DataVector& v, int last, Extended value);
// Copies elements 0..min(destLast, sourceLast) (bounded by both arrays' sizes).
void CopyVector(DataVector& dest, int destLast, const DataVector& source, int sourceLast);

} // namespace kelvara::core
