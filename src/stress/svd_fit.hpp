// Linear least squares by singular value decomposition with some parameters held
// fixed (Press et al., Numerical Recipes, svdfit/svdvar), for the stress evaluation
// of a dataset of lattice spacings. Matrices and vectors are used 1-based.
#pragma once

#include <array>
#include <vector>

#include "core/declare.hpp"
#include "core/stress_factors.hpp"

namespace kelvara::stress {

// Singular values below this fraction of the largest are treated as zero.
constexpr Extended SvdTolerance = 1.0e-7L;

// Dense matrix of any size, m(i, j) with i = 1..Rows(), j = 1..Cols().
class FitMatrix {
public:
    FitMatrix() = default;
    FitMatrix(int rows, int cols)
        : rows_(rows), cols_(cols), v_(static_cast<std::size_t>(rows + 1) * (cols + 1)) {}
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    Extended& operator()(int i, int j) { return v_[static_cast<std::size_t>(i) * (cols_ + 1) + j]; }
    const Extended& operator()(int i, int j) const {
        return v_[static_cast<std::size_t>(i) * (cols_ + 1) + j];
    }

private:
    int rows_ = 0, cols_ = 0;
    std::vector<Extended> v_;
};

// Vector used 1-based: element 0 is not used.
using FitVector = std::vector<Extended>;

// a = u diag(w) v^T for an m x n matrix a (Golub-Reinsch). On return a holds u
// (m x n), w[1..n] the singular values (not sorted), v the n x n matrix. False when a
// singular value was still unconverged after 30 QR iterations (the 30th iteration is
// carried out all the same).
[[nodiscard]] bool SvdDecompose(FitMatrix& a, FitVector& w, FitMatrix& v);

// x = v diag(1/w) u^T b, skipping the terms with w = 0 (minimum-norm solution).
FitVector SvdBackSubstitute(const FitMatrix& u, const FitVector& w, const FitMatrix& v,
                            const FitVector& b);

// Covariance of the fitted parameters, C = v diag(1/w^2) v^T, terms with w = 0 skipped.
FitMatrix SvdCovariance(const FitMatrix& v, const FitVector& w);

// The seven basis functions of the stress model of one measurement:
// x*F11, x*F22, x*F33, x*F23, x*F13, x*F12 and 1 (elements 1..7).
std::array<Extended, 8> StressBasis(const core::StressFactorColumns& F, Extended x);

// One measurement as the fit sees it: model value sum_p a_p * StressBasis(F, x)_p.
struct FitPoint {
    core::StressFactorColumns F;
    Extended x = 1, y = 0, sigma = 1;
};

// Parameter bookkeeping: ia[1..ma] lists the free parameters (ascending) and then
// the fixed ones (ascending); the first mfit entries are free.
struct FitParameters {
    std::array<Extended, 8> a{}; // a[1..7]; fixed entries keep their values
    std::array<int, 8> ia{};
    int ma = 7, mfit = 0;
};

// Builds ia and mfit from the fixed flags of the parameters 1..ma.
void SetFitParameters(FitParameters& p, int ma, const std::array<bool, 8>& fixed);

struct SvdFitResult {
    FitMatrix u, v;
    FitVector w;
    Extended chisq = 0;
    bool Converged = true; // false: SvdDecompose did not converge in 30 iterations
};

// Weighted least squares for the free parameters of p over the points; the free
// entries of p.a are replaced by the solution.
SvdFitResult SvdFit(const std::vector<FitPoint>& points, FitParameters& p);

} // namespace kelvara::stress
