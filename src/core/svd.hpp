// Singular value decomposition a = u diag(w) v^T of an m x n matrix by Householder
// bidiagonalisation and implicitly shifted QR (Golub-Reinsch; Press et al.,
// Numerical Recipes, svdcmp/svbksb). All arrays 1-based, m, n <= 82.
#pragma once

#include "core/declare.hpp"

namespace kelvara::core {

// |a| with the sign of b (b >= 0 counts as positive).
Extended Sign(Extended a, Extended b);
// sqrt(a^2 + b^2) without overflow or underflow; 0 when both are 0.
Extended Pythag(Extended a, Extended b);

// u overwrites a[1..m][1..n]; w[1..n] the singular values (not sorted), v[1..n][1..n].
// At most 30 QR iterations per singular value; one that has not converged by then is
// left as it stands and the decomposition goes on. False when that happened.
[[nodiscard]] bool DecomposeSVD(FloatMat& a, int m, int n, FloatMat& v, FloatVec& w);

// x := v diag(1/w) u^T b, skipping the terms with w = 0 (least-squares solution).
void BackSubstituteSVD(const FloatMat& u, const FloatVec& w, const FloatMat& v, int m, int n,
                       const FloatVec& b, FloatVec& x);

} // namespace kelvara::core
