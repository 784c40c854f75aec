/*
 * Fits the stress model by weighted least squares. SvdFit scales each point's StressBasis row and
 * datum by 1/sigma, moves the fixed parameters' share to the data side, decomposes the free
 * columns, zeroes small singular values, back-substitutes and sums chi-square. SvdDecompose gives
 * matrices of up to FixedSvdLimit rows to the core routine and reduces taller ones by QR first.
 * SvdCovariance takes the v and w that a fit leaves in its result.
 */
#include "stress/svd_fit.hpp"

#include <cmath>
#include <memory>

#include "core/svd.hpp"

namespace kelvara::stress {

namespace {

// Largest matrix the fixed-size decomposition of the core takes.
constexpr int FixedSvdLimit = FloatVecHigh;

// Golub-Reinsch on a matrix that fits the fixed arrays; false when a singular value
// did not converge.
bool DecomposeFixed(FitMatrix& a, FitVector& w, FitMatrix& v) {
    const int m = a.Rows(), n = a.Cols();
    auto fa = std::make_unique<FloatMat>();
    auto fv = std::make_unique<FloatMat>();
    FloatVec fw;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            (*fa)(i, j) = a(i, j);
    // The core routine leaves u in fa, so copying it back makes a hold u. Only the m x n corner is
    // copied either way.
    const bool converged = core::DecomposeSVD(*fa, m, n, *fv, fw);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            a(i, j) = (*fa)(i, j);
    // w and v are sized here, so callers may pass them empty; w[0] stays 0 and is not used.
    w.assign(n + 1, 0);
    v = FitMatrix(n, n);
    for (int j = 1; j <= n; ++j) {
        w[j] = fw[j];
        for (int i = 1; i <= n; ++i)
            v(i, j) = (*fv)(i, j);
    }
    return converged;
}

// A tall matrix (more rows than the fixed arrays hold) is first reduced by Householder
// QR, a = Q R (Golub & Van Loan, Matrix Computations, 5.2); the singular values and v
// of R are those of a, and u = Q u_R.
bool DecomposeTall(FitMatrix& a, FitVector& w, FitMatrix& v) {
    const int m = a.Rows(), n = a.Cols();
    std::vector<FitVector> reflector(n + 1);
    FitVector beta(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        Extended norm = 0;
        for (int i = k; i <= m; ++i)
            norm = core::Pythag(norm, a(i, k));
        // A column that is already zero from row k down gets no reflector: beta[k] stays 0, and
        // building Q skips it.
        if (norm == 0) continue;
        // alpha takes the sign opposite to a(k, k), so a(k, k) - alpha adds magnitudes instead of
        // cancelling; the reflection turns column k into alpha at row k and zeros below it.
        const Extended alpha = -core::Sign(norm, a(k, k));
        FitVector& h = reflector[k];
        h.assign(m + 1, 0);
        Extended hh = 0;
        for (int i = k; i <= m; ++i) {
            h[i] = i == k ? a(k, k) - alpha : a(i, k);
            hh += h[i] * h[i];
        }
        beta[k] = 2 / hh;
        for (int j = k; j <= n; ++j) {
            Extended s = 0;
            for (int i = k; i <= m; ++i)
                s += h[i] * a(i, j);
            for (int i = k; i <= m; ++i)
                a(i, j) -= beta[k] * s * h[i];
        }
    }
    // Only the upper triangle is copied, so whatever is left below the diagonal is dropped. R is n
    // x n, so n has to fit the fixed arrays.
    FitMatrix r(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j)
            r(i, j) = a(i, j);
    const bool converged = DecomposeFixed(r, w, v);
    // Thin Q (m x n) from the reflectors, applied in reverse order to [I; 0].
    FitMatrix q(m, n);
    for (int i = 1; i <= n; ++i)
        q(i, i) = 1;
    // Q = H1 H2 ... Hn, so applying the reflectors from n down to 1 to the first n identity
    // columns builds its thin part.
    for (int k = n; k >= 1; --k) {
        if (beta[k] == 0) continue;
        const FitVector& h = reflector[k];
        for (int j = 1; j <= n; ++j) {
            Extended s = 0;
            for (int i = k; i <= m; ++i)
                s += h[i] * q(i, j);
            for (int i = k; i <= m; ++i)
                q(i, j) -= beta[k] * s * h[i];
        }
    }
    // r holds u_R after DecomposeFixed, so a becomes Q u_R, the u of the tall matrix.
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) {
            Extended s = 0;
            for (int k = 1; k <= n; ++k)
                s += q(i, k) * r(k, j);
            a(i, j) = s;
        }
    return converged;
}

} // namespace

bool SvdDecompose(FitMatrix& a, FitVector& w, FitMatrix& v) {
    return a.Rows() <= FixedSvdLimit ? DecomposeFixed(a, w, v) : DecomposeTall(a, w, v);
}

FitVector SvdBackSubstitute(const FitMatrix& u, const FitVector& w, const FitMatrix& v,
                            const FitVector& b) {
    const int m = u.Rows(), n = u.Cols();
    FitVector t(n + 1, 0), x(n + 1, 0);
    for (int j = 1; j <= n; ++j) {
        // A zeroed singular value leaves t[j] = 0, so its direction adds nothing to x.
        if (w[j] == 0) continue;
        Extended s = 0;
        for (int i = 1; i <= m; ++i)
            s += u(i, j) * b[i];
        t[j] = s / w[j];
    }
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= n; ++k)
            x[j] += v(j, k) * t[k];
    return x;
}

FitMatrix SvdCovariance(const FitMatrix& v, const FitVector& w) {
    const int n = v.Cols();
    FitVector wti(n + 1, 0);
    for (int k = 1; k <= n; ++k)
        if (w[k] != 0) wti[k] = 1 / (w[k] * w[k]);
    FitMatrix c(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) {
            Extended s = 0;
            for (int k = 1; k <= n; ++k)
                s += v(i, k) * v(j, k) * wti[k];
            c(i, j) = c(j, i) = s;
        }
    return c;
}

std::array<Extended, 8> StressBasis(const core::StressFactorColumns& F, Extended x) {
    // Element 0 is a placeholder, so parameter p reads element p; element 7 is the constant term.
    return {0, x * F[0], x * F[1], x * F[2], x * F[3], x * F[4], x * F[5], 1};
}

void SetFitParameters(FitParameters& p, int ma, const std::array<bool, 8>& fixed) {
    p.ma = ma;
    p.mfit = 0;
    // Example: ma = 7 with parameters 3 and 7 fixed gives ia[1..7] = 1, 2, 4, 5, 6, 3, 7 and mfit
    // = 5.
    for (int j = 1; j <= ma; ++j)
        if (!fixed[j]) p.ia[++p.mfit] = j;
    int pos = p.mfit;
    for (int j = 1; j <= ma; ++j)
        if (fixed[j]) p.ia[++pos] = j;
}

SvdFitResult SvdFit(const std::vector<FitPoint>& points, FitParameters& p) {
    const int n = static_cast<int>(points.size());
    SvdFitResult r;
    r.u = FitMatrix(n, p.mfit);
    FitVector b(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const FitPoint& pt = points[i - 1];
        const auto f = StressBasis(pt.F, pt.x);
        const Extended t = 1 / pt.sigma;
        for (int j = 1; j <= p.mfit; ++j)
            r.u(i, j) = f[p.ia[j]] * t;
        // The fixed parameters' share of the model is moved to the data side.
        Extended fixedPart = 0;
        for (int j = p.mfit + 1; j <= p.ma; ++j)
            fixedPart += p.a[p.ia[j]] * f[p.ia[j]];
        b[i] = (pt.y - fixedPart) * t;
    }
    // With every parameter fixed nothing is decomposed: a keeps its values, Converged stays true
    // and w holds only element 0.
    if (p.mfit > 0) {
        r.Converged = SvdDecompose(r.u, r.w, r.v);
        Extended wmax = 0;
        for (int j = 1; j <= p.mfit; ++j)
            if (r.w[j] > wmax) wmax = r.w[j];
        // Example: singular values 3e4 and 1e-3 give thresh = 3e-3, so the second is zeroed and
        // back-substitution skips it.
        const Extended thresh = SvdTolerance * wmax;
        for (int j = 1; j <= p.mfit; ++j)
            if (r.w[j] < thresh) r.w[j] = 0;
        const FitVector s = SvdBackSubstitute(r.u, r.w, r.v, b);
        for (int j = 1; j <= p.mfit; ++j)
            p.a[p.ia[j]] = s[j];
    } else {
        r.w.assign(1, 0);
    }
    // Chi-square uses every parameter, fixed ones included, against the unscaled y, with the
    // weight applied to the residual.
    for (const FitPoint& pt : points) {
        const auto f = StressBasis(pt.F, pt.x);
        Extended model = 0;
        for (int j = 1; j <= p.ma; ++j)
            model += p.a[j] * f[j];
        const Extended res = (pt.y - model) / pt.sigma;
        r.chisq += res * res;
    }
    return r;
}

} // namespace kelvara::stress
