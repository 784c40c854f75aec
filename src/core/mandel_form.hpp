// The Mandel (Kelvin) 6x6 form of fourth-rank tensors with the minor symmetries:
// rows and columns in the Voigt order 11, 22, 33, 23, 13, 12, the shear rows and
// columns scaled by sqrt 2. In this form the double contraction A : B is the matrix
// product, the inverse on symmetric second-rank tensors is the matrix inverse, and a
// rotation of all four indices is Q T Q^T with the orthogonal 6x6 matrix Q of the
// rotation (Mehrabadi & Cowin 1990). The hot loops of the orientation averages use it;
// the operations exist for long double (Mandel6) and for double (Mandel6D), the latter
// for kernels whose agreement with the long-double path is tested.
#pragma once

#include <array>
#include <type_traits>

#include "core/declare.hpp"

namespace kelvara::core {

template <class Real> struct BasicMandel6 { std::array<std::array<Real, 6>, 6> m{}; };
using Mandel6 = BasicMandel6<Extended>;
using Mandel6D = BasicMandel6<double>;

// A 3x3 rotation matrix, entry [i - 1][j - 1] of (i, j).
template <class Real> using Rotation3 = std::array<std::array<Real, 3>, 3>;

// The form in another precision.
template <class To, class From> BasicMandel6<To> MandelCast(const BasicMandel6<From>& a) {
    BasicMandel6<To> b;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            b.m[r][c] = static_cast<To>(a.m[r][c]);
    return b;
}

// sqrt 2 for the shear positions 3..5 (0-based), 1 for the normal positions.
Extended MandelFactor(int index);

// The Mandel form of t (components (i, j, k, l) at row VoigtIndex(i, j) - 1, column
// VoigtIndex(k, l) - 1, times MandelFactor of both); t needs its minor symmetries.
Mandel6 ToMandel(const Tensor4& t);
// The tensor of a Mandel form, all 81 components by the minor symmetries.
Tensor4 FromMandel(const Mandel6& a);
// Component (i, j, k, l) (1-based indices) of the tensor of a Mandel form.
Extended MandelComponent(const Mandel6& a, int i, int j, int k, int l);

// The 6x6 rotation Q of the rotation g (row index first, as RotateTensor4): for a
// symmetric tensor e, the Mandel vector of g e g^T is Q times that of e.
Mandel6 MandelRotation(const Tensor2& g);
template <class Real> BasicMandel6<Real> MandelRotation(const Rotation3<Real>& g);

// Q t Q^T: the Mandel form of RotateTensor4 of the tensor of t.
template <class Real>
BasicMandel6<Real> MandelRotate(const BasicMandel6<Real>& t, const BasicMandel6<Real>& q);

template <class Real>
BasicMandel6<Real> MandelProduct(const BasicMandel6<Real>& a, const BasicMandel6<Real>& b);
// a + x b
template <class Real>
BasicMandel6<Real> MandelAddScaled(const BasicMandel6<Real>& a, const BasicMandel6<Real>& b,
                                   std::type_identity_t<Real> x);

// a := a^-1 by Gauss-Jordan elimination with partial pivoting; false (a then
// undefined) when a pivot is zero.
template <class Real> bool MandelInvert(BasicMandel6<Real>& a);

} // namespace kelvara::core
