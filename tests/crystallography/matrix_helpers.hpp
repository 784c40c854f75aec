// Independent 3x3 helpers of the crystallography tests (not the library's own).
#pragma once

#include <cmath>

#include "core/declare.hpp"

namespace kelvara::testmat {

// Multiplies row by column with 1-based indexing and sums into c with +=, so it relies on a
// default Tensor2 being all zero, as Apply does.
inline Tensor2 Mul(const Tensor2& a, const Tensor2& b) {
    Tensor2 c;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                c(i, j) += a(i, k) * b(k, j);
    return c;
}

inline Tensor2 Tr(const Tensor2& a) {
    Tensor2 t;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            t(i, j) = a(j, i);
    return t;
}

inline Tensor1 Apply(const Tensor2& m, const Tensor1& v) {
    Tensor1 w;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            w(i) += m(i, j) * v(j);
    return w;
}

inline Extended Dot(const Tensor1& a, const Tensor1& b) {
    return a(1) * b(1) + a(2) * b(2) + a(3) * b(3);
}

inline Tensor1 Cross(const Tensor1& a, const Tensor1& b) {
    return Tensor1{
        {a(2) * b(3) - a(3) * b(2), a(3) * b(1) - a(1) * b(3), a(1) * b(2) - a(2) * b(1)}};
}

// Expands the cofactors along the first row; a proper rotation gives 1.
inline Extended Det(const Tensor2& a) {
    return a(1, 1) * (a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2)) -
           a(1, 2) * (a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1)) +
           a(1, 3) * (a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1));
}

inline const Tensor2 kIdentity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// Passive elementary rotations (frame turned by w about the axis).
inline Tensor2 Rz(Extended w) {
    // Rows are the turned frame's axes: Rz(90 degrees) takes (1, 0, 0) to (0, -1, 0), which are
    // the coordinates of X in a frame turned +90 degrees about Z.
    const Extended c = std::cos(w), s = std::sin(w);
    return Tensor2{{c, s, 0, -s, c, 0, 0, 0, 1}};
}
inline Tensor2 Rx(Extended w) {
    const Extended c = std::cos(w), s = std::sin(w);
    return Tensor2{{1, 0, 0, 0, c, s, 0, -s, c}};
}

// Gives the unit vector with polar angle psi from Z and azimuth phi from X in the XY plane; psi =
// 90 degrees and phi = 0 give X.
inline Tensor1 Direction(Extended psi, Extended phi) {
    return Tensor1{{std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi), std::cos(psi)}};
}

} // namespace kelvara::testmat
