#include "plasticity/relaxed_taylor_factor.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"

namespace kelvara::plasticity {

namespace {

template <class Real> using Vector5 = std::array<Real, 5>;
template <class Real> using Matrix5 = std::array<std::array<Real, 5>, 5>;

// A system's Schmid tensor as the row m with tau = m . x for the stress 5-vector x:
// (P11 - P33, P22 - P33, P23, P13, P12).
DeviatoricStress StressRow(const Tensor2& p) {
    return {p(1, 1) - p(3, 3), p(2, 2) - p(3, 3), p(2, 3), p(1, 3), p(1, 2)};
}

// The strain rate in the same basis: sum_s gamma_s m_s = (D11 - D33, D22 - D33, D23, D13,
// D12) holds for every trace-free D = sum_s gamma_s P_s.
DeviatoricStress RateVector(const Tensor2& d) {
    return {d(1, 1) - d(3, 3), d(2, 2) - d(3, 3), d(2, 3), d(1, 3), d(1, 2)};
}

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

// |base|^exponent; the weights of the double kernel use the double power.
inline long double AbsPower(long double base, long double exponent) {
    return core::RealPower(std::fabs(base), exponent);
}
inline double AbsPower(double base, double exponent) {
    return base == 0 ? 0.0 : std::pow(std::fabs(base), exponent);
}

// The model's systems in the 5-vector basis, with their law's constants, in the
// precision Real.
template <class Real> struct SecantSystems {
    int count = 0;
    std::array<Vector5<Real>, MaxSlipSystems + 1> m{};
    std::array<Real, MaxSlipSystems + 1> tau0{};
    Real c = 1;

    explicit SecantSystems(const SlipModel& model)
        : count(model.SystemCount), c(static_cast<Real>(model.ReferenceRate)) {
        for (int s = 1; s <= count; ++s) {
            m[s] = Convert<Real>(StressRow(model.Schmid[s]));
            tau0[s] = static_cast<Real>(model.CriticalShear[s]);
        }
    }

    // Secant matrix K = sum_s w_s m_s m_s^T with gamma_s = w_s tau_s, that is
    // w_s = c |tau_s / tau0_s|^(n-1) / tau0_s, the shear stresses taken from x; at n = 1
    // every weight is c / tau0_s, whatever tau_s.
    Matrix5<Real> Secant(const Vector5<Real>& x, Real n) const {
        Matrix5<Real> k{};
        for (int s = 1; s <= count; ++s) {
            const Real w = (n == 1 ? c : c * AbsPower(Dot(m[s], x) / tau0[s], n - 1)) / tau0[s];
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

    // Secant iteration at exponent n from x: y = K(x)^-1 d, x += (y - x) / n. The step
    // (y - x) / n is Newton's step for one active system, so it converges quadratically
    // near the solution. The number of iterations until the largest change is below
    // `tolerance`, or -1 when that did not happen within `maxIterations` (x is then the
    // last iterate) or K was singular.
    int Solve(const Vector5<Real>& d, Real n, Real tolerance, int maxIterations,
              Vector5<Real>& x) const {
        for (int iteration = 1; iteration <= maxIterations; ++iteration) {
            Vector5<Real> y{};
            if (!SolveSymmetric(Secant(x, n), d, y)) return -1;
            Real largest = 0;
            for (int i = 0; i < 5; ++i) {
                const Real delta = (y[i] - x[i]) / n;
                x[i] += delta;
                largest = std::max(largest, std::fabs(delta));
            }
            if (largest < tolerance) return iteration;
        }
        return -1;
    }
};

// Exponents 1 + k h up to the limit in fixed steps h, each solved to TaylorTolerance in
// at most TaylorMaxIterations: the plain continuation, kept as the reference.
void FixedStepContinuation(const SecantSystems<Extended>& systems, const DeviatoricStress& d,
                           Extended limit, Extended step, DeviatoricStress& x) {
    // Counted so that rounding adds no extra step and the last exponent is the limit.
    const long steps = step > 0 ? std::lround(std::ceil((limit - 1) / step - 1e-9L)) : 0;
    for (long k = 1; k <= steps; ++k)
        systems.Solve(d, std::min(limit, 1 + k * step), TaylorTolerance, TaylorMaxIterations, x);
}

// The same path in double with a step that adapts: it doubles after an exponent solved in
// a few iterations and halves (from the last solution) when one does not converge, never
// below `step`. The solution at the limit does not depend on the path (the slip-rate
// potential is strictly convex), so only the work does.
void AdaptiveContinuation(const SlipModel& model, const DeviatoricStress& dLong, Extended step,
                          DeviatoricStress& xLong) {
    constexpr int QuickSolve = 4;       // iterations after which the step may grow
    constexpr int TrialIterations = 30; // an exponent not solved in these is retried
    constexpr double MaxStep = 8;
    const SecantSystems<double> systems(model);
    const Vector5<double> d = Convert<double>(dLong);
    Vector5<double> x = Convert<double>(xLong);
    const double limit = static_cast<double>(model.ExponentLimit);
    const double minStep = static_cast<double>(step);
    double n = 1, h = minStep;
    while (n < limit) {
        const double next = std::min(limit, n + h);
        Vector5<double> trial = x;
        const bool smallest = h <= minStep;
        const int used = systems.Solve(d, next, static_cast<double>(TaylorTolerance),
                                       smallest ? TaylorMaxIterations : TrialIterations, trial);
        if (used < 0 && !smallest) {
            h = std::max(minStep, h / 2);
            continue;
        }
        x = trial;
        n = next;
        if (used >= 0 && used <= QuickSolve) h = std::min(MaxStep, 2 * h);
    }
    xLong = Convert<Extended>(x);
}

Tensor2 StressTensor(const DeviatoricStress& x) {
    Tensor2 s;
    s(1, 1) = x[0];
    s(2, 2) = x[1];
    s(3, 3) = -x[0] - x[1];
    s(2, 3) = s(3, 2) = x[2] / 2;
    s(1, 3) = s(3, 1) = x[3] / 2;
    s(1, 2) = s(2, 1) = x[4] / 2;
    return s;
}

} // namespace

Tensor2 RateSensitiveStress(const SlipModel& model, const Tensor2& Dc, Extended exponentStep,
                            Continuation continuation) {
    const SecantSystems<Extended> systems(model);
    const DeviatoricStress d = RateVector(Dc);
    DeviatoricStress x{};
    // The linear law (n = 1) from no stress at all: x = K^-1 d.
    if (!SolveSymmetric(systems.Secant(x, 1), d, x)) return Tensor2{};
    if (continuation == Continuation::Adaptive)
        AdaptiveContinuation(model, d, exponentStep, x);
    else
        FixedStepContinuation(systems, d, model.ExponentLimit, exponentStep, x);
    // Both paths end close to the solution at the limit; a few Newton-like iterations in
    // extended precision take it to the last digits, so that the path leaves no trace.
    systems.Solve(d, model.ExponentLimit, TaylorPolishTolerance, TaylorPolishIterations, x);
    return StressTensor(x);
}

Extended TotalSlipRate(const SlipModel& model, const Tensor2& sigmaCrystal, Extended exponent) {
    const auto tau = ResolvedShearStresses(model, model.SystemCount, sigmaCrystal);
    Extended sum = 0;
    for (int s = 1; s <= model.SystemCount; ++s)
        sum += model.ReferenceRate *
               core::RealPower(std::fabs(tau[s] / model.CriticalShear[s]), exponent);
    return sum;
}

Tensor2 ElongationRate(Extended strainRate, Extended contraction) {
    Tensor2 d;
    d(1, 1) = strainRate;
    d(2, 2) = -contraction * strainRate;
    d(3, 3) = -(1 - contraction) * strainRate;
    return d;
}

TaylorFactorResult RelaxedTaylorFactor(const SlipModel& model, const Tensor2& g,
                                       Extended exponentStep, Continuation continuation) {
    TaylorFactorResult best;
    Extended previous = 0;
    for (int k = 0; k <= TaylorContractionSteps; ++k) {
        const Extended s = Extended(k) / TaylorContractionSteps;
        const Tensor2 Dc = RotateTensor2(g, ElongationRate(model.StrainRateScale, s));
        const Tensor2 sigma = RateSensitiveStress(model, Dc, exponentStep, continuation);
        const Extended m = TotalSlipRate(model, sigma, model.ExponentLimit) / model.StrainRateScale;
        if (k > 0 && m > previous) break;
        if (k == 0 || m < best.factor) best = {m, s};
        previous = m;
    }
    return best;
}

} // namespace kelvara::plasticity
