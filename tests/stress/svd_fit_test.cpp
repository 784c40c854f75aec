#include "stress/svd_fit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "least_squares_reference.hpp"

using namespace kelvara;
using namespace kelvara::stress;
using testdata::Matrix;
using testdata::Vector;

namespace {

FitMatrix RandomMatrix(int m, int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    FitMatrix a(m, n);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            a(i, j) = u(rng);
    return a;
}

// Long double rounding (~1e-19) grown over a few hundred operations.
constexpr Extended Tol = 1e-16L;

} // namespace

// The decomposition is a factorisation with orthonormal columns, both for matrices
// that fit the fixed arrays and for tall ones (more than 82 rows) that are reduced
// by QR first.
TEST(SvdDecompose, FactorsWithOrthonormalColumns) {
    struct Case {
        int m, n;
    } cases[] = {{5, 3}, {7, 7}, {42, 7}, {82, 6}, {83, 6}, {300, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n));
        const FitMatrix a = RandomMatrix(c.m, c.n, c.m * 31 + c.n);
        FitMatrix u = a, v;
        FitVector w;
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(SvdDecompose(u, w, v));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), ""); // library code prints nothing
        for (int j = 1; j <= c.n; ++j)
            EXPECT_GE(w[j], 0);
        for (int i = 1; i <= c.m; ++i)
            for (int j = 1; j <= c.n; ++j) {
                Extended s = 0;
                for (int k = 1; k <= c.n; ++k)
                    s += u(i, k) * w[k] * v(j, k);
                EXPECT_NEAR(s, a(i, j), Tol);
            }
        for (int p = 1; p <= c.n; ++p)
            for (int q = 1; q <= c.n; ++q) {
                Extended uu = 0, vv = 0;
                for (int i = 1; i <= c.m; ++i)
                    uu += u(i, p) * u(i, q);
                for (int i = 1; i <= c.n; ++i)
                    vv += v(i, p) * v(i, q);
                EXPECT_NEAR(uu, p == q ? 1 : 0, Tol);
                EXPECT_NEAR(vv, p == q ? 1 : 0, Tol);
            }
    }
}

// Both paths give the same singular values for the same matrix: 82 rows go straight
// into Golub-Reinsch, 83 rows through QR; the 83rd row is zero, so both are one matrix.
TEST(SvdDecompose, TallPathAgreesWithDirectPath) {
    const FitMatrix a82 = RandomMatrix(82, 5, 7);
    FitMatrix a83(83, 5);
    for (int i = 1; i <= 82; ++i)
        for (int j = 1; j <= 5; ++j)
            a83(i, j) = a82(i, j);
    FitMatrix u1 = a82, u2 = a83, v1, v2;
    FitVector w1, w2;
    ASSERT_TRUE(SvdDecompose(u1, w1, v1));
    ASSERT_TRUE(SvdDecompose(u2, w2, v2));
    std::vector<Extended> s1(w1.begin() + 1, w1.end()), s2(w2.begin() + 1, w2.end());
    std::sort(s1.begin(), s1.end());
    std::sort(s2.begin(), s2.end());
    for (int j = 0; j < 5; ++j)
        EXPECT_NEAR(s1[j], s2[j], Tol * s1.back());
}

// Fitting with fixed parameters equals the ordinary least-squares fit of the free
// basis functions to the data minus the fixed share (normal equations in the test);
// the covariance equals (A^T A)^-1 of the weighted design matrix.
TEST(SvdFit, FixedParametersMoveToTheDataSide) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    std::vector<FitPoint> points;
    for (int i = 0; i < 25; ++i) {
        FitPoint p;
        for (int k = 0; k < 6; ++k)
            p.F[k] = u(rng);
        p.x = 0.5 + (i % 3);
        p.y = u(rng);
        p.sigma = 0.1 + 0.01 * i;
        points.push_back(p);
    }
    FitParameters par;
    std::array<bool, 8> fixed{false, false, true, false, true, false, false, true};
    SetFitParameters(par, 7, fixed);
    ASSERT_EQ(par.mfit, 4);
    EXPECT_EQ(par.ia[1], 1);
    EXPECT_EQ(par.ia[4], 6);
    EXPECT_EQ(par.ia[5], 2);
    EXPECT_EQ(par.ia[7], 7);
    par.a = {0, 9, 0.3L, 9, -0.2L, 9, 9, 1.5L}; // fixed: a2, a4, a7
    const SvdFitResult r = SvdFit(points, par);

    Matrix a;
    Vector b;
    for (const FitPoint& p : points) {
        const auto f = StressBasis(p.F, p.x);
        a.push_back({f[1] / p.sigma, f[3] / p.sigma, f[5] / p.sigma, f[6] / p.sigma});
        b.push_back((p.y - 0.3L * f[2] + 0.2L * f[4] - 1.5L * f[7]) / p.sigma);
    }
    const Vector x = testdata::NormalSolve(a, b);
    const Matrix cov = testdata::NormalInverse(a);
    const int freePar[] = {1, 3, 5, 6};
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(par.a[freePar[j]], x[j], 1e-15L);
    EXPECT_EQ(par.a[2], 0.3L);
    EXPECT_EQ(par.a[4], -0.2L);
    EXPECT_EQ(par.a[7], 1.5L);
    const FitMatrix c = SvdCovariance(r.v, r.w);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(c(i + 1, j + 1), cov[i][j], 1e-15L);
    Extended chisq = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        Extended res = b[i];
        for (int j = 0; j < 4; ++j)
            res -= a[i][j] * x[j];
        chisq += res * res;
    }
    EXPECT_NEAR(r.chisq, chisq, 1e-15L * chisq);
}

// A basis function that repeats another makes the problem singular: the small
// singular value is dropped and the solution is the minimum-norm one, which splits
// the coefficient equally between the two equal columns.
TEST(SvdFit, SingularProblemGivesMinimumNormSolution) {
    std::vector<FitPoint> points;
    for (int i = 0; i < 10; ++i) {
        FitPoint p;
        p.F[0] = p.F[1] = 1 + 0.1L * i; // basis 1 and 2 equal
        p.F[2] = (i % 4) - 1.5L;
        p.y = 4 * p.F[0] - 2 * p.F[2];
        points.push_back(p);
    }
    FitParameters par;
    SetFitParameters(par, 7, {false, false, false, false, true, true, true, true});
    const SvdFitResult r = SvdFit(points, par);
    int zeros = 0;
    for (int j = 1; j <= par.mfit; ++j)
        zeros += r.w[j] == 0;
    EXPECT_EQ(zeros, 1);
    EXPECT_NEAR(par.a[1], 2, 1e-15L);
    EXPECT_NEAR(par.a[2], 2, 1e-15L);
    EXPECT_NEAR(par.a[3], -2, 1e-15L);
    EXPECT_NEAR(r.chisq, 0, 1e-25L);
    // Zero variance along the dropped direction (1, -1)/sqrt(2).
    const FitMatrix c = SvdCovariance(r.v, r.w);
    EXPECT_NEAR(c(1, 1) + c(2, 2) - 2 * c(1, 2), 0, 1e-12L * c(1, 1));
}
