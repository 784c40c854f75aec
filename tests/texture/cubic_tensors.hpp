// Closed forms for tests of orientation averages: isotropic and cubic fourth-rank
// tensors and the isotropic average of a cubic crystal.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/declare.hpp"

namespace kelvara::texture::testing {

// c12 d_ij d_kl + c44 (d_ik d_jl + d_il d_jk) (tensor components).
inline Tensor4 Isotropic(Extended c12, Extended c44) {
    Tensor4 t;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    t(i, j, k, l) = (i == j && k == l ? c12 : 0) + (i == k && j == l ? c44 : 0) +
                                    (i == l && j == k ? c44 : 0);
    return t;
}

// The cubic tensor with T1111 = c11, T1122 = c12, T1212 = c44 in the crystal axes.
inline Tensor4 Cubic(Extended c11, Extended c12, Extended c44) {
    Tensor4 t = Isotropic(c12, c44);
    for (int i = 1; i <= 3; ++i)
        t(i, i, i, i) = c11;
    return t;
}

// A = T1111 - T1122 - 2 T1212: a rotated cubic tensor is Isotropic(T1122, T1212) plus
// A sum_m a_im a_jm a_km a_lm.
inline Extended CubicAnisotropy(const Tensor4& cubic) {
    return cubic(1, 1, 1, 1) - cubic(1, 1, 2, 2) - 2 * cubic(1, 2, 1, 2);
}

// The mean over SO(3) of the rotated cubic tensor: the mean of sum_m a_im a_jm a_km a_lm
// is (d_ij d_kl + d_ik d_jl + d_il d_jk) / 5 (the moments 1/5 and 1/15 of the unit
// sphere), which gives Isotropic(T1122 + A / 5, T1212 + A / 5); for a stiffness its
// T1111 is the Voigt average (3 C11 + 2 C12 + 4 C44) / 5.
inline Tensor4 IsotropicMean(const Tensor4& cubic) {
    const Extended a = CubicAnisotropy(cubic);
    return Isotropic(cubic(1, 1, 2, 2) + a / 5, cubic(1, 2, 1, 2) + a / 5);
}

inline Extended MaxDifference(const Tensor4& a, const Tensor4& b) {
    Extended d = 0;
    for (std::size_t c = 0; c < a.v.size(); ++c)
        d = std::max(d, std::fabs(a.v[c] - b.v[c]));
    return d;
}

} // namespace kelvara::texture::testing
