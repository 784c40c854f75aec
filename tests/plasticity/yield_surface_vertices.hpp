// The rate-independent single-crystal yield surface by brute force, an oracle for the
// Taylor factors independent of the code under test: every stress at which five
// independent systems reach +-tau0 and none exceeds it is a vertex (Bishop & Hill 1951).
// By linear-programming duality the least work sum_s tau0_s |gamma_s| of a strain rate D
// is the largest sigma : D over these vertices.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/declare.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::testutil {

using Row5 = std::array<Extended, 5>;

// A basis of the symmetric trace-free tensors: diag(1, 0, -1), diag(0, 1, -1) and the
// three symmetric off-diagonal pairs.
inline Tensor2 DeviatoricBasis(int k) {
    Tensor2 b;
    switch (k) {
    case 0:
        b(1, 1) = 1, b(3, 3) = -1;
        break;
    case 1:
        b(2, 2) = 1, b(3, 3) = -1;
        break;
    case 2:
        b(2, 3) = b(3, 2) = 1;
        break;
    case 3:
        b(1, 3) = b(3, 1) = 1;
        break;
    default:
        b(1, 2) = b(2, 1) = 1;
        break;
    }
    return b;
}

inline Extended Contract(const Tensor2& a, const Tensor2& b) {
    Extended s = 0;
    for (int k = 0; k < 9; ++k)
        s += a.v[k] * b.v[k];
    return s;
}

// Gaussian elimination with partial pivoting; false for a (nearly) singular matrix.
inline bool Solve5(std::array<Row5, 5> a, Row5 b, Row5& x) {
    for (int c = 0; c < 5; ++c) {
        int p = c;
        for (int r = c + 1; r < 5; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-9L) return false;
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (int r = c + 1; r < 5; ++r) {
            const Extended f = a[r][c] / a[c][c];
            for (int k = c; k < 5; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int r = 4; r >= 0; --r) {
        Extended v = b[r];
        for (int k = r + 1; k < 5; ++k)
            v -= a[r][k] * x[k];
        x[r] = v / a[r][r];
    }
    return true;
}

// Every vertex of |sigma : P_s| <= tau0_s (crystal frame), each as often as five of its
// systems pick it.
inline std::vector<Tensor2> YieldSurfaceVertices(const plasticity::SlipModel& model) {
    const int count = model.SystemCount;
    std::vector<Row5> rows(count + 1);
    for (int s = 1; s <= count; ++s)
        for (int k = 0; k < 5; ++k)
            rows[s][k] = Contract(DeviatoricBasis(k), model.Schmid[s]);
    std::vector<Tensor2> vertices;
    int pick[5];
    const auto visit = [&](auto&& self, int depth, int from) -> void {
        if (depth == 5) {
            std::array<Row5, 5> a;
            for (int i = 0; i < 5; ++i)
                a[i] = rows[pick[i]];
            for (int signs = 0; signs < 32; ++signs) {
                Row5 b, x{};
                for (int i = 0; i < 5; ++i)
                    b[i] = ((signs >> i & 1) ? 1 : -1) * model.CriticalShear[pick[i]];
                if (!Solve5(a, b, x)) return;
                bool inside = true;
                for (int s = 1; s <= count && inside; ++s) {
                    Extended tau = 0;
                    for (int k = 0; k < 5; ++k)
                        tau += rows[s][k] * x[k];
                    inside = std::fabs(tau) <= model.CriticalShear[s] * (1 + 1e-12L);
                }
                if (!inside) continue;
                Tensor2 sigma;
                for (int k = 0; k < 5; ++k)
                    for (int e = 0; e < 9; ++e)
                        sigma.v[e] += x[k] * DeviatoricBasis(k).v[e];
                vertices.push_back(sigma);
            }
            return;
        }
        for (int s = from; s <= count; ++s) {
            pick[depth] = s;
            self(self, depth + 1, s + 1);
        }
    };
    visit(visit, 0, 1);
    return vertices;
}

// g diag(1, -s, -(1 - s)) g^T: the crystal-frame rate of elongation along sample axis 1
// with the contraction ratio s.
inline Tensor2 CrystalElongationRate(const Tensor2& g, Extended s) {
    Tensor2 d;
    const Extended diag[3] = {1, -s, -(1 - s)};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                d(i, j) += g(i, k) * diag[k - 1] * g(j, k);
    return d;
}

// The largest sigma : D over the vertices.
inline Extended MaximumWork(const std::vector<Tensor2>& vertices, const Tensor2& D) {
    Extended best = 0;
    for (const Tensor2& v : vertices)
        best = std::max(best, Contract(v, D));
    return best;
}

// Rate-independent Taylor factor of the 12 bcc systems for orientation g (sample to
// crystal) at contraction ratio s.
inline Extended RateIndependentFactor(const Tensor2& g, Extended s) {
    static const std::vector<Tensor2> vertices = YieldSurfaceVertices(plasticity::BccSlipModel());
    return MaximumWork(vertices, CrystalElongationRate(g, s));
}

} // namespace kelvara::testutil
