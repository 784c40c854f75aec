/*
 * Computes a singular value decomposition in place. Bidiagonalize reduces a by Householder
 * reflections, leaving the diagonal in w and the superdiagonal in rv1. AccumulateRight builds v
 * from the row reflections stored in a, and AccumulateLeft then turns a into u from the column
 * reflections. This order matters, because AccumulateRight reads the row reflections before
 * AccumulateLeft overwrites them. DecomposeSVD then diagonalises the bidiagonal form by shifted QR
 * sweeps, applying each plane rotation to u and v through RotateColumns, and BackSubstituteSVD
 * uses u, w and v to solve least-squares problems.
 */
#include "core/svd.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::core {

Extended Sign(Extended a, Extended b) {
    // A zero b counts as positive, so Sign(-3, 0) is 3.
    return b >= 0 ? std::fabs(a) : -std::fabs(a);
}

Extended Pythag(Extended a, Extended b) {
    const Extended absa = std::fabs(a), absb = std::fabs(b);
    // Dividing the smaller magnitude by the larger keeps r in [0, 1], so squaring cannot overflow:
    // a = 3, b = 4 gives r = 0.75 and 4 * sqrt(1.5625) = 5.
    if (absa > absb) {
        const Extended r = absb / absa;
        return absa * std::sqrt(1 + r * r);
    }
    // Reached only when absa <= absb, so absb == 0 means both are 0, and the division below is
    // skipped.
    if (absb == 0) return 0;
    const Extended r = absa / absb;
    return absb * std::sqrt(1 + r * r);
}

namespace {

// Householder reduction to bidiagonal form: diagonal in w, superdiagonal in rv1;
// returns the norm estimate used by the convergence tests.
Extended Bidiagonalize(FloatMat& a, int m, int n, FloatVec& w, FloatVec& rv1) {
    Extended g = 0, scale = 0, anorm = 0;
    for (int i = 1; i <= n; ++i) {
        const int l = i + 1;
        // The superdiagonal entry comes from the previous row reflection's g, rescaled; for i = 1
        // both factors are still 0, which makes rv1[1] zero.
        rv1[i] = scale * g;
        g = scale = 0;
        Extended s = 0;
        if (i <= m) {
            for (int k = i; k <= m; ++k)
                scale += std::fabs(a(k, i));
            // Scaling the column by its absolute sum before summing squares avoids overflow and
            // underflow in s; an all-zero column skips the reflection and leaves w[i] at 0.
            if (scale != 0) {
                for (int k = i; k <= m; ++k) {
                    a(k, i) /= scale;
                    s += a(k, i) * a(k, i);
                }
                Extended f = a(i, i);
                // g takes the sign opposite to f, so f - g adds magnitudes and avoids
                // cancellation.
                g = -Sign(std::sqrt(s), f);
                const Extended h = f * g - s;
                a(i, i) = f - g;
                for (int j = l; j <= n; ++j) {
                    s = 0;
                    for (int k = i; k <= m; ++k)
                        s += a(k, i) * a(k, j);
                    f = s / h;
                    for (int k = i; k <= m; ++k)
                        a(k, j) += f * a(k, i);
                }
                for (int k = i; k <= m; ++k)
                    a(k, i) *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0;
        // The row reflection clears row i to the right of the superdiagonal; it is skipped for the
        // last column and for rows past m.
        if (i <= m && i != n) {
            for (int k = l; k <= n; ++k)
                scale += std::fabs(a(i, k));
            if (scale != 0) {
                for (int k = l; k <= n; ++k) {
                    a(i, k) /= scale;
                    s += a(i, k) * a(i, k);
                }
                const Extended f = a(i, l);
                g = -Sign(std::sqrt(s), f);
                const Extended h = f * g - s;
                a(i, l) = f - g;
                for (int k = l; k <= n; ++k)
                    rv1[k] = a(i, k) / h;
                for (int j = l; j <= m; ++j) {
                    s = 0;
                    for (int k = l; k <= n; ++k)
                        s += a(j, k) * a(i, k);
                    for (int k = l; k <= n; ++k)
                        a(j, k) += s * rv1[k];
                }
                for (int k = l; k <= n; ++k)
                    a(i, k) *= scale;
            }
        }
        // anorm, the largest |w| + |rv1| over the columns, is the scale against which later tests
        // treat an entry as negligible.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }
    return anorm;
}

// Accumulation of the right-hand transformations into v.
void AccumulateRight(const FloatMat& a, int n, const FloatVec& rv1, FloatMat& v) {
    Extended g = 0;
    int l = n + 1;
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            // g is the rv1 of the row below; when it is 0 no row reflection was made there, and
            // row and column i of v stay those of the identity.
            if (g != 0) {
                // Double division avoids a possible underflow.
                for (int j = l; j <= n; ++j)
                    v(j, i) = (a(i, j) / a(i, l)) / g;
                for (int j = l; j <= n; ++j) {
                    Extended s = 0;
                    for (int k = l; k <= n; ++k)
                        s += a(i, k) * v(k, j);
                    for (int k = l; k <= n; ++k)
                        v(k, j) += s * v(k, i);
                }
            }
            for (int j = l; j <= n; ++j)
                v(i, j) = v(j, i) = 0;
        }
        v(i, i) = 1;
        g = rv1[i];
        l = i;
    }
}

// Accumulation of the left-hand transformations into a (which becomes u).
void AccumulateLeft(FloatMat& a, int m, int n, const FloatVec& w) {
    // Runs backwards from min(m, n), so each reflection acts on the columns already built to its
    // right.
    for (int i = std::min(m, n); i >= 1; --i) {
        const int l = i + 1;
        Extended g = w[i];
        for (int j = l; j <= n; ++j)
            a(i, j) = 0;
        // A zero w[i] clears column i from row i down, and the increment below then leaves a
        // single 1 at (i, i).
        if (g != 0) {
            g = 1 / g;
            for (int j = l; j <= n; ++j) {
                Extended s = 0;
                for (int k = l; k <= m; ++k)
                    s += a(k, i) * a(k, j);
                const Extended f = (s / a(i, i)) * g;
                for (int k = i; k <= m; ++k)
                    a(k, j) += f * a(k, i);
            }
            for (int j = i; j <= m; ++j)
                a(j, i) *= g;
        } else {
            for (int j = i; j <= m; ++j)
                a(j, i) = 0;
        }
        a(i, i) += 1;
    }
}

// Applies the plane rotation (c, s) to columns p and q of rows 1..rows of x.
void RotateColumns(FloatMat& x, int rows, int p, int q, Extended c, Extended s) {
    for (int j = 1; j <= rows; ++j) {
        const Extended y = x(j, p);
        const Extended z = x(j, q);
        x(j, p) = y * c + z * s;
        x(j, q) = z * c - y * s;
    }
}

} // namespace

bool DecomposeSVD(FloatMat& a, int m, int n, FloatMat& v, FloatVec& w) {
    FloatVec rv1;
    const Extended anorm = Bidiagonalize(a, m, n, w, rv1);
    AccumulateRight(a, n, rv1, v);
    AccumulateLeft(a, m, n, w);
    bool converged = true;
    // Diagonalisation of the bidiagonal form: loop over singular values, and over
    // allowed iterations.
    for (int k = n; k >= 1; --k) {
        for (int its = 1; its <= 30; ++its) {
            bool flag = true;
            int l = k, nm = 0;
            for (; l >= 1; --l) { // test for splitting; rv1[1] is always 0
                nm = l - 1;
                // An entry is negligible when adding it to anorm leaves anorm unchanged. A
                // negligible rv1[l] splits the matrix at l, while a negligible w[nm] requires
                // rv1[l] to be cancelled first.
                if (std::fabs(rv1[l]) + anorm == anorm) {
                    flag = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm) break;
            }
            if (l < 1) { // only a NaN norm gets here
                l = 1;
                flag = false;
            }
            if (flag) { // cancellation of rv1[l] if l > 1
                Extended c = 0, s = 1;
                // Rotations mixing columns nm and i of u carry rv1[l] down through rows l..k until
                // the carried value becomes negligible.
                for (int i = l; i <= k; ++i) {
                    const Extended f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm) break;
                    const Extended g = w[i];
                    Extended h = Pythag(f, g);
                    w[i] = h;
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    RotateColumns(a, m, nm, i, c, s);
                }
            }
            Extended z = w[k];
            // l == k means the superdiagonal above w[k] is negligible, so w[k] is final; negating
            // column k of v keeps a = u diag(w) v^T when w[k] changes sign.
            if (l == k) { // convergence; the singular value is made non-negative
                if (z < 0) {
                    w[k] = -z;
                    for (int j = 1; j <= n; ++j)
                        v(j, k) = -v(j, k);
                }
                break;
            }
            // After 30 sweeps the value stays as it is, converged becomes false, and the loop
            // moves on to k - 1.
            if (its == 30) {
                converged = false;
                break;
            }
            // Shift from the bottom 2x2 minor.
            Extended x = w[l];
            nm = k - 1;
            Extended y = w[nm];
            Extended g = rv1[nm];
            Extended h = rv1[k];
            Extended f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = Pythag(f, 1);
            // Sign(g, f) gives the denominator the sign of f, so f + Sign(g, f) adds magnitudes
            // instead of cancelling.
            f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
            // Next QR transformation.
            Extended c = 1, s = 1;
            // Each j applies one rotation to columns j and j + 1 of v and one to those of u,
            // updating rv1 and w in step.
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = Pythag(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                RotateColumns(v, n, j, i, c, s);
                z = Pythag(f, h);
                w[j] = z;
                if (z != 0) { // rotation can be arbitrary if z = 0
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                RotateColumns(a, m, j, i, c, s);
            }
            // After the sweep, rv1[l] is cleared and the last rotation's results become the new
            // rv1[k] and w[k].
            rv1[l] = 0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return converged;
}

void BackSubstituteSVD(const FloatMat& u, const FloatVec& w, const FloatMat& v, int m, int n,
                       const FloatVec& b, FloatVec& x) {
    FloatVec tmp;
    for (int j = 1; j <= n; ++j) {
        Extended s = 0;
        // Zero singular values, including those a caller has cut to zero, add nothing instead of
        // dividing by 0.
        if (w[j] != 0) {
            for (int i = 1; i <= m; ++i)
                s += u(i, j) * b[i];
            s /= w[j];
        }
        tmp[j] = s;
    }
    for (int j = 1; j <= n; ++j) {
        Extended s = 0;
        for (int jj = 1; jj <= n; ++jj)
            s += v(j, jj) * tmp[jj];
        x[j] = s;
    }
}

} // namespace kelvara::core
