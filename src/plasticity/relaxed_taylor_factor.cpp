#include "plasticity/relaxed_taylor_factor.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"

namespace kelvara::plasticity {

namespace {

using Vector5 = DeviatoricStress;
using Matrix5 = std::array<std::array<Extended, 5>, 5>;

// A system's Schmid tensor as the row m with tau = m . x for the stress 5-vector x:
// (P11 - P33, P22 - P33, P23, P13, P12).
Vector5 StressRow(const Tensor2& p) {
    return {p(1, 1) - p(3, 3), p(2, 2) - p(3, 3), p(2, 3), p(1, 3), p(1, 2)};
}

// The strain rate in the same basis: sum_s gamma_s m_s = (D11 - D33, D22 - D33, D23, D13,
// D12) holds for every trace-free D = sum_s gamma_s P_s.
Vector5 RateVector(const Tensor2& d) {
    return {d(1, 1) - d(3, 3), d(2, 2) - d(3, 3), d(2, 3), d(1, 3), d(1, 2)};
}

Extended Dot(const Vector5& a, const Vector5& b) {
    Extended s = 0;
    for (int i = 0; i < 5; ++i)
        s += a[i] * b[i];
    return s;
}

// Solves K y = d for the symmetric positive definite K by Cholesky (Golub & Van Loan,
// alg. 4.2.1). False when K is not positive definite to working precision.
bool SolveSymmetric(Matrix5 k, const Vector5& d, Vector5& y) {
    for (int j = 0; j < 5; ++j) {
        Extended diag = k[j][j];
        for (int p = 0; p < j; ++p)
            diag -= k[j][p] * k[j][p];
        if (!(diag > 0)) return false;
        k[j][j] = std::sqrt(diag);
        for (int i = j + 1; i < 5; ++i) {
            Extended v = k[i][j];
            for (int p = 0; p < j; ++p)
                v -= k[i][p] * k[j][p];
            k[i][j] = v / k[j][j];
        }
    }
    Vector5 z;
    for (int i = 0; i < 5; ++i) {
        Extended v = d[i];
        for (int p = 0; p < i; ++p)
            v -= k[i][p] * z[p];
        z[i] = v / k[i][i];
    }
    for (int i = 4; i >= 0; --i) {
        Extended v = z[i];
        for (int p = i + 1; p < 5; ++p)
            v -= k[p][i] * y[p];
        y[i] = v / k[i][i];
    }
    return true;
}

// The model's systems in the 5-vector basis, with their law's constants.
struct SecantSystems {
    int count = 0;
    std::array<Vector5, MaxSlipSystems + 1> m{};
    std::array<Extended, MaxSlipSystems + 1> tau0{};
    Extended c = 1;

    explicit SecantSystems(const SlipModel& model)
        : count(model.SystemCount), c(model.ReferenceRate) {
        for (int s = 1; s <= count; ++s) {
            m[s] = StressRow(model.Schmid[s]);
            tau0[s] = model.CriticalShear[s];
        }
    }

    // Secant matrix K = sum_s w_s m_s m_s^T with gamma_s = w_s tau_s, that is
    // w_s = c |tau_s / tau0_s|^(n-1) / tau0_s, the shear stresses taken from x.
    Matrix5 Secant(const Vector5& x, Extended n) const {
        Matrix5 k{};
        for (int s = 1; s <= count; ++s) {
            const Extended w =
                c * core::RealPower(std::fabs(Dot(m[s], x) / tau0[s]), n - 1) / tau0[s];
            if (w == 0) continue;
            for (int i = 0; i < 5; ++i) {
                const Extended wi = w * m[s][i];
                for (int j = 0; j <= i; ++j)
                    k[i][j] += wi * m[s][j];
            }
        }
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                k[i][j] = k[j][i];
        return k;
    }

    // Linear law (n = 1): every weight c / tau0_s.
    Matrix5 LinearSecant() const {
        Matrix5 k{};
        for (int s = 1; s <= count; ++s)
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    k[i][j] += c / tau0[s] * m[s][i] * m[s][j];
        return k;
    }
};

// Secant iteration at exponent n from x: y = K(x)^-1 d, x += (y - x) / n. The step
// (y - x) / n is Newton's step for one active system, so it converges quadratically
// near the solution.
void SolveExponent(const SecantSystems& systems, const Vector5& d, Extended n, Vector5& x) {
    for (int iteration = 0; iteration < TaylorMaxIterations; ++iteration) {
        Vector5 y{};
        if (!SolveSymmetric(systems.Secant(x, n), d, y)) return;
        Extended largest = 0;
        for (int i = 0; i < 5; ++i) {
            const Extended delta = (y[i] - x[i]) / n;
            x[i] += delta;
            largest = std::max(largest, std::fabs(delta));
        }
        if (largest < TaylorTolerance) return;
    }
}

Tensor2 StressTensor(const Vector5& x) {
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

Tensor2 RateSensitiveStress(const SlipModel& model, const Tensor2& Dc, Extended exponentStep) {
    const SecantSystems systems(model);
    const Vector5 d = RateVector(Dc);
    Vector5 x{};
    if (!SolveSymmetric(systems.LinearSecant(), d, x)) return Tensor2{};
    // Exponents 1 + k x up to the limit, counted so that rounding adds no extra step
    // and the last one is the limit itself.
    const Extended limit = model.ExponentLimit;
    const long steps =
        exponentStep > 0 ? std::lround(std::ceil((limit - 1) / exponentStep - 1e-9L)) : 0;
    for (long k = 1; k <= steps; ++k)
        SolveExponent(systems, d, std::min(limit, 1 + k * exponentStep), x);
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
                                       Extended exponentStep) {
    TaylorFactorResult best;
    Extended previous = 0;
    for (int k = 0; k <= TaylorContractionSteps; ++k) {
        const Extended s = Extended(k) / TaylorContractionSteps;
        const Tensor2 Dc = RotateTensor2(g, ElongationRate(model.StrainRateScale, s));
        const Tensor2 sigma = RateSensitiveStress(model, Dc, exponentStep);
        const Extended m = TotalSlipRate(model, sigma, model.ExponentLimit) / model.StrainRateScale;
        if (k > 0 && m > previous) break;
        if (k == 0 || m < best.factor) best = {m, s};
        previous = m;
    }
    return best;
}

} // namespace kelvara::plasticity
