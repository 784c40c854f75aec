// Reproducible random inputs for the tensor and matrix tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "core/declare.hpp"

namespace kelvara::testutil {

class RandomSource {
public:
    explicit RandomSource(unsigned seed) : engine_(seed) {}

    Extended Uniform(Extended lo, Extended hi) {
        return std::uniform_real_distribution<Extended>(lo, hi)(engine_);
    }

    // General n x n matrix with entries in [-1, 1].
    void FillMatrix(FloatMat& a, int m, int n) {
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= n; ++j)
                a(i, j) = Uniform(-1, 1);
    }

    // Symmetric positive definite 6x6 stiffness (GPa scale) as a tensor with all
    // minor and major symmetries: C = B B^T + 50 I with B entries in [-10, 10].
    Tensor4 Stiffness() {
        Extended b[6][6] = {};
        for (auto& row : b)
            for (auto& e : row)
                e = Uniform(-10, 10);
        Tensor4 t;
        static constexpr int pair[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) {
                Extended c = p == q ? 50 : 0;
                for (int r = 0; r < 6; ++r)
                    c += b[p][r] * b[q][r];
                const int i = pair[p][0], j = pair[p][1], k = pair[q][0], l = pair[q][1];
                t(i, j, k, l) = t(j, i, k, l) = t(i, j, l, k) = t(j, i, l, k) = c;
            }
        return t;
    }

    // A proper rotation (orthonormal, determinant +1) from random Euler-like angles.
    Tensor2 Rotation() {
        const Extended a = Uniform(0, 6.28L), b = Uniform(0, 3.14L), c = Uniform(0, 6.28L);
        const Extended ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const Extended cc = std::cos(c), sc = std::sin(c);
        Tensor2 g;
        g(1, 1) = ca * cc - sa * sc * cb;
        g(1, 2) = sa * cc + ca * sc * cb;
        g(1, 3) = sc * sb;
        g(2, 1) = -ca * sc - sa * cc * cb;
        g(2, 2) = -sa * sc + ca * cc * cb;
        g(2, 3) = cc * sb;
        g(3, 1) = sa * sb;
        g(3, 2) = -ca * sb;
        g(3, 3) = cb;
        return g;
    }

    // A stiffness whose 6x6 form has Voigt rows (and columns) m and n equal: exactly
    // singular, also in floating point.
    Tensor4 SingularStiffness(int m, int n) {
        static constexpr int pair[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
        Tensor4 t = Stiffness();
        auto set = [&t](int p, int q, Extended value) {
            const int i = pair[p - 1][0], j = pair[p - 1][1];
            const int k = pair[q - 1][0], l = pair[q - 1][1];
            t(i, j, k, l) = t(j, i, k, l) = t(i, j, l, k) = t(j, i, l, k) = value;
        };
        auto get = [&t](int p, int q) {
            return t(pair[p - 1][0], pair[p - 1][1], pair[q - 1][0], pair[q - 1][1]);
        };
        for (int q = 1; q <= 6; ++q)
            if (q != m && q != n) {
                set(n, q, get(m, q));
                set(q, n, get(m, q));
            }
        const Extended mm = get(m, m);
        set(m, n, mm);
        set(n, m, mm);
        set(n, n, mm);
        return t;
    }

    Tensor4 AnyTensor() {
        Tensor4 t;
        for (auto& e : t.v)
            e = Uniform(-1, 1);
        return t;
    }

private:
    std::mt19937_64 engine_;
};

inline Extended MaxAbs(const Tensor4& t) {
    Extended m = 0;
    for (Extended e : t.v)
        m = std::max(m, std::fabs(e));
    return m;
}

// Largest component difference relative to the largest component of b.
inline Extended RelativeDifference(const Tensor4& a, const Tensor4& b) {
    Extended d = 0;
    for (int p = 0; p < 81; ++p)
        d = std::max(d, std::fabs(a.v[p] - b.v[p]));
    return d / MaxAbs(b);
}

} // namespace kelvara::testutil
