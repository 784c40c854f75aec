#include "stress/mrq_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace kelvara;
using namespace kelvara::stress;

namespace {

// y = a1 + a2 x + a3 x^2 + a4 sin(3x): linear in every parameter.
struct LinearModel : FitModel {
    std::vector<Extended> x;     // 1-based
    Extended derivativeSign = 1; // -1 gives a gradient of the wrong sign
    static Extended Basis(int p, Extended t) {
        switch (p) {
        case 1:
            return 1;
        case 2:
            return t;
        case 3:
            return t * t;
        default:
            return std::sin(3 * t);
        }
    }
    Extended Evaluate(int i, const FloatVec& p, const FitRecord&, FloatVec& dyda) override {
        Extended y = 0;
        for (int q = 1; q <= 4; ++q) {
            y += p[q] * Basis(q, x[i]);
            dyda[q] = derivativeSign * Basis(q, x[i]);
        }
        return y;
    }
};

// y = A exp(-x / tau) + B, parameters (A, tau, B).
struct DecayModel : FitModel {
    std::vector<Extended> x;
    Extended Evaluate(int i, const FloatVec& p, const FitRecord&, FloatVec& dyda) override {
        const Extended e = std::exp(-x[i] / p[2]);
        dyda[1] = e;
        dyda[2] = p[1] * e * x[i] / (p[2] * p[2]);
        dyda[3] = 1;
        return p[1] * e + p[3];
    }
};

std::unique_ptr<FitRecord> NewFit(int ma, std::initializer_list<int> fitList) {
    auto fit = std::make_unique<FitRecord>();
    fit->ma = ma;
    fit->mfit = static_cast<int>(fitList.size());
    int j = 1;
    for (int p : fitList)
        fit->ia[j++] = p;
    fit->h = DefaultDerivativeStep;
    return fit;
}

// Independent solution of a small dense system by Gaussian elimination with partial
// pivoting (the oracle of the linear tests); m is n x (n + 1), the last column the
// right-hand side.
std::vector<Extended> SolveDense(std::vector<std::vector<Extended>> m) {
    const int n = static_cast<int>(m.size());
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[piv][c])) piv = r;
        std::swap(m[c], m[piv]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const Extended f = m[r][c] / m[c][c];
            for (int k = c; k <= n; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    std::vector<Extended> x(n);
    for (int r = 0; r < n; ++r)
        x[r] = m[r][n] / m[r][r];
    return x;
}

} // namespace

// A model linear in its parameters: one step with a vanishing lambda lands on the
// weighted least-squares solution (normal equations solved independently), and the
// final call leaves the inverse of the curvature as covariance, in parameter order,
// with zero rows and columns for the parameter held fixed (a2).
TEST(MrqStep, LinearModelReachesLeastSquaresAndCovarianceIsInverseCurvature) {
    LinearModel model;
    auto fit = NewFit(4, {3, 1, 4});
    const int n = 12;
    model.x.assign(n + 1, 0);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 1);
    const Extended truth[5] = {0, 2.0L, -0.5L, 0.25L, 1.5L};
    for (int i = 1; i <= n; ++i) {
        model.x[i] = 0.3L * i;
        fit->sig[i] = 0.05L + 0.01L * i;
        Extended y = 0;
        for (int q = 1; q <= 4; ++q)
            y += truth[q] * LinearModel::Basis(q, model.x[i]);
        fit->z[i] = y + fit->sig[i] * noise(rng);
    }
    fit->a[1] = 10;
    fit->a[2] = truth[2]; // held
    fit->a[3] = -3;
    fit->a[4] = 0;

    // Oracle: normal equations of the parameters (1, 3, 4) with a2 held.
    const int P[3] = {1, 3, 4};
    std::vector<std::vector<Extended>> normal(3, std::vector<Extended>(4, 0));
    for (int i = 1; i <= n; ++i) {
        const Extended w = 1 / (fit->sig[i] * fit->sig[i]);
        const Extended r = fit->z[i] - truth[2] * model.x[i];
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k)
                normal[j][k] +=
                    w * LinearModel::Basis(P[j], model.x[i]) * LinearModel::Basis(P[k], model.x[i]);
            normal[j][3] += w * r * LinearModel::Basis(P[j], model.x[i]);
        }
    }
    const std::vector<Extended> best = SolveDense(normal);

    fit->alamda = -1;
    MrqResult r = MrqStep(*fit, model, n);
    ASSERT_EQ(r.error, 0);
    fit->alamda = 1e-15L;
    r = MrqStep(*fit, model, n);
    ASSERT_FALSE(r.singular);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(fit->a[P[j]], best[j], 1e-10L * (1 + std::fabs(best[j]))) << P[j];
    EXPECT_EQ(fit->a[2], truth[2]);

    fit->alamda = 0;
    r = MrqStep(*fit, model, n);
    ASSERT_FALSE(r.singular);
    // Column k of the inverse of the normal matrix solves normal x = e_k.
    for (int k = 0; k < 3; ++k) {
        auto m = normal;
        for (int j = 0; j < 3; ++j)
            m[j][3] = j == k ? 1 : 0;
        const std::vector<Extended> col = SolveDense(m);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(fit->covar(P[j], P[k]), col[j], 1e-9L * std::fabs(col[k]))
                << P[j] << "," << P[k];
    }
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(fit->covar(2, q), 0);
        EXPECT_EQ(fit->covar(q, 2), 0);
    }
    CorrelationMatrix(*fit);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(fit->crl(j, j), 1, 1e-15L);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(fit->crl(j, k), fit->crl(k, j), 1e-15L);
            EXPECT_LE(std::fabs(fit->crl(j, k)), 1 + 1e-15L);
        }
    }
}

// A trial that raises chi-square (a gradient of the wrong sign) is refused: a and chisq
// stay, lambda grows tenfold; with the true gradient the trial is taken and lambda
// shrinks tenfold.
TEST(MrqStep, RejectedTrialKeepsPointAcceptedTrialShrinksLambda) {
    for (const Extended sign : {-1.0L, 1.0L}) {
        SCOPED_TRACE(double(sign));
        LinearModel model;
        model.derivativeSign = sign;
        auto fit = NewFit(4, {1, 2, 3, 4});
        const int n = 8;
        model.x.assign(n + 1, 0);
        for (int i = 1; i <= n; ++i) {
            model.x[i] = 0.4L * i;
            fit->z[i] = 1 + model.x[i];
            fit->sig[i] = 0.1L;
        }
        fit->a[1] = 3;
        fit->alamda = -1;
        MrqStep(*fit, model, n);
        const FloatVec a0 = fit->a;
        const Extended chisq0 = fit->chisq, lambda0 = fit->alamda;
        MrqStep(*fit, model, n);
        if (sign < 0) {
            EXPECT_EQ(fit->a, a0);
            EXPECT_EQ(fit->chisq, chisq0);
            EXPECT_NEAR(fit->alamda, 10 * lambda0, 1e-18L);
        } else {
            EXPECT_LT(fit->chisq, chisq0);
            EXPECT_NEAR(fit->alamda, lambda0 / 10, 1e-18L);
        }
    }
}

// Exponential decay with Gaussian noise of known sigma, 200 seeded data sets: each
// parameter lies within its reported 1-sigma uncertainty in about 68 % of the fits
// (binomial 136 +- 7; the bounds are about four standard deviations), and the mean
// reported uncertainty agrees with the spread of the fitted values.
TEST(MrqStep, ExponentialDecayUncertaintiesMatchTheSpread) {
    const Extended truth[4] = {0, 5.0L, 2.0L, 0.5L};
    const int n = 20, runs = 200;
    DecayModel model;
    model.x.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i)
        model.x[i] = 0.4L * (i - 1);
    std::mt19937 rng(20261215);
    std::normal_distribution<double> noise(0, 1);
    int inside[4] = {0, 0, 0, 0};
    Extended sum[4] = {}, sumSq[4] = {}, sigmaSum[4] = {};
    auto fit = NewFit(3, {1, 2, 3});
    for (int run = 0; run < runs; ++run) {
        for (int i = 1; i <= n; ++i) {
            fit->sig[i] = 0.1L;
            fit->z[i] =
                truth[1] * std::exp(-model.x[i] / truth[2]) + truth[3] + fit->sig[i] * noise(rng);
        }
        fit->a[1] = 4;
        fit->a[2] = 3;
        fit->a[3] = 0;
        fit->alamda = -1;
        for (int step = 0; step < 40; ++step)
            ASSERT_FALSE(MrqStep(*fit, model, n).singular);
        fit->alamda = 0;
        ASSERT_FALSE(MrqStep(*fit, model, n).singular);
        for (int p = 1; p <= 3; ++p) {
            const Extended sigma = std::sqrt(fit->covar(p, p));
            if (std::fabs(fit->a[p] - truth[p]) <= sigma) ++inside[p];
            sum[p] += fit->a[p];
            sumSq[p] += fit->a[p] * fit->a[p];
            sigmaSum[p] += sigma;
        }
    }
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_GE(inside[p], 110);
        EXPECT_LE(inside[p], 162);
        const Extended mean = sum[p] / runs;
        const Extended spread = std::sqrt((sumSq[p] - runs * mean * mean) / (runs - 1));
        // The standard deviation of 200 samples scatters by about 5 %.
        EXPECT_NEAR(spread / (sigmaSum[p] / runs), 1, 0.2L);
    }
}

// A parameter the model ignores gives a singular damped matrix: the step says so and
// keeps the point; the final call leaves a zero covariance.
TEST(MrqStep, SingularMatrixIsReportedAndKeepsThePoint) {
    struct IgnoresSecond : FitModel {
        Extended Evaluate(int i, const FloatVec& p, const FitRecord&, FloatVec& dyda) override {
            dyda[1] = i;
            dyda[2] = 0;
            return p[1] * i;
        }
    } model;
    auto fit = NewFit(2, {1, 2});
    for (int i = 1; i <= 4; ++i) {
        fit->z[i] = 2 * i;
        fit->sig[i] = 1;
    }
    fit->a[1] = 1;
    fit->a[2] = 7;
    fit->alamda = -1;
    const MrqResult r = MrqStep(*fit, model, 4);
    EXPECT_TRUE(r.singular);
    EXPECT_EQ(fit->a[1], 1);
    EXPECT_EQ(fit->a[2], 7);
    EXPECT_EQ(fit->chisq, 1 + 4 + 9 + 16);
    fit->alamda = 0;
    EXPECT_TRUE(MrqStep(*fit, model, 4).singular);
    EXPECT_EQ(fit->covar(1, 1), 0);
}

// Completion of the fit list and its two messages.
TEST(CompleteFitList, AppendsTheOthersAndReportsImproperLists) {
    struct Case {
        int ma;
        std::initializer_list<int> list;
        std::vector<int> completed;
        int error;
        const char* text;
    } cases[] = {
        {5, {3}, {3, 1, 2, 4, 5}, 0, ""},
        {4, {4, 2}, {4, 2, 1, 3}, 0, ""},
        {3, {1, 2, 3}, {1, 2, 3}, 0, ""},
        // A repeat fills more than ma positions: code 2's text replaces that of code 1.
        {2, {2, 2}, {2, 2, 1}, 2, ImproperPermutation2},
        {5, {1, 1, 2}, {1, 1, 2, 3, 4, 5}, 2, ImproperPermutation2},
    };
    for (const Case& c : cases) {
        auto fit = NewFit(c.ma, c.list);
        const MrqResult r = CompleteFitList(*fit);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.text, c.text);
        for (std::size_t j = 0; j < c.completed.size(); ++j)
            EXPECT_EQ(fit->ia[static_cast<int>(j) + 1], c.completed[j]) << j;
    }
}

// A step with an improper list still runs (a repeated parameter), one naming a
// parameter beyond ma stops before the model is called.
TEST(MrqStep, ListOutsideTheParametersStopsBeforeTheModel) {
    struct Counting : FitModel {
        int calls = 0;
        Extended Evaluate(int, const FloatVec&, const FitRecord&, FloatVec& dyda) override {
            ++calls;
            dyda[1] = 1;
            return 0;
        }
    };
    Counting repeated, beyond;
    auto fit = NewFit(2, {1, 1});
    fit->sig[1] = 1;
    fit->alamda = -1;
    EXPECT_EQ(MrqStep(*fit, repeated, 1).text, ImproperPermutation2);
    EXPECT_GT(repeated.calls, 0);
    auto bad = NewFit(2, {5});
    bad->sig[1] = 1;
    bad->alamda = -1;
    EXPECT_EQ(MrqStep(*bad, beyond, 1).error, 2);
    EXPECT_EQ(beyond.calls, 0);
}

// CovarianceSort against the direct placement C[ia[j]][ia[k]] = block[j][k].
TEST(CovarianceSort, PlacesTheBlockInParameterOrder) {
    const auto covar = std::make_unique<FloatMat>();
    const int ma = 6, mfit = 3;
    IntVec ia;
    const int list[] = {5, 2, 4, 1, 3, 6};
    for (int j = 1; j <= ma; ++j)
        ia[j] = list[j - 1];
    Extended block[4][4] = {};
    for (int j = 1; j <= ma; ++j)
        for (int k = 1; k <= ma; ++k)
            (*covar)(j, k) = 100 + 10 * j + k; // debris outside the block
    for (int j = 1; j <= mfit; ++j)
        for (int k = j; k <= mfit; ++k)
            (*covar)(j, k) = (*covar)(k, j) = block[j][k] = block[k][j] = j * 0.5L + k * k;
    CovarianceSort(*covar, ma, ia, mfit);
    for (int p = 1; p <= ma; ++p)
        for (int q = 1; q <= ma; ++q) {
            Extended want = 0;
            for (int j = 1; j <= mfit; ++j)
                for (int k = 1; k <= mfit; ++k)
                    if (ia[j] == p && ia[k] == q) want = block[j][k];
            EXPECT_EQ((*covar)(p, q), want) << p << "," << q;
        }
}

// The derivative step of a parameter at 0 is absolute: a forward-difference model
// whose free parameter starts at 0 still converges (a relative step would divide 0 by
// 0 and give NaN).
TEST(DerivativeStep, ParameterStartingAtZeroConverges) {
    EXPECT_NEAR(DerivativeStep(200, 0.001L, 50), 0.2L, 1e-18L);
    EXPECT_NEAR(DerivativeStep(0, 0.001L, 50), 0.05L, 1e-18L);
    EXPECT_NEAR(DerivativeStep(0, 0.001L, 0), 0.001L, 1e-18L);

    // y = a1 x + a2 x^2 with derivatives by forward differences.
    struct Differenced : FitModel {
        static Extended Y(const FloatVec& p, Extended x) { return p[1] * x + p[2] * x * x; }
        Extended Evaluate(int i, const FloatVec& p, const FitRecord& fit, FloatVec& dyda) override {
            const Extended y = Y(p, i);
            for (int j = 1; j <= fit.mfit; ++j) {
                FloatVec q = p;
                const Extended step = DerivativeStep(p[fit.ia[j]], fit.h, 1);
                q[fit.ia[j]] += step;
                dyda[fit.ia[j]] = (Y(q, i) - y) / step;
            }
            return y;
        }
    } model;
    auto fit = NewFit(2, {1, 2});
    for (int i = 1; i <= 5; ++i) {
        fit->z[i] = 3 * i - 0.5L * i * i;
        fit->sig[i] = 1;
    }
    fit->a[1] = 0;
    fit->a[2] = 0;
    fit->alamda = -1;
    for (int step = 0; step < 20; ++step)
        MrqStep(*fit, model, 5);
    EXPECT_NEAR(fit->a[1], 3, 1e-9L);
    EXPECT_NEAR(fit->a[2], -0.5L, 1e-9L);
}

// A restart (alamda < 0) after a run of steps begins again at lambda = 0.001 from the
// point reached: its first step leaves lambda at 0.0001 or 0.01 and never a worse
// chi-square.
TEST(MrqStep, RestartBeginsAgainAtTheStartLambdaFromTheCurrentPoint) {
    DecayModel model;
    const int n = 10;
    model.x.assign(n + 1, 0);
    auto fit = NewFit(3, {1, 2, 3});
    for (int i = 1; i <= n; ++i) {
        model.x[i] = 0.5L * i;
        fit->z[i] = 3 * std::exp(-model.x[i] / 1.5L) + 0.2L + (i % 2 ? 0.01L : -0.01L);
        fit->sig[i] = 0.01L;
    }
    fit->a[1] = 2;
    fit->a[2] = 1;
    fit->a[3] = 0;
    fit->alamda = -1;
    for (int step = 0; step < 12; ++step)
        MrqStep(*fit, model, n);
    ASSERT_LT(fit->alamda, 1e-4L);
    const Extended reached = fit->chisq;
    fit->alamda = -1;
    MrqStep(*fit, model, n);
    EXPECT_TRUE(std::fabs(fit->alamda - 1e-4L) < 1e-15L || std::fabs(fit->alamda - 1e-2L) < 1e-15L)
        << double(fit->alamda);
    EXPECT_LE(fit->chisq, reached * (1 + 1e-12L));
}
