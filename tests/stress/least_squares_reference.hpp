// Independent reference for the least-squares tests: the normal equations
// (A^T A) x = A^T b solved and inverted by Gauss-Jordan elimination with partial
// pivoting, on plain 0-based vectors.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::stress::testdata {

using Matrix = std::vector<std::vector<Extended>>;
using Vector = std::vector<Extended>;

// Inverse of a square non-singular matrix.
inline Matrix Inverse(Matrix a) {
    const std::size_t n = a.size();
    Matrix inv(n, Vector(n, 0));
    for (std::size_t i = 0; i < n; ++i)
        inv[i][i] = 1;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        std::swap(inv[k], inv[p]);
        const Extended pivot = a[k][k];
        for (std::size_t j = 0; j < n; ++j) {
            a[k][j] /= pivot;
            inv[k][j] /= pivot;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (i == k) continue;
            const Extended f = a[i][k];
            for (std::size_t j = 0; j < n; ++j) {
                a[i][j] -= f * a[k][j];
                inv[i][j] -= f * inv[k][j];
            }
        }
    }
    return inv;
}

// (A^T A)^-1 of the weighted design matrix A (rows = measurements).
inline Matrix NormalInverse(const Matrix& a) {
    const std::size_t n = a.front().size();
    Matrix ata(n, Vector(n, 0));
    for (const Vector& row : a)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                ata[i][j] += row[i] * row[j];
    return Inverse(ata);
}

// Least-squares solution of A x = b by the normal equations.
inline Vector NormalSolve(const Matrix& a, const Vector& b) {
    const Matrix inv = NormalInverse(a);
    const std::size_t n = inv.size();
    Vector atb(n, 0), x(n, 0);
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t i = 0; i < n; ++i)
            atb[i] += a[r][i] * b[r];
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            x[i] += inv[i][j] * atb[j];
    return x;
}

} // namespace kelvara::stress::testdata
