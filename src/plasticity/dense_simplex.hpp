// A small dense linear programme in equality form,
//   minimise c . x  subject to  A x = b,  x >= 0,
// solved by the two-phase tableau simplex method with Bland's rule (Chvatal 1983,
// Linear Programming, ch. 2-3 and 8): the smallest improving column enters and ties of
// the ratio test go to the smallest basic column, so a degenerate programme (many
// systems at once on a yield-surface vertex) cannot cycle. Sized for the slip-system
// programmes: a few rows, some dozens of columns.
#pragma once

#include <limits>
#include <vector>

namespace kelvara::plasticity {

enum class SimplexStatus {
    Optimal,
    Infeasible, // no x >= 0 with A x = b
    Unbounded,  // c . x has no lower bound on the feasible set
    StepLimit,  // the pivot limit was reached (rounding trouble; never seen in practice)
};

// The programme: `rows` equations in `columns` unknowns, A row by row.
template <class Real> struct DenseProgramme {
    int rows = 0, columns = 0;
    std::vector<Real> A; // rows x columns, A(i, j) at i * columns + j
    std::vector<Real> b; // rows
    std::vector<Real> c; // columns
};

template <class Real> struct SimplexSolution {
    SimplexStatus status = SimplexStatus::Infeasible;
    Real objective = 0;     // c . x
    std::vector<Real> x;    // the primal solution, one value per column
    std::vector<Real> dual; // one value y_i per row: c_j - y . A_j >= 0 and y . b = c . x
};

// Entries, reduced costs and pivots smaller than SimplexTolerance<Real> times the largest
// magnitude in A, b and c count as zero: some thousand roundings of the working precision.
template <class Real>
inline constexpr Real SimplexTolerance = std::numeric_limits<Real>::epsilon() * 16384;

// Defined for double and long double.
template <class Real> SimplexSolution<Real> SolveDenseSimplex(const DenseProgramme<Real>& p);

} // namespace kelvara::plasticity
