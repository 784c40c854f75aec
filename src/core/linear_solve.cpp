/*
 * Three dense solvers on 1-based matrices. The first is an inverse by exchange steps with complete
 * pivoting; it labels rows and columns in the spare row and column n + 1 so it can undo its swaps.
 * The second is a Gauss-Jordan solve that moves each pivot onto the diagonal and undoes the
 * implied column permutation at the end. The third is an LU decomposition in Crout order, whose
 * pivot record indx LUBackSubstitute needs, so those two are called in that order on the same a,
 * indx and n.
 */
#include "core/linear_solve.hpp"

#include <cmath>
#include <utility>

namespace kelvara::core {

namespace {

template <class Matrix> void SwapRows(Matrix& a, int r1, int r2, int lastColumn) {
    for (int j = 1; j <= lastColumn; ++j)
        std::swap(a(r1, j), a(r2, j));
}

template <class Matrix> void SwapColumns(Matrix& a, int c1, int c2, int lastRow) {
    for (int i = 1; i <= lastRow; ++i)
        std::swap(a(i, c1), a(i, c2));
}

// One exchange step at the pivot (k, k): the roles of unknown k and right-hand
// side k swap.
template <class Matrix> void ExchangeStep(Matrix& a, int n, int k) {
    // With pivot p, the other entries become a_ij - a_ik a_kj / p, the pivot row -a_kj / p, the
    // pivot column a_ik / p and the pivot 1 / p. The other entries go first because they need the
    // pivot row and column unscaled. For n = 1 and a = 2 only the last step acts, giving 0.5.
    const Extended p = a(k, k);
    for (int i = 1; i <= n; ++i) {
        if (i == k) continue;
        const Extended f = a(i, k) / p;
        for (int j = 1; j <= n; ++j)
            if (j != k) a(i, j) -= f * a(k, j);
    }
    for (int j = 1; j <= n; ++j)
        if (j != k) a(k, j) = -a(k, j) / p;
    for (int i = 1; i <= n; ++i)
        if (i != k) a(i, k) /= p;
    a(k, k) = 1 / p;
}

template <class Matrix> bool ExchangeInvert(Matrix& a, int n) {
    // Row n+1 labels the columns and column n+1 the rows, so that the pivot
    // exchanges can be undone at the end.
    for (int i = 1; i <= n; ++i) {
        a(i, n + 1) = i;
        a(n + 1, i) = i;
    }
    for (int k = 1; k <= n; ++k) {
        int pr = k, pc = k;
        Extended big = std::fabs(a(k, k));
        for (int i = k; i <= n; ++i)
            for (int j = k; j <= n; ++j)
                if (std::fabs(a(i, j)) > big) {
                    big = std::fabs(a(i, j));
                    pr = i;
                    pc = j;
                }
        if (!(big > 1.0e-20L)) return false; // also for a NaN pivot
        // Swapping rows up to column n + 1 moves the row labels, and swapping columns up to row n
        // + 1 moves the column labels.
        if (pr != k) SwapRows(a, pr, k, n + 1);
        if (pc != k) SwapColumns(a, pc, k, n + 1);
        ExchangeStep(a, n, k);
    }
    // After the exchanges, row k gives the unknown labelled in row n+1 at k and
    // column k stands for the right-hand side labelled in column n+1 at k.
    for (int k = 1; k < n; ++k) {
        // The entry labelled k is moved into position k, searching from k because earlier
        // positions are already settled. The label swap keeps later searches right. Position n
        // needs no pass once 1..n-1 hold their labels.
        int j = k;
        while (j <= n && a(n + 1, j) != k)
            ++j;
        if (j <= n && j != k) {
            SwapRows(a, j, k, n);
            std::swap(a(n + 1, j), a(n + 1, k));
        }
    }
    for (int k = 1; k < n; ++k) {
        int j = k;
        while (j <= n && a(j, n + 1) != k)
            ++j;
        if (j <= n && j != k) {
            SwapColumns(a, j, k, n);
            std::swap(a(j, n + 1), a(k, n + 1));
        }
    }
    return true;
}

} // namespace

bool InvertMatrixGJ(FloatMat& a, int n) {
    return n <= FloatVecHigh - 1 && ExchangeInvert(a, n);
}

bool InvertMatrixGJ(Matrix6& a, int n) {
    return n <= 6 && ExchangeInvert(a, n);
}

GaussJordanResult GaussJordan(FloatMat& a, int n, FloatVec& b) {
    IntVec indxc, indxr, ipiv;
    for (int i = 1; i <= n; ++i) {
        int irow = 0, icol = 0;
        Extended big = 0;
        for (int j = 1; j <= n; ++j) {
            // Pivots end on the diagonal, so a row already used as a pivot row has the same index
            // as its column, and ipiv marks both.
            if (ipiv[j] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv[k] == 0) {
                    // Because big starts at 0 and the test is >=, any finite entry is a candidate,
                    // zero included. A block of zeros therefore reaches the zero-pivot test below.
                    if (std::fabs(a(j, k)) >= big) {
                        big = std::fabs(a(j, k));
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    return {false, "Matrix singulaer  at ipiv[k]=" + std::to_string(k) + " !"};
                }
            }
        }
        // Only NaNs leave no candidate at all; that counts as a zero pivot.
        if (irow == 0) {
            return {false, "Matrix singulaer  at icol=" + std::to_string(icol) + " !"};
        }
        ++ipiv[icol];
        if (irow != icol) {
            SwapRows(a, irow, icol, n);
            std::swap(b[irow], b[icol]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a(icol, icol) == 0) {
            return {false, "Matrix singulaer  at icol=" + std::to_string(icol) + " !"};
        }
        // Setting the pivot to 1 before scaling leaves pivinv in its place. Likewise, zeroing
        // a(ll, icol) before the row update leaves -pivinv * dum there. Together these build the
        // inverse in the storage of a.
        const Extended pivinv = 1 / a(icol, icol);
        a(icol, icol) = 1;
        for (int l = 1; l <= n; ++l)
            a(icol, l) *= pivinv;
        b[icol] *= pivinv;
        for (int ll = 1; ll <= n; ++ll) {
            if (ll == icol) continue;
            const Extended dum = a(ll, icol);
            a(ll, icol) = 0;
            for (int l = 1; l <= n; ++l)
                a(ll, l) -= a(icol, l) * dum;
            b[ll] -= b[icol] * dum;
        }
    }
    // The row interchanges become column interchanges of the inverse. They are undone from the
    // last pivot back to the first.
    for (int l = n; l >= 1; --l)
        if (indxr[l] != indxc[l]) SwapColumns(a, indxr[l], indxc[l], n);
    return {};
}

bool LUDecompose(FloatMat& a, IntVec& indx, int n) {
    for (int i = 1; i <= n; ++i)
        indx[i] = i;
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            Extended s = a(i, j);
            for (int k = 1; k < i; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
        }
        // big starts at -1, so row j qualifies even when the whole column is zero. That case then
        // stops at the zero test.
        int imax = j;
        Extended big = -1;
        for (int i = j; i <= n; ++i) {
            Extended s = a(i, j);
            for (int k = 1; k < j; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
            if (std::fabs(s) > big) {
                big = std::fabs(s);
                imax = i;
            }
        }
        if (imax != j) {
            SwapRows(a, imax, j, n);
            std::swap(indx[j], indx[imax]);
        }
        if (a(j, j) == 0) return false;
        // The multipliers of L are stored below the diagonal; L's unit diagonal is implied and not
        // stored.
        for (int i = j + 1; i <= n; ++i)
            a(i, j) /= a(j, j);
    }
    return true;
}

void LUBackSubstitute(const FloatMat& a, const IntVec& indx, FloatVec& b, int n) {
    FloatVec x;
    // Reading b through indx applies the row pivoting. For indx = (2, 1), the first entry of x is
    // b[2].
    for (int i = 1; i <= n; ++i)
        x[i] = b[indx[i]];
    for (int i = 2; i <= n; ++i)
        for (int k = 1; k < i; ++k)
            x[i] -= a(i, k) * x[k];
    bool regular = true;
    for (int i = 1; i <= n; ++i)
        regular = regular && a(i, i) != 0;
    if (regular) {
        for (int i = n; i >= 1; --i) {
            for (int k = i + 1; k <= n; ++k)
                x[i] -= a(i, k) * x[k];
            x[i] /= a(i, i);
        }
    }
    for (int i = 1; i <= n; ++i)
        b[i] = x[i];
}

} // namespace kelvara::core
