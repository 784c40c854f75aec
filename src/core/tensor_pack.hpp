// Storage forms of a fourth-rank elastic tensor: the 21 independent components in
// their fixed order, and the 6x6 Voigt matrix. Tensor components carry no Voigt
// factors; the factors 2 and 4 of engineering compliances live only in the 6x6 form.
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::core {

// Index quadruples (i, j, k, l) of elements 1..21 of the packed vector: the upper
// triangle of the index pairs 11, 12, 13, 22, 23, 33 taken row by row.
// Element n is CijklTable[n - 1].
inline constexpr std::array<std::array<int, 4>, 21> CijklTable{{
    {1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 1, 3}, {1, 1, 2, 2}, {1, 1, 2, 3}, {1, 1, 3, 3},
    {1, 2, 1, 2}, {1, 2, 1, 3}, {1, 2, 2, 2}, {1, 2, 2, 3}, {1, 2, 3, 3}, {1, 3, 1, 3},
    {1, 3, 2, 2}, {1, 3, 2, 3}, {1, 3, 3, 3}, {2, 2, 2, 2}, {2, 2, 2, 3}, {2, 2, 3, 3},
    {2, 3, 2, 3}, {2, 3, 3, 3}, {3, 3, 3, 3},
}};

// Packed-vector element of each Voigt constant Cmn, for code that names constants.
// Kept in their own namespace: `using namespace kelvara::core::voigt;` where needed.
namespace voigt {
enum Element : int {
    C11 = 1,
    C16 = 2,
    C15 = 3,
    C12 = 4,
    C14 = 5,
    C13 = 6,
    C66 = 7,
    C56 = 8,
    C26 = 9,
    C46 = 10,
    C36 = 11,
    C55 = 12,
    C25 = 13,
    C45 = 14,
    C35 = 15,
    C22 = 16,
    C24 = 17,
    C23 = 18,
    C44 = 19,
    C34 = 20,
    C33 = 21,
};
} // namespace voigt

// Voigt index of the symmetric pair (i, j): 11 -> 1, 22 -> 2, 33 -> 3, 23 -> 4,
// 13 -> 5, 12 -> 6.
constexpr int VoigtIndex(int i, int j) {
    return i == j ? i : 9 - i - j;
}

// The index pair (i, j), i <= j, of Voigt index m (1..6).
inline constexpr std::array<std::array<int, 2>, 6> VoigtPairTable{
    {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}};

// Packed-vector element (1..21) that holds component (i, j, k, l) of a tensor with
// minor and major symmetry.
int CijklElement(int i, int j, int k, int l);

// Element 0 := 0, elements 1..21 := the independent components.
FloatVec PackCijkl(const Tensor4& t);

// All 81 components from elements 1..21, with the minor and major symmetries.
Tensor4 ExpandCijkl(const FloatVec& a);

// Indices of element n (1..21), e.g. 13 -> (1, 3, 2, 2). False and all zero when n
// is out of range.
bool CijklIndices(int n, int& i, int& j, int& k, int& l);

// Rows and columns 1..6 of m := the 6x6 form; kind 1 (stiffness) without factors,
// kind 2 (compliance) with the engineering factors 1, 2, 4. Other elements untouched.
void TensorToMatrix6(const Tensor4& t, FloatMat& m, int kind);
void TensorToMatrix6(const Tensor4& t, Matrix6& m, int kind);

// The tensor named by rows and columns 1..6 of m (kind 2 undoes the compliance
// factors); the other 45 components by the minor symmetries.
Tensor4 Matrix6ToTensor(const FloatMat& m, int kind);
Tensor4 Matrix6ToTensor(const Matrix6& m, int kind);

// The 21-vector of a cubic tensor: C11 = C22 = C33, C12 = C13 = C23, C44 = C55 = C66,
// every other constant 0 (an isotropic one when C44 = (C11 - C12)/2).
FloatVec CubicPacked(Extended c11, Extended c12, Extended c44);

} // namespace kelvara::core
