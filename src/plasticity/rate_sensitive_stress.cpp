#include "plasticity/rate_sensitive_stress.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvara::plasticity {

namespace {

template <class Real> using Vector5 = std::array<Real, 5>;
template <class Real> using Matrix5 = std::array<std::array<Real, 5>, 5>;

template <class Real> Real Dot(const Vector5<Real>& a, const Vector5<Real>& b) {
    Real s = 0;
    for (int i = 0; i < 5; ++i)
        s += a[i] * b[i];
    return s;
}

template <class To, class From> Vector5<To> Convert(const Vector5<From>& v) {
    Vector5<To> r;
    for (int i = 0; i < 5; ++i)
        r[i] = static_cast<To>(v[i]);
    return r;
}

template <class Real> Real LargestMagnitude(const Vector5<Real>& v) {
    Real largest = 0;
    for (Real a : v)
        largest = std::max(largest, std::fabs(a));
    return largest;
}

// Solves K y = d for the symmetric positive definite K by Cholesky (Golub & Van Loan,
// alg. 4.2.1). False when K is not positive definite to working precision.
template <class Real>
bool SolveSymmetric(Matrix5<Real> k, const Vector5<Real>& d, Vector5<Real>& y) {
    for (int j = 0; j < 5; ++j) {
        Real diag = k[j][j];
        for (int p = 0; p < j; ++p)
            diag -= k[j][p] * k[j][p];
        if (!(diag > 0)) return false;
        k[j][j] = std::sqrt(diag);
        for (int i = j + 1; i < 5; ++i) {
            Real v = k[i][j];
            for (int p = 0; p < j; ++p)
                v -= k[i][p] * k[j][p];
            k[i][j] = v / k[j][j];
        }
    }
    Vector5<Real> z;
    for (int i = 0; i < 5; ++i) {
        Real v = d[i];
        for (int p = 0; p < i; ++p)
            v -= k[i][p] * z[p];
        z[i] = v / k[i][i];
    }
    for (int i = 4; i >= 0; --i) {
        Real v = z[i];
        for (int p = i + 1; p < 5; ++p)
            v -= k[p][i] * y[p];
        y[i] = v / k[i][i];
    }
    return true;
}

// base^exponent for base >= 0: by repeated squaring where the exponent is a whole number
// (the usual exponents are), else by pow. Decided once for the many bases of one exponent.
template <class Real> class PowerOf {
public:
    explicit PowerOf(Real exponent)
        : exponent_(exponent),
          whole_(exponent >= 0 && exponent <= 1024 && std::trunc(exponent) == exponent),
          bits_(whole_ ? static_cast<unsigned>(exponent) : 0) {}

    Real operator()(Real base) const {
        if (!whole_) return base == 0 ? 0 : std::pow(base, exponent_);
        Real result = 1;
        for (unsigned e = bits_;; base *= base) {
            if (e & 1) result *= base;
            if ((e >>= 1) == 0) return result;
        }
    }

private:
    Real exponent_;
    bool whole_;
    unsigned bits_;
};

// The model's systems that can slip, in the 5-vector basis, with the law's constants in
// the precision Real.
template <class Real> struct SlipLaw {
    int count = 0;
    std::array<Vector5<Real>, MaxSlipSystems> m{};
    std::array<Real, MaxSlipSystems> tau0{};
    Real c = 1;

    explicit SlipLaw(const SlipModel& model) : c(static_cast<Real>(model.ReferenceRate)) {
        for (int s = 1; s <= model.SystemCount; ++s) {
            const Vector5<Real> row = Convert<Real>(StressRow(model.Schmid[s]));
            if (LargestMagnitude(row) == 0) continue;
            m[count] = row;
            tau0[count++] = static_cast<Real>(model.CriticalShear[s]);
        }
    }

    // K = sum_s w_s m_s m_s^T with w_s = c |tau_s / tau0_s|^(n-1) / tau0_s, so that K x is
    // the rate sum_s gamma_s m_s of the stress x and n K is the Hessian of phi.
    Matrix5<Real> Secant(const Vector5<Real>& x, Real n) const {
        const PowerOf<Real> power(n - 1);
        Matrix5<Real> k{};
        for (int s = 0; s < count; ++s) {
            const Real w = c * power(std::fabs(Dot(m[s], x)) / tau0[s]) / tau0[s];
            if (w == 0) continue;
            for (int i = 0; i < 5; ++i) {
                const Real wi = w * m[s][i];
                for (int j = 0; j <= i; ++j)
                    k[i][j] += wi * m[s][j];
            }
        }
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                k[i][j] = k[j][i];
        return k;
    }

    // The slope of phi at x along the direction v: (sum_s gamma_s m_s - d) . v. Unlike phi
    // itself it keeps its digits where phi is flat.
    Real Slope(const Vector5<Real>& x, const Vector5<Real>& v, const Vector5<Real>& d,
               Real n) const {
        const PowerOf<Real> power(n);
        Real sum = 0;
        for (int s = 0; s < count; ++s) {
            const Real tau = Dot(m[s], x);
            sum += std::copysign(power(std::fabs(tau) / tau0[s]), tau) * Dot(m[s], v);
        }
        return c * sum - Dot(d, v);
    }

    // Newton's step at exponent n: -(n K)^-1 g with the rate residual g = K x - d (K x is
    // the rate of the stress x). Where the systems that carry the rate leave a direction
    // to systems whose weights are below the rounding of the others, K is singular to
    // working precision; a small multiple of the identity is then added to it, which
    // keeps the step a descent direction (Levenberg 1944). `residual` is the largest
    // component of g, `slope` the slope g . step of phi along the step. False when even
    // the damped K is not positive definite.
    bool NewtonStep(const Matrix5<Real>& k, const Vector5<Real>& x, const Vector5<Real>& d, Real n,
                    Vector5<Real>& step, Real& residual, Real& slope) const {
        Vector5<Real> g;
        for (int i = 0; i < 5; ++i)
            g[i] = Dot(k[i], x) - d[i];
        residual = LargestMagnitude(g);
        Real ridge = (k[0][0] + k[1][1] + k[2][2] + k[3][3] + k[4][4]) *
                     std::numeric_limits<Real>::epsilon() * 64;
        Matrix5<Real> damped = k;
        Vector5<Real> z{};
        for (int attempt = 0; !SolveSymmetric(damped, g, z); ++attempt, ridge *= 256) {
            if (attempt == 6 || !(ridge > 0)) return false;
            for (int i = 0; i < 5; ++i)
                damped[i][i] = k[i][i] + ridge;
        }
        for (int i = 0; i < 5; ++i)
            step[i] = -z[i] / n;
        slope = Dot(g, step);
        return true;
    }

    // Full Newton steps while the largest change is not below `tolerance` (the exponent
    // steps of the continuation): the number of steps, or -1 when that did not happen
    // within `maxIterations`.
    int Iterate(const Vector5<Real>& d, Real n, Real tolerance, int maxIterations,
                Vector5<Real>& x) const {
        for (int iteration = 1; iteration <= maxIterations; ++iteration) {
            Vector5<Real> step;
            Real residual, slope;
            if (!NewtonStep(Secant(x, n), x, d, n, step, residual, slope)) return -1;
            for (int i = 0; i < 5; ++i)
                x[i] += step[i];
            if (LargestMagnitude(step) < tolerance) return iteration;
        }
        return -1;
    }

    // The largest component of the rate residual sum_s gamma_s m_s - d of the stress x;
    // `total` receives the total slip rate sum_s |gamma_s|.
    Real Residual(const Vector5<Real>& x, const Vector5<Real>& d, Real n, Real& total) const {
        const PowerOf<Real> power(n);
        Vector5<Real> g{};
        total = 0;
        for (int s = 0; s < count; ++s) {
            const Real tau = Dot(m[s], x);
            const Real rate = c * power(std::fabs(tau) / tau0[s]);
            total += rate;
            for (int i = 0; i < 5; ++i)
                g[i] += std::copysign(rate, tau) * m[s][i];
        }
        for (int i = 0; i < 5; ++i)
            g[i] -= d[i];
        return LargestMagnitude(g);
    }

    // Full Newton steps until the largest component of the rate residual is at most
    // `tolerance`: the number of steps taken, or -1 when that did not happen within
    // `maxIterations`; `total` is the total slip rate at the last stress.
    int Polish(const Vector5<Real>& d, Real n, Real tolerance, int maxIterations, Vector5<Real>& x,
               Real& total) const {
        for (int iteration = 0; iteration <= maxIterations; ++iteration) {
            // The first step is always taken: the callers hand over a stress converged to
            // a lower precision or a looser tolerance.
            if (iteration > 0 && Residual(x, d, n, total) <= tolerance) return iteration;
            if (iteration == maxIterations) break;
            Vector5<Real> step;
            Real residual, slope;
            if (!NewtonStep(Secant(x, n), x, d, n, step, residual, slope)) return -1;
            for (int i = 0; i < 5; ++i)
                x[i] += step[i];
        }
        return -1;
    }

    // Newton steps on phi until the largest component of the rate residual is at most
    // `tolerance`, each step scaled by t. phi is convex along the step, so its slope
    // rises with t from a negative value:
    // - a full step past which phi rises steeply (slope beyond half the starting slope's
    //   magnitude) overshoots by a power of n far from the solution: t is halved until
    //   the slope is below that;
    // - a full step at whose end phi still falls steeply (slope below half the starting
    //   one) is some 1/n of the way where systems leave the yield-surface vertex or a face
    //   of it is crossed: t is doubled while the slope at 2t is still negative.
    // Near the solution the full step is taken and converges quadratically. False when
    // the tolerance was not reached in `maxIterations` steps, or the step is no longer a
    // descent direction to working precision (K is then too close to singular for it);
    // `iterations` counts the steps taken.
    bool Descend(const Vector5<Real>& d, Real n, Real tolerance, int maxIterations,
                 Vector5<Real>& x, int& iterations) const {
        constexpr int Halvings = 60, Doublings = 12;
        for (int iteration = 0; iteration < maxIterations; ++iteration, ++iterations) {
            Vector5<Real> step;
            Real residual, start;
            if (!NewtonStep(Secant(x, n), x, d, n, step, residual, start)) return false;
            if (residual <= tolerance) return true;
            const auto along = [&](Real t) {
                Vector5<Real> trial;
                for (int i = 0; i < 5; ++i)
                    trial[i] = x[i] + t * step[i];
                return trial;
            };
            // Rounding has taken over the step: no descent can be seen along it.
            if (!(start < 0)) return false;
            Real t = 1, slope = Slope(along(t), step, d, n);
            for (int h = 0; h < Halvings && slope > -start / 2; ++h) {
                t /= 2;
                slope = Slope(along(t), step, d, n);
            }
            if (t == 1 && slope < start / 2)
                for (int e = 0; e < Doublings && slope < 0; ++e) {
                    slope = Slope(along(2 * t), step, d, n);
                    if (slope < 0) t *= 2;
                }
            x = along(t);
        }
        return false;
    }
};

} // namespace

RateSensitiveSolution SolveRateSensitiveStress(const SlipModel& model, const Tensor2& Dc,
                                               const DeviatoricStress& start) {
    constexpr double DoubleTolerance = 1e-12; // then a step or two in extended precision
    constexpr int PolishIterations = 8;
    const double n = static_cast<double>(model.ExponentLimit);
    const DeviatoricStress dLong = RateVector(Dc);
    const Vector5<double> d = Convert<double>(dLong);
    const double scale = LargestMagnitude(d);
    // A rate r times larger needs a stress r^(1/n) times larger.
    Vector5<double> x = Convert<double>(start);
    if (scale > 0)
        for (double& v : x)
            v *= std::pow(scale / static_cast<double>(model.ReferenceRate), 1 / n);

    RateSensitiveSolution solution;
    int used = 0;
    const bool solved = SlipLaw<double>(model).Descend(d, n, DoubleTolerance * scale,
                                                       TaylorNewtonIterations, x, used);
    DeviatoricStress xLong = Convert<Extended>(x);
    const SlipLaw<Extended> law(model);
    // Where K is too close to singular for double precision (a direction that only
    // systems far below tau0 resist), the descent goes on in extended precision.
    if (!solved && !law.Descend(dLong, model.ExponentLimit, DoubleTolerance * scale,
                                TaylorNewtonIterations, xLong, used))
        return solution;
    const int polish = law.Polish(dLong, model.ExponentLimit, TaylorRateTolerance * scale,
                                  PolishIterations, xLong, solution.totalSlipRate);
    if (polish < 0) return solution;
    solution.status = TaylorStatus::Solved;
    solution.stress = StressTensor(xLong);
    solution.iterations = used + polish;
    return solution;
}

RateSensitiveSolution ContinuedRateSensitiveStress(const SlipModel& model, const Tensor2& Dc,
                                                   Extended exponentStep) {
    constexpr Extended StepTolerance = 1e-10L;
    constexpr int StepIterations = 400, LimitIterations = 50;
    const SlipLaw<Extended> law(model);
    const DeviatoricStress d = RateVector(Dc);
    DeviatoricStress x{};
    RateSensitiveSolution solution;
    // The linear law (n = 1) from no stress at all: x = K^-1 d.
    if (!SolveSymmetric(law.Secant(x, 1), d, x)) return solution;
    const Extended limit = model.ExponentLimit;
    // Counted so that rounding adds no extra step and the last exponent is the limit.
    const long steps =
        exponentStep > 0 ? std::lround(std::ceil((limit - 1) / exponentStep - 1e-9L)) : 0;
    for (long k = 1; k <= steps; ++k)
        law.Iterate(d, std::min(limit, 1 + k * exponentStep), StepTolerance, StepIterations, x);
    const int polish = law.Polish(d, limit, TaylorRateTolerance * LargestMagnitude(d),
                                  LimitIterations, x, solution.totalSlipRate);
    if (polish < 0) return solution;
    solution.status = TaylorStatus::Solved;
    solution.stress = StressTensor(x);
    solution.iterations = polish;
    return solution;
}

} // namespace kelvara::plasticity
