#include "plasticity/dense_simplex.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::plasticity {

namespace {

// The tableau [B^-1 A | B^-1 | B^-1 b] with the reduced costs below it: rows 0..m-1 the
// equations, row m the costs (its last entry minus the objective); columns 0..n-1 the
// unknowns, n..n+m-1 the artificial unknowns of phase 1, n+m the right-hand side.
template <class Real> class Tableau {
public:
    Tableau(const DenseProgramme<Real>& p, Real tolerance)
        : m_(p.rows), n_(p.columns), width_(n_ + m_ + 1), tolerance_(tolerance),
          cell_(static_cast<std::size_t>(m_ + 1) * width_, Real(0)), basis_(m_), sign_(m_) {
        // Rows with b_i < 0 change sign so that the artificial basis starts feasible.
        for (int i = 0; i < m_; ++i) {
            sign_[i] = p.b[i] < 0 ? -1 : 1;
            for (int j = 0; j < n_; ++j)
                At(i, j) = sign_[i] * p.A[static_cast<std::size_t>(i) * n_ + j];
            At(i, n_ + i) = 1;
            At(i, Rhs()) = sign_[i] * p.b[i];
            basis_[i] = n_ + i;
        }
    }

    // Phase 1: the least sum of the artificial unknowns; false when it is not zero.
    bool FindFeasibleBasis(int& stepsLeft, bool& stepLimit) {
        for (int j = 0; j < width_; ++j) {
            Real r = j >= n_ && j < n_ + m_ ? 1 : 0;
            for (int i = 0; i < m_; ++i)
                r -= At(i, j);
            At(m_, j) = r;
        }
        if (Iterate(stepsLeft) == Outcome::StepLimit) {
            stepLimit = true;
            return false;
        }
        if (-At(m_, Rhs()) > tolerance_) return false;
        DriveOutArtificials();
        return true;
    }

    // Phase 2 from the feasible basis with the true costs.
    SimplexStatus Minimise(const std::vector<Real>& c, int& stepsLeft) {
        for (int j = 0; j < width_; ++j) {
            Real r = j < n_ ? c[j] : 0;
            for (int i = 0; i < m_; ++i)
                if (basis_[i] < n_) r -= c[basis_[i]] * At(i, j);
            At(m_, j) = r;
        }
        switch (Iterate(stepsLeft)) {
        case Outcome::Optimal:
            return SimplexStatus::Optimal;
        case Outcome::Unbounded:
            return SimplexStatus::Unbounded;
        default:
            return SimplexStatus::StepLimit;
        }
    }

    void Read(SimplexSolution<Real>& s) const {
        s.objective = -At(m_, Rhs());
        s.x.assign(n_, Real(0));
        for (int i = 0; i < m_; ++i)
            if (basis_[i] < n_) s.x[basis_[i]] = At(i, Rhs());
        // The reduced cost of artificial column k (cost 0) is -y_k of the sign-changed rows.
        s.dual.resize(m_);
        for (int i = 0; i < m_; ++i)
            s.dual[i] = -sign_[i] * At(m_, n_ + i);
    }

private:
    enum class Outcome { Optimal, Unbounded, StepLimit };

    Real& At(int i, int j) { return cell_[static_cast<std::size_t>(i) * width_ + j]; }
    Real At(int i, int j) const { return cell_[static_cast<std::size_t>(i) * width_ + j]; }
    int Rhs() const { return n_ + m_; }

    // Bland's rule: the first column of negative reduced cost enters (artificial columns
    // never do); the row of the least ratio leaves, the smallest basic column on a tie.
    Outcome Iterate(int& stepsLeft) {
        for (;;) {
            int entering = -1;
            for (int j = 0; j < n_ && entering < 0; ++j)
                if (At(m_, j) < -tolerance_) entering = j;
            if (entering < 0) return Outcome::Optimal;
            int leaving = -1;
            Real best = 0;
            for (int i = 0; i < m_; ++i) {
                const Real a = At(i, entering);
                if (a <= tolerance_) continue;
                const Real ratio = At(i, Rhs()) / a;
                if (leaving < 0 || ratio < best - tolerance_ ||
                    (ratio <= best + tolerance_ && basis_[i] < basis_[leaving])) {
                    leaving = i;
                    best = ratio;
                }
            }
            if (leaving < 0) return Outcome::Unbounded;
            if (--stepsLeft < 0) return Outcome::StepLimit;
            Pivot(leaving, entering);
        }
    }

    // An artificial unknown still basic (at zero) after phase 1 gives its row to any
    // unknown with a nonzero entry there; a row without one repeats the others and keeps
    // its artificial unknown, which never enters again.
    void DriveOutArtificials() {
        for (int i = 0; i < m_; ++i) {
            if (basis_[i] < n_) continue;
            for (int j = 0; j < n_; ++j)
                if (std::fabs(At(i, j)) > tolerance_) {
                    Pivot(i, j);
                    break;
                }
        }
    }

    void Pivot(int row, int column) {
        const Real p = At(row, column);
        for (int j = 0; j < width_; ++j)
            At(row, j) /= p;
        for (int i = 0; i <= m_; ++i) {
            if (i == row) continue;
            const Real f = At(i, column);
            if (f == 0) continue;
            for (int j = 0; j < width_; ++j)
                At(i, j) -= f * At(row, j);
            At(i, column) = 0;
        }
        basis_[row] = column;
    }

    int m_, n_, width_;
    Real tolerance_;
    std::vector<Real> cell_;
    std::vector<int> basis_;
    std::vector<Real> sign_;
};

template <class Real> Real LargestMagnitude(const DenseProgramme<Real>& p) {
    Real largest = 0;
    for (const auto* v : {&p.A, &p.b, &p.c})
        for (Real a : *v)
            largest = std::max(largest, std::fabs(a));
    return largest;
}

} // namespace

template <class Real> SimplexSolution<Real> SolveDenseSimplex(const DenseProgramme<Real>& p) {
    const Real scale = std::max(Real(1), LargestMagnitude(p));
    Tableau<Real> tableau(p, SimplexTolerance<Real> * scale);
    // Bland's rule may take many more pivots than the vertices it passes; this bound is
    // far above what a programme of this size needs.
    int stepsLeft = 50 * (p.rows + p.columns);
    SimplexSolution<Real> s;
    bool stepLimit = false;
    if (!tableau.FindFeasibleBasis(stepsLeft, stepLimit)) {
        s.status = stepLimit ? SimplexStatus::StepLimit : SimplexStatus::Infeasible;
        return s;
    }
    s.status = tableau.Minimise(p.c, stepsLeft);
    if (s.status == SimplexStatus::Optimal) tableau.Read(s);
    return s;
}

template SimplexSolution<double> SolveDenseSimplex(const DenseProgramme<double>&);
template SimplexSolution<long double> SolveDenseSimplex(const DenseProgramme<long double>&);

} // namespace kelvara::plasticity
