/*
 * Implements the fourth-rank tensor arithmetic on Tensor4 as a flat 81-element array, with
 * component (i,j,k,l) at ((i*3+j)*3+k)*3+l. Row (ij) and column (kl) of a 9x9 matrix are therefore
 * just v[p*9+q], and contraction, the stress-to-strain map and the stress factors all read that
 * view. Rotation applies the 3x3 matrix to one index at a time through two scratch tensors. The
 * 3x3 and vector helpers use the 1-based accessors, and the DataVector helpers clip their index
 * ranges to the real array sizes.
 */
#include "core/tensor_ops.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::core {

// Each of the 81 entries is computed on its own, so a and b may be the same tensor.
Tensor4 TensorAddScaled(const Tensor4& a, const Tensor4& b, Extended x) {
    Tensor4 c;
    for (int p = 0; p < 81; ++p)
        c.v[p] = a.v[p] + x * b.v[p];
    return c;
}

Tensor4 TensorContract(const Tensor4& a, const Tensor4& b) {
    // A 9x9 matrix product over the index pairs (ij) and (kl).
    Tensor4 c;
    for (int p = 0; p < 9; ++p)
        for (int q = 0; q < 9; ++q) {
            Extended s = 0;
            // r = 3m+n runs over the contracted pair (mn), as the column of a and as the row of b.
            for (int r = 0; r < 9; ++r)
                s += a.v[p * 9 + r] * b.v[r * 9 + q];
            c.v[p * 9 + q] = s;
        }
    return c;
}

void TensorScale(Tensor4& a, Extended x) {
    for (auto& e : a.v)
        e *= x;
}

void TensorFill(Tensor4& a, Extended value) {
    a.v.fill(value);
}

// Row (ij) of the 9x9 view is taken against all nine stress components, so sigma must hold both
// off-diagonal halves: sigma_12 and sigma_21 each add their own term.
Tensor2 TensorTimesStress(const Tensor4& t, const Tensor2& sigma) {
    Tensor2 eps;
    for (int p = 0; p < 9; ++p) {
        Extended s = 0;
        for (int r = 0; r < 9; ++r)
            s += t.v[p * 9 + r] * sigma.v[r];
        eps.v[p] = s;
    }
    return eps;
}

namespace {

// One factor of the rotation: out[.. i ..] = sum_m g_im in[.. m ..] for the index
// of the given stride (27, 9, 3, 1 for i, j, k, l).
void RotateOneIndex(const Extended* in, Extended* out, const Tensor2& g, int stride) {
    // The rotated index takes the values base, base+s and base+2s; block = 3s is the step of the
    // next slower index. For example, with stride 9 (index j), outer steps by 27 over i and inner
    // runs 0..8 over k and l.
    const int block = 3 * stride;
    for (int outer = 0; outer < 81; outer += block)
        for (int inner = 0; inner < stride; ++inner) {
            const int base = outer + inner;
            const Extended t0 = in[base];
            const Extended t1 = in[base + stride];
            const Extended t2 = in[base + 2 * stride];
            // Row i of g is dotted with the three inputs: out_i = g_i1 t0 + g_i2 t1 + g_i3 t2.
            for (int i = 0; i < 3; ++i)
                out[base + i * stride] =
                    g.v[i * 3] * t0 + g.v[i * 3 + 1] * t1 + g.v[i * 3 + 2] * t2;
        }
}

} // namespace

Tensor4 RotateTensor4(const Tensor4& t, const Tensor2& g) {
    // Four passes of 3x3 products, one per index (243 multiply-adds each) instead of
    // the eightfold sum; the same result to rounding.
    Tensor4 a, b;
    // The passes alternate between a and b, so no pass reads the buffer it writes. The order of
    // the indices does not change the result, because each pass acts on its own index.
    RotateOneIndex(t.v.data(), a.v.data(), g, 27);
    RotateOneIndex(a.v.data(), b.v.data(), g, 9);
    RotateOneIndex(b.v.data(), a.v.data(), g, 3);
    RotateOneIndex(a.v.data(), b.v.data(), g, 1);
    // After four passes the rotated tensor is in b.
    return b;
}

void IsotropicAverage(Tensor4& t) {
    // The sums are rotation invariants. a gathers the shear components (T1212 is C66 for a
    // stiffness) and b the off-diagonal ones. All inputs are read into locals before the loop
    // below overwrites t in place.
    const Extended diagonal = t(1, 1, 1, 1) + t(2, 2, 2, 2) + t(3, 3, 3, 3);
    const Extended a = diagonal + 2 * (t(1, 2, 1, 2) + t(1, 3, 1, 3) + t(2, 3, 2, 3));
    const Extended b = diagonal + 2 * (t(1, 1, 2, 2) + t(1, 1, 3, 3) + t(2, 2, 3, 3));
    // Example: an isotropic input gives a = 6 c11 - 3 c12 and b = 3 c11 + 6 c12, so (2a + b)/15 =
    // c11 and (2b - a)/15 = c12. The input comes back unchanged.
    const Extended c11 = (2 * a + b) / 15;
    const Extended c12 = (2 * b - a) / 15;
    // Setting C44 to (C11 - C12)/2 makes the result isotropic.
    const Extended c44 = (c11 - c12) / 2;
    // C12 d_ij d_kl + C44 (d_ik d_jl + d_il d_jk), so that T1111 = C12 + 2 C44 = C11.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    t(i, j, k, l) = (i == j && k == l ? c12 : 0) + (i == k && j == l ? c44 : 0) +
                                    (i == l && j == k ? c44 : 0);
}

StressFactorTensor StressFactors(const Tensor4& a, const Direction& direction) {
    const Tensor1 unit = direction.UnitVector();
    const Extended n[3] = {unit(1), unit(2), unit(3)};
    StressFactorTensor f;
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
            // This is the weight of row (kl). For n along axis 1 only k = l = 1 is nonzero, so F
            // is row (11): F_ij = A_11ij.
            const Extended w = n[k] * n[l];
            for (int p = 0; p < 9; ++p)
                f.v[p] += w * a.v[(k * 3 + l) * 9 + p];
        }
    return f;
}

Tensor2 MatMul3(const Tensor2& a, const Tensor2& b) {
    Tensor2 c;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            c(i, j) = a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
    return c;
}

Tensor2 Transpose3(const Tensor2& a) {
    Tensor2 b;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            b(i, j) = a(j, i);
    return b;
}

bool Invert3(const Tensor2& a, Tensor2& b) {
    Tensor2 cof;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            // These are the cyclic neighbours: 2,3 for 1; 3,1 for 2; 1,2 for 3. The cyclic order
            // gives the signed cofactor without a separate sign factor.
            const int i1 = i % 3 + 1, i2 = (i + 1) % 3 + 1;
            const int j1 = j % 3 + 1, j2 = (j + 1) % 3 + 1;
            cof(i, j) = a(i1, j1) * a(i2, j2) - a(i1, j2) * a(i2, j1);
        }
    const Extended det = a(1, 1) * cof(1, 1) + a(1, 2) * cof(1, 2) + a(1, 3) * cof(1, 3);
    // Only an exact zero is refused; a nearly singular matrix is still inverted, with very large
    // entries.
    if (det == 0) return false;
    // The transposed cofactors divided by det give the inverse. det and every cofactor exist
    // before b is written, which is why b may alias a.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            b(i, j) = cof(j, i) / det;
    return true;
}

Tensor1 MatVec3(const Tensor2& m, const Tensor1& v) {
    Tensor1 w;
    for (int i = 1; i <= 3; ++i)
        w(i) = m(i, 1) * v(1) + m(i, 2) * v(2) + m(i, 3) * v(3);
    return w;
}

Extended Sum3(const Tensor2& a) {
    Extended s = 0;
    for (Extended e : a.v)
        s += e;
    return s;
}

Tensor2 ElementProduct3(const Tensor2& a, const Tensor2& b) {
    Tensor2 c;
    for (int p = 0; p < 9; ++p)
        c.v[p] = a.v[p] * b.v[p];
    return c;
}

Extended Norm3(const Tensor1& v) {
    return std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3));
}

void Normalize3(Tensor1& v) {
    const Extended length = Norm3(v);
    if (length == 0) return;
    for (auto& e : v.v)
        e /= length;
}

void ZeroVec(FloatVec& v) {
    v.v.fill(0);
}

void FillVector(DataVector& v, int last, Extended value) {
    // The sum is done in long, so last = INT_MAX cannot overflow. A negative last gives end <= 0
    // and fills nothing.
    const int end = std::min<long>(last + 1L, static_cast<long>(v.size()));
    for (int i = 0; i < end; ++i)
        v[i] = value;
}

void CopyVector(DataVector& dest, int destLast, const DataVector& source, int sourceLast) {
    // A negative bound on either side copies nothing.
    long end = std::min(destLast, sourceLast) + 1L;
    end = std::min({end, static_cast<long>(dest.size()), static_cast<long>(source.size())});
    for (long i = 0; i < end; ++i)
        dest[i] = source[i];
}

} // namespace kelvara::core
