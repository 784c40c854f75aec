// A yardstick for the Taylor survey: the rate-independent relaxed Taylor factors of a grid
// of orientations by the maximum-work principle over the vertices of the single-crystal
// yield surface (Bishop & Hill 1951), written for speed rather than generality: the
// vertices are enumerated once in double precision, and for each orientation the work of
// every vertex on the rate E0 diag(1, -s, -(1 - s)), linear in s, is two dot products; the
// loops over the vertices run on contiguous arrays that the compiler vectorises.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "plasticity/deviatoric_vector.hpp"
#include "plasticity/orientation_survey.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::bench {

class VertexTaylorReference {
public:
    // The vertices of |tau_s| <= tau0_s: for every five systems of independent rows, the
    // 32 stresses at which they reach +-tau0 and no system exceeds it, each kept once.
    explicit VertexTaylorReference(const plasticity::SlipModel& model) {
        std::vector<Row> rows;
        std::vector<double> tau0;
        for (int s = 1; s <= model.SystemCount; ++s) {
            const plasticity::DeviatoricStress m = plasticity::StressRow(model.Schmid[s]);
            Row r;
            for (int i = 0; i < 5; ++i)
                r[i] = static_cast<double>(m[i]);
            if (std::all_of(r.begin(), r.end(), [](double v) { return v == 0; })) continue;
            rows.push_back(r);
            tau0.push_back(static_cast<double>(model.CriticalShear[s]));
        }
        const int n = static_cast<int>(rows.size());
        std::array<int, 5> pick{};
        for (pick[0] = 0; pick[0] < n; ++pick[0])
            for (pick[1] = pick[0] + 1; pick[1] < n; ++pick[1])
                for (pick[2] = pick[1] + 1; pick[2] < n; ++pick[2])
                    for (pick[3] = pick[2] + 1; pick[3] < n; ++pick[3])
                        for (pick[4] = pick[3] + 1; pick[4] < n; ++pick[4])
                            AddVerticesOf(rows, tau0, pick);
    }

    int VertexCount() const { return static_cast<int>(x_[0].size()); }

    // Factor and contraction ratio of every grid point, in grid order: the least over
    // s = k / TaylorContractionSteps of the largest vertex work (E0 = 1).
    void RelaxedFactors(const plasticity::OrientationGrid& grid, std::vector<double>& factor,
                        std::vector<double>& contraction) const {
        const std::size_t count = grid.Size();
        factor.resize(count);
        contraction.resize(count);
        const int vertices = VertexCount();
        std::vector<double> a(vertices), b(vertices);
        for (std::size_t p = 0; p < count; ++p) {
            const EulerAnglesRec deg = grid.Degrees(p);
            const Tensor2 g = crystallography::EulerMatrix(
                core::DegToRad(deg.phi1), core::DegToRad(deg.phi), core::DegToRad(deg.phi2));
            // d(s) = d0 + s d1 with d0 of diag(1, 0, -1) and d1 of diag(0, -1, 1).
            const Row d0 = RateRow(g, 0), d1 = RateRow(g, 1);
            Row e1;
            for (int i = 0; i < 5; ++i)
                e1[i] = d1[i] - d0[i];
            for (int v = 0; v < vertices; ++v) {
                a[v] = x_[0][v] * d0[0] + x_[1][v] * d0[1] + x_[2][v] * d0[2] + x_[3][v] * d0[3] +
                       x_[4][v] * d0[4];
                b[v] = x_[0][v] * e1[0] + x_[1][v] * e1[1] + x_[2][v] * e1[2] + x_[3][v] * e1[3] +
                       x_[4][v] * e1[4];
            }
            double best = 0, bestS = 0;
            for (int k = 0; k <= plasticity::TaylorContractionSteps; ++k) {
                const double s = static_cast<double>(k) / plasticity::TaylorContractionSteps;
                double work = 0;
                for (int v = 0; v < vertices; ++v)
                    work = std::max(work, a[v] + s * b[v]);
                if (k == 0 || work < best) best = work, bestS = s;
            }
            factor[p] = best;
            contraction[p] = bestS;
        }
    }

private:
    using Row = std::array<double, 5>;

    static Row RateRow(const Tensor2& g, double s) {
        const plasticity::DeviatoricStress d =
            plasticity::RateVector(plasticity::RotateTensor2(g, plasticity::ElongationRate(1, s)));
        Row r;
        for (int i = 0; i < 5; ++i)
            r[i] = static_cast<double>(d[i]);
        return r;
    }

    void AddVerticesOf(const std::vector<Row>& rows, const std::vector<double>& tau0,
                       const std::array<int, 5>& pick) {
        for (int signs = 0; signs < 32; ++signs) {
            std::array<std::array<double, 6>, 5> m; // rows | right-hand side
            for (int i = 0; i < 5; ++i) {
                std::copy(rows[pick[i]].begin(), rows[pick[i]].end(), m[i].begin());
                m[i][5] = (signs >> i & 1 ? 1 : -1) * tau0[pick[i]];
            }
            Row x;
            if (!Eliminate(m, x)) return; // the five rows are dependent
            if (Inside(rows, tau0, x) && !Known(x))
                for (int i = 0; i < 5; ++i)
                    x_[i].push_back(x[i]);
        }
    }

    // Gauss-Jordan elimination with partial pivoting; false for dependent rows.
    static bool Eliminate(std::array<std::array<double, 6>, 5>& m, Row& x) {
        for (int c = 0; c < 5; ++c) {
            int p = c;
            for (int r = c + 1; r < 5; ++r)
                if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
            if (std::fabs(m[p][c]) < 1e-9) return false;
            std::swap(m[p], m[c]);
            for (int r = 0; r < 5; ++r) {
                if (r == c) continue;
                const double f = m[r][c] / m[c][c];
                for (int k = c; k < 6; ++k)
                    m[r][k] -= f * m[c][k];
            }
        }
        for (int i = 0; i < 5; ++i)
            x[i] = m[i][5] / m[i][i];
        return true;
    }

    static bool Inside(const std::vector<Row>& rows, const std::vector<double>& tau0,
                       const Row& x) {
        for (std::size_t s = 0; s < rows.size(); ++s) {
            double tau = 0;
            for (int i = 0; i < 5; ++i)
                tau += rows[s][i] * x[i];
            if (std::fabs(tau) > tau0[s] * (1 + 1e-9)) return false;
        }
        return true;
    }

    bool Known(const Row& x) const {
        for (std::size_t v = 0; v < x_[0].size(); ++v) {
            double distance = 0;
            for (int i = 0; i < 5; ++i)
                distance = std::max(distance, std::fabs(x_[i][v] - x[i]));
            if (distance < 1e-9) return true;
        }
        return false;
    }

    std::array<std::vector<double>, 5> x_; // vertex components, one array per component
};

} // namespace kelvara::bench
