/*
 * Tests Gauss-Jordan inversion, the Gauss-Jordan solver and LU decomposition with back
 * substitution on matrices indexed from 1. Random matrices of several sizes are judged by how far
 * A times the result is from the identity. Hand-built matrices force a pivot exchange at each step
 * or are singular. Singular input must give a failure flag or message, print nothing and leave
 * only finite numbers behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/linear_solve.hpp"
#include "core/random_tensors.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {

std::unique_ptr<FloatMat> NewMat() {
    return std::make_unique<FloatMat>();
}

// max |A B - I| over rows and columns 1..n.
Extended ProductDefect(const FloatMat& a, const FloatMat& b, int n) {
    // Largest |(A B)(i,j) - delta(i,j)|; an exact inverse gives 0, and the tests apply it in both
    // orders, A inv and inv A.
    Extended d = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            Extended s = 0;
            for (int k = 1; k <= n; ++k)
                s += a(i, k) * b(k, j);
            d = std::max(d, std::fabs(s - (i == j ? 1 : 0)));
        }
    return d;
}

} // namespace

TEST(InvertMatrixGJ, InvertsRandomMatricesOfEverySize) {
    testutil::RandomSource rng(61);
    for (int n : {1, 2, 3, 6, 9, 21, 42, 81}) {
        SCOPED_TRACE(n);
        auto a = NewMat(), inv = NewMat();
        rng.FillMatrix(*a, n, n);
        *inv = *a;
        // The inversion works in place, so it runs on the copy and *a stays for the product check.
        ASSERT_TRUE(InvertMatrixGJ(*inv, n));
        // Random matrices of this size have condition numbers below ~1e3.
        EXPECT_LT(ProductDefect(*a, *inv, n), 1e-13L);
        EXPECT_LT(ProductDefect(*inv, *a, n), 1e-13L);
    }
}

// Zero diagonal everywhere: a pivot exchange is needed at every step.
TEST(InvertMatrixGJ, PivotsAwayFromZeroDiagonals) {
    auto a = NewMat();
    // Each row and column holds a single nonzero, so the matrix is a permutation scaled by powers
    // of two and its inverse is exact.
    const Extended m[4][4] = {{0, 2, 0, 0}, {0, 0, 0, 4}, {1, 0, 0, 0}, {0, 0, 8, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            (*a)(i + 1, j + 1) = m[i][j];
    auto inv = NewMat();
    *inv = *a;
    ASSERT_TRUE(InvertMatrixGJ(*inv, 4));
    EXPECT_EQ(ProductDefect(*a, *inv, 4), 0); // powers of two: exact
    // The same matrix inverted as a Matrix6 must give bit-identical entries to the FloatMat
    // result.
    Matrix6 small;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            small(i, j) = (*a)(i, j);
    ASSERT_TRUE(InvertMatrixGJ(small, 4));
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(small(i, j), (*inv)(i, j));
}

TEST(InvertMatrixGJ, ReportsSingularMatrices) {
    testutil::RandomSource rng(62);
    auto a = NewMat();
    rng.FillMatrix(*a, 5, 5);
    for (int j = 1; j <= 5; ++j)
        (*a)(3, j) = 0; // zero row
    // The zero row leaves no usable pivot, so false is expected.
    EXPECT_FALSE(InvertMatrixGJ(*a, 5));
    // A repeated row becomes exactly zero in the elimination (the multiplier is p/p = 1).
    rng.FillMatrix(*a, 5, 5);
    for (int j = 1; j <= 5; ++j)
        (*a)(4, j) = (*a)(2, j);
    EXPECT_FALSE(InvertMatrixGJ(*a, 5));
}

TEST(GaussJordan, SolvesAndInverts) {
    testutil::RandomSource rng(63);
    for (int n : {1, 2, 5, 12, 42}) {
        SCOPED_TRACE(n);
        auto a = NewMat(), original = NewMat();
        // b is built as original times a known x, so the solution can be checked against x.
        rng.FillMatrix(*original, n, n);
        *a = *original;
        FloatVec x, b;
        for (int i = 1; i <= n; ++i)
            x[i] = rng.Uniform(-5, 5);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                b[i] += (*original)(i, j) * x[j];
        // GaussJordan replaces b by the solution and a by the inverse, as the checks below expect.
        ASSERT_TRUE(GaussJordan(*a, n, b).Ok);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(b[i], x[i], 1e-13L);
        EXPECT_LT(ProductDefect(*original, *a, n), 1e-13L);
    }
}

// Hand elimination: the largest element, the later of equals, is 4 at (2, 2); row 1
// then becomes (0, 0), and the next pivot, column 1, is exactly 0.
TEST(GaussJordan, SaysWhereTheMatrixIsSingular) {
    struct Case {
        const char* name;
        int n;
        Extended entries[9];
        const char* line;
    } cases[] = {
        {"rank one 2x2", 2, {1, 2, 2, 4}, "Matrix singulaer  at icol=1 !"},
        // All zero: the last candidate (3, 3) is taken and is 0.
        {"zero 3x3", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "Matrix singulaer  at icol=3 !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = NewMat();
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j)
                (*a)(i + 1, j + 1) = c.entries[i * c.n + j];
        FloatVec b;
        b[1] = 1;
        ::testing::internal::CaptureStdout();
        const GaussJordanResult r = GaussJordan(*a, c.n, b);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), ""); // nothing printed
        EXPECT_EQ(r.Message, c.line);
        EXPECT_FALSE(r.Ok);
        // All entries of b are checked, also those past n, so no division by the zero pivot leaked
        // anywhere.
        for (Extended e : b.v)
            EXPECT_TRUE(std::isfinite(e));
    }
}

TEST(LUDecompose, ReconstructsAndSolvesRandomSystems) {
    testutil::RandomSource rng(64);
    for (int n : {1, 2, 5, 21}) {
        SCOPED_TRACE(n);
        auto a = NewMat(), lu = NewMat();
        rng.FillMatrix(*a, n, n);
        *lu = *a;
        IntVec indx;
        // indx receives the row order: row i of the factors is row indx[i] of A.
        ASSERT_TRUE(LUDecompose(*lu, indx, n));
        // Row i of L U is row indx[i] of A.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                Extended s = 0;
                for (int k = 1; k <= std::min(i, j); ++k)
                    s += (k == i ? 1 : (*lu)(i, k)) * (*lu)(k, j);
                EXPECT_NEAR(s, (*a)(indx[i], j), 1e-15L);
            }
        FloatVec x, b;
        for (int i = 1; i <= n; ++i)
            x[i] = rng.Uniform(-5, 5);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                b[i] += (*a)(i, j) * x[j];
        // Overwrites b with the solution of A x = b, using the row order in indx.
        LUBackSubstitute(*lu, indx, b, n);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(b[i], x[i], 1e-13L);
    }
}

TEST(LUDecompose, StopsAtAZeroPivotWithoutInfinities) {
    auto a = NewMat();
    const Extended m[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}; // row 2 = 2 row 1
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            (*a)(i + 1, j + 1) = m[i][j];
    IntVec indx;
    // Row 2 is twice row 1, so a zero pivot appears and the decomposition reports failure.
    EXPECT_FALSE(LUDecompose(*a, indx, 3));
    FloatVec b;
    b[1] = b[2] = b[3] = 1;
    // Back substitution is still run on the failed factors; the test requires only finite results,
    // not a solution.
    LUBackSubstitute(*a, indx, b, 3);
    for (Extended e : b.v)
        EXPECT_TRUE(std::isfinite(e));
}
