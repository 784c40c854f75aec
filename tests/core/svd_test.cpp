/*
 * Tests the singular value decomposition on random matrices of known rank, each built as a product
 * of two random factors. Decompose keeps that product in a, copies it into u, and lets
 * DecomposeSVD overwrite u in place while it fills v and w. The tests rebuild a from u, w and v,
 * check orthogonality, count the negligible singular values, and check a least-squares solve by
 * back substitution. All indices start at 1. Pythag and Sign are checked on edge cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/random_tensors.hpp"
#include "core/svd.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {

// a keeps the original matrix, u receives the left factor in place of a copy of a, and v and w
// hold the right factor and the singular values.
struct Decomposition {
    std::unique_ptr<FloatMat> a = std::make_unique<FloatMat>();
    std::unique_ptr<FloatMat> u = std::make_unique<FloatMat>();
    std::unique_ptr<FloatMat> v = std::make_unique<FloatMat>();
    FloatVec w;
};

// For a rank r no larger than min(m, n), the product of an m x r and an r x n random factor has
// rank r. For example, {9, 6, 2} gives a 9x6 matrix whose six singular values include four
// negligible ones.
Decomposition Decompose(testutil::RandomSource& rng, int m, int n, int rank) {
    Decomposition d;
    // a = B C with B m x rank and C rank x n.
    auto b = std::make_unique<FloatMat>(), c = std::make_unique<FloatMat>();
    rng.FillMatrix(*b, m, rank);
    rng.FillMatrix(*c, rank, n);
    // The products are added with +=, so this relies on d.a starting at zero.
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            for (int k = 1; k <= rank; ++k)
                (*d.a)(i, j) += (*b)(i, k) * (*c)(k, j);
    *d.u = *d.a;
    // EXPECT rather than ASSERT, so d is still returned and the later checks report as well.
    EXPECT_TRUE(DecomposeSVD(*d.u, m, n, *d.v, d.w));
    return d;
}

} // namespace

TEST(DecomposeSVD, ReconstructsRandomMatrices) {
    testutil::RandomSource rng(71);
    struct Case {
        int m, n, rank;
    } cases[] = {{1, 1, 1},  {3, 3, 3},    {6, 6, 6},    {12, 5, 5},
                 {5, 12, 5}, {81, 81, 81}, {20, 20, 13}, {9, 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m << "x" << c.n << " rank " << c.rank);
        const Decomposition d = Decompose(rng, c.m, c.n, c.rank);
        const FloatMat& u = *d.u;
        const FloatMat& v = *d.v;
        for (int i = 1; i <= c.m; ++i)
            for (int j = 1; j <= c.n; ++j) {
                Extended s = 0;
                // The sum runs over all n columns, so zero singular values simply drop out of the
                // rebuilt entry.
                for (int k = 1; k <= c.n; ++k)
                    s += u(i, k) * d.w[k] * v(j, k);
                EXPECT_NEAR(s, (*d.a)(i, j), 1e-15L * c.n);
            }
        // v is orthogonal; u has orthonormal columns where w != 0.
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) {
                Extended vv = 0, uu = 0;
                for (int k = 1; k <= c.n; ++k)
                    vv += v(k, i) * v(k, j);
                EXPECT_NEAR(vv, i == j ? 1 : 0, 1e-16L * c.n);
                // Columns of u are compared only when both singular values are nonzero and m >= n.
                // The 5x12 case therefore checks only v.
                if (d.w[i] == 0 || d.w[j] == 0 || c.m < c.n) continue;
                for (int k = 1; k <= c.m; ++k)
                    uu += u(k, i) * u(k, j);
                EXPECT_NEAR(uu, i == j ? 1 : 0, 1e-16L * c.m);
            }
        // Non-negative, and exactly min(m, n) - rank of them negligible.
        const Extended wmax = *std::max_element(d.w.v.begin() + 1, d.w.v.begin() + c.n + 1);
        int small = 0;
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_GE(d.w[k], 0);
            // For 5x12 of rank 5, w has 12 entries, so 12 - 5 = 7 are expected below the
            // threshold.
            small += d.w[k] < 1e-14L * wmax;
        }
        EXPECT_EQ(small, c.n - c.rank);
    }
}

// Least squares of an overdetermined system: the normal equations hold.
TEST(BackSubstituteSVD, SolvesLeastSquaresProblems) {
    testutil::RandomSource rng(72);
    const int m = 15, n = 4;
    Decomposition d = Decompose(rng, m, n, n);
    FloatVec b, x;
    for (int i = 1; i <= m; ++i)
        b[i] = rng.Uniform(-1, 1);
    // At the least-squares solution the residual b - a x is orthogonal to every column of a. The
    // loop below computes each component of a^T (b - a x).
    BackSubstituteSVD(*d.u, d.w, *d.v, m, n, b, x);
    for (int j = 1; j <= n; ++j) {
        Extended g = 0;
        for (int i = 1; i <= m; ++i) {
            Extended r = b[i];
            for (int k = 1; k <= n; ++k)
                r -= (*d.a)(i, k) * x[k];
            g += (*d.a)(i, j) * r;
        }
        EXPECT_NEAR(g, 0, 1e-15L);
    }
}

TEST(Pythag, AvoidsOverflowAndHandlesZero) {
    // big squared would overflow, but Pythag(big, big) = big * sqrt(2) is still below the maximum.
    const Extended big = std::numeric_limits<Extended>::max() / 2;
    EXPECT_EQ(Pythag(0, 0), 0);
    EXPECT_EQ(Pythag(3, -4), 5);
    EXPECT_NEAR(Pythag(big, big) / big, std::sqrt(2.0L), 1e-18L);
    // Sign returns the magnitude of its first argument with the sign of its second. A tiny
    // negative second argument still flips it.
    EXPECT_EQ(Sign(-2, 0), 2); // b >= 0 counts as positive
    EXPECT_EQ(Sign(2, -1e-30L), -2);
}
