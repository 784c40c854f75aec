#include "core/tensor_invert.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/linear_solve.hpp"
#include "core/svd.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"

namespace kelvara::core {

namespace {

using namespace voigt;

bool AllFinite(const FloatVec& s) {
    return std::all_of(s.v.begin() + 1, s.v.begin() + 22,
                       [](Extended x) { return std::isfinite(x); });
}

// Cubic (and isotropic) crystal: the compliance from C11, C12, C44 alone.
FloatVec InvertCubic(const Tensor4& t) {
    const Extended c11 = t(1, 1, 1, 1), c12 = t(1, 1, 2, 2), c44 = t(1, 2, 1, 2);
    const Extended d = (c11 + 2 * c12) * (c11 - c12);
    FloatVec s;
    s[C11] = s[C22] = s[C33] = (c11 + c12) / d;
    s[C12] = s[C13] = s[C23] = -c12 / d;
    s[C44] = s[C55] = s[C66] = 1 / (4 * c44);
    return s;
}

// Transversely isotropic about axis 3 (hexagonal crystal).
FloatVec InvertTransverse(const Tensor4& t) {
    const Extended c11 = t(1, 1, 1, 1), c12 = t(1, 1, 2, 2), c13 = t(1, 1, 3, 3);
    const Extended c31 = t(3, 3, 1, 1), c33 = t(3, 3, 3, 3), c44 = t(2, 3, 2, 3);
    const Extended d = 2 * (c11 + c12) * c33 - 4 * c13 * c31;
    FloatVec s;
    s[C11] = s[C22] = c33 / d + 1 / (2 * (c11 - c12));
    s[C12] = c33 / d - 1 / (2 * (c11 - c12));
    s[C33] = 0.5L * (c11 + c12) / (0.5L * (c11 + c12) * c33 - c13 * c31);
    s[C13] = s[C23] = -c13 / ((c11 + c12) * c33 - 2 * c13 * c31);
    s[C44] = s[C55] = 1 / (4 * c44);
    s[C66] = (s[C11] - s[C12]) / 2;
    return s;
}

// Orthotropic tensor in its symmetry axes.
FloatVec InvertOrthotropic(const Tensor4& t) {
    const Extended c11 = t(1, 1, 1, 1), c22 = t(2, 2, 2, 2), c33 = t(3, 3, 3, 3);
    const Extended c12 = t(1, 1, 2, 2), c13 = t(1, 1, 3, 3), c23 = t(2, 2, 3, 3);
    const Extended d =
        c11 * c22 * c33 + 2 * c23 * c12 * c13 - c11 * c23 * c23 - c22 * c13 * c13 - c33 * c12 * c12;
    FloatVec s;
    s[C11] = (c22 * c33 - c23 * c23) / d;
    s[C22] = (c11 * c33 - c13 * c13) / d;
    s[C33] = (c11 * c22 - c12 * c12) / d;
    s[C12] = -(c12 * c33 - c13 * c23) / (c11 * c33 - c13 * c13) * s[C22];
    s[C13] = -(c13 * c22 - c12 * c23) / (c11 * c22 - c12 * c12) * s[C33];
    s[C23] = -(c11 * c23 - c12 * c13) / (c11 * c22 - c12 * c12) * s[C33];
    s[C66] = 1 / (4 * t(1, 2, 1, 2));
    s[C55] = 1 / (4 * t(1, 3, 1, 3));
    s[C44] = 1 / (4 * t(2, 3, 2, 3));
    return s;
}

// The 6x6 stiffness form inverted is the engineering compliance; the same holds
// with the roles of stiffness and compliance exchanged.
InversionResult InvertGeneral(Tensor4& t) {
    Matrix6 m;
    TensorToMatrix6(t, m, 1);
    if (InvertMatrixGJ(m, 6)) {
        t = Matrix6ToTensor(m, 2);
        return InversionResult::Inverted;
    }
    return PseudoInvertTensor(t) ? InversionResult::PseudoInverted : InversionResult::NotConverged;
}

} // namespace

InversionResult InvertTensor(Tensor4& t, int code) {
    if (t(1, 1, 1, 1) == 0 && t(2, 2, 2, 2) == 0 && t(3, 3, 3, 3) == 0)
        return InversionResult::Unchanged;
    FloatVec s;
    switch (code) {
    case 0:
    case 1:
        s = InvertCubic(t);
        break;
    case 2:
        s = InvertTransverse(t);
        break;
    case 21:
        s = InvertOrthotropic(t);
        break;
    default:
        if (code >= 3 && code <= 11) return InvertGeneral(t);
        return InversionResult::Unchanged;
    }
    // A zero denominator means a singular tensor (or, for the orthotropic formula, a
    // vanishing minor): the general route then decides between inverse and
    // pseudo-inverse instead of returning infinities.
    if (!AllFinite(s)) return InvertGeneral(t);
    t = ExpandCijkl(s);
    return InversionResult::Inverted;
}

void InvertOrPseudoInvert(Tensor4& t, int code) {
    static_cast<void>(InvertTensor(t, code));
}

bool PseudoInvertTensor(Tensor4& t) {
    // Equation (j,k,m,b) and unknown u(m,b,v,w) meet only where the equation's (m,b) is
    // the unknown's: the 81x81 system is nine copies of the 9x9 matrix T_(jk)(vw), one
    // per (m,b) with the right-hand side I_(jk)(mb). One decomposition serves all nine;
    // the singular values (and the cut below 1e-5 of the largest) are those of the
    // whole system.
    constexpr int n = 9;
    // Kept per thread and cleared at every call: a fresh pair (220 KB) at every call
    // made the allocator give its pages back and map them afresh each time, which
    // cost far more than the decomposition of a fibre's grains.
    thread_local const auto a = std::make_unique<FloatMat>();
    thread_local const auto v = std::make_unique<FloatMat>();
    a->v.fill(0);
    v->v.fill(0);
    FloatVec w;
    for (int jk = 0; jk < n; ++jk)
        for (int vw = 0; vw < n; ++vw)
            (*a)(jk + 1, vw + 1) = t.v[jk * 9 + vw];
    const bool converged = DecomposeSVD(*a, n, n, *v, w);
    const Extended wmax = *std::max_element(w.v.begin() + 1, w.v.begin() + n + 1);
    for (int i = 1; i <= n; ++i)
        if (w[i] < 1.0e-5L * wmax) w[i] = 0;
    for (int mb = 0; mb < n; ++mb) {
        FloatVec rhs, u;
        for (int jk = 0; jk < n; ++jk)
            rhs[jk + 1] = IdentityTensor4.v[jk * 9 + mb];
        BackSubstituteSVD(*a, w, *v, n, n, rhs, u);
        for (int vw = 0; vw < n; ++vw)
            t.v[vw * 9 + mb] = u[vw + 1];
    }
    return converged;
}

} // namespace kelvara::core
