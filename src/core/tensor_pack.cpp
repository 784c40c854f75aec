/*
 * Converts among three forms of the tensor: the full 81-component tensor, the 21-element packed
 * vector indexed from 1, and the 6x6 Voigt matrix. CijklTable and VoigtPairTable give the indices
 * of each packed element or Voigt index. CijklElement reverses the packed order by arithmetic, so
 * that expansion can address every one of the 81 components. The matrix conversion is written once
 * as a template for both matrix types; it multiplies by the compliance factors on the way out and
 * divides them away on the way back.
 */
#include "core/tensor_pack.hpp"

#include <utility>

namespace kelvara::core {

namespace {

// Factor between the tensor component and the 6x6 compliance entry (m, n).
Extended ComplianceFactor(int m, int n) {
    // Each Voigt index 4..6 is a shear pair and contributes a factor 2: (1,1) gives 1, (1,4) gives
    // 2, (4,6) gives 4.
    return static_cast<Extended>((m > 3 ? 2 : 1) * (n > 3 ? 2 : 1));
}

template <class Matrix> void ToMatrix6(const Tensor4& t, Matrix& m, int kind) {
    for (int p = 1; p <= 6; ++p)
        for (int q = 1; q <= 6; ++q) {
            const auto& a = VoigtPairTable[p - 1];
            const auto& b = VoigtPairTable[q - 1];
            // Any kind other than 2 is treated as a stiffness, without factors.
            const Extended f = kind == 2 ? ComplianceFactor(p, q) : 1;
            m(p, q) = f * t(a[0], a[1], b[0], b[1]);
        }
}

template <class Matrix> Tensor4 FromMatrix6(const Matrix& m, int kind) {
    Tensor4 t;
    for (int p = 1; p <= 6; ++p)
        for (int q = 1; q <= 6; ++q) {
            const auto& a = VoigtPairTable[p - 1];
            const auto& b = VoigtPairTable[q - 1];
            const Extended value = kind == 2 ? m(p, q) / ComplianceFactor(p, q) : m(p, q);
            // Each entry is written to the four index orders of the minor symmetries. The major
            // symmetry comes only from m itself, so an unsymmetric m gives a tensor without it.
            t(a[0], a[1], b[0], b[1]) = value;
            t(a[1], a[0], b[0], b[1]) = value;
            t(a[0], a[1], b[1], b[0]) = value;
            t(a[1], a[0], b[1], b[0]) = value;
        }
    return t;
}

} // namespace

int CijklElement(int i, int j, int k, int l) {
    // Row-major upper triangle over the six pairs 11, 12, 13, 22, 23, 33.
    static constexpr int pairRank[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
    static constexpr int rowStart[6] = {0, 6, 11, 15, 18, 20};
    // pairRank numbers the pairs 11, 12, 13, 22, 23, 33 as 0..5, in either order within the pair.
    int p = pairRank[i - 1][j - 1];
    int q = pairRank[k - 1][l - 1];
    // Major symmetry: (ij,kl) and (kl,ij) share one element of the upper triangle.
    if (p > q) std::swap(p, q);
    // rowStart[p] counts the elements of the rows before p. Example: (1,3,2,2) gives p = 2, q = 3,
    // so 11 + 1 + 1 = 13, which is CijklTable[12].
    return rowStart[p] + (q - p) + 1;
}

FloatVec PackCijkl(const Tensor4& t) {
    FloatVec a;
    for (int n = 1; n <= 21; ++n) {
        const auto& q = CijklTable[n - 1];
        a[n] = t(q[0], q[1], q[2], q[3]);
    }
    return a;
}

Tensor4 ExpandCijkl(const FloatVec& a) {
    Tensor4 t;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    t(i, j, k, l) = a[CijklElement(i, j, k, l)];
    return t;
}

bool CijklIndices(int n, int& i, int& j, int& k, int& l) {
    if (n < 1 || n > 21) {
        i = j = k = l = 0;
        return false;
    }
    const auto& q = CijklTable[n - 1];
    i = q[0];
    j = q[1];
    k = q[2];
    l = q[3];
    return true;
}

void TensorToMatrix6(const Tensor4& t, FloatMat& m, int kind) {
    ToMatrix6(t, m, kind);
}
void TensorToMatrix6(const Tensor4& t, Matrix6& m, int kind) {
    ToMatrix6(t, m, kind);
}
Tensor4 Matrix6ToTensor(const FloatMat& m, int kind) {
    return FromMatrix6(m, kind);
}
Tensor4 Matrix6ToTensor(const Matrix6& m, int kind) {
    return FromMatrix6(m, kind);
}

FloatVec CubicPacked(Extended c11, Extended c12, Extended c44) {
    using namespace voigt;
    FloatVec v;
    v[C11] = v[C22] = v[C33] = c11;
    v[C12] = v[C13] = v[C23] = c12;
    v[C44] = v[C55] = v[C66] = c44;
    return v;
}

} // namespace kelvara::core
