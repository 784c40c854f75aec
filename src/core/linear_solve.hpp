// Dense linear algebra on the 1-based FloatMat / FloatVec: in-place inversion,
// Gauss-Jordan elimination with one right-hand side, LU decomposition.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::core {

// In-place inversion of a[1..n][1..n] by exchange steps with complete pivoting;
// row and column n+1 are scratch (n <= 81). False when a pivot magnitude is at most
// 1.0e-20 (a is then left partly transformed).
bool InvertMatrixGJ(FloatMat& a, int n);
bool InvertMatrixGJ(Matrix6& a, int n); // n <= 6

// Outcome of GaussJordan: Ok, or why the matrix is singular ("Matrix singulaer  at
// icol=2 !": a zero pivot in column 2; "... at ipiv[k]=2 !": column 2 pivoted twice).
struct GaussJordanResult {
    bool Ok = true;
    std::string Message;
};

// Solves a x = b (Press et al., gaussj, one right-hand side): a becomes the inverse,
// b the solution. For a singular matrix a and b are left as they are and the result
// says why; nothing is written anywhere.
[[nodiscard]] GaussJordanResult GaussJordan(FloatMat& a, int n, FloatVec& b);

// LU decomposition with row pivoting (no implicit scaling): a := L\U, indx := the
// original row of each row. False when a pivot is exactly 0 (decomposition stopped).
bool LUDecompose(FloatMat& a, IntVec& indx, int n);

// Solves with the decomposition of LUDecompose; b := solution. The back substitution
// is skipped when the upper triangle has a zero on its diagonal (b then holds the
// forward-substituted values).
void LUBackSubstitute(const FloatMat& a, const IntVec& indx, FloatVec& b, int n);

} // namespace kelvara::core
