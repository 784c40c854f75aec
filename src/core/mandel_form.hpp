// The Mandel (Kelvin) 6x6 form of fourth-rank tensors with the minor symmetries:
// rows and columns in the Voigt order 11, 22, 33, 23, 13, 12, the shear rows and
// columns scaled by sqrt 2. In this form the double contraction A : B is the matrix
// product, the inverse on symmetric second-rank tensors is the matrix inverse, and a
// rotation of all four indices is Q T Q^T with the orthogonal 6x6 matrix Q of the
// rotation (Mehrabadi & Cowin 1990). The hot loops of the orientation averages use it.
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::core {

struct Mandel6 {
    std::array<std::array<Extended, 6>, 6> m{};
};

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

// Q t Q^T: the Mandel form of RotateTensor4 of the tensor of t.
Mandel6 MandelRotate(const Mandel6& t, const Mandel6& q);

Mandel6 MandelProduct(const Mandel6& a, const Mandel6& b);
// a + x b
Mandel6 MandelAddScaled(const Mandel6& a, const Mandel6& b, Extended x);

// a := a^-1 by Gauss-Jordan elimination with partial pivoting; false (a then
// undefined) when a pivot is zero.
bool MandelInvert(Mandel6& a);

} // namespace kelvara::core
