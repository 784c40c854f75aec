/*
 * Computes Taylor factors for an elongation rate rotated into the crystal frame. TaylorFactor
 * first finds the least-work vertex; it returns that vertex's work for the rate-independent law,
 * and otherwise uses the vertex as the start of the rate-sensitive solve. RelaxedTaylorFactor
 * sweeps the contraction ratio and keeps the least factor. Every factor is divided by the model's
 * StrainRateScale.
 */
#include "plasticity/relaxed_taylor_factor.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "plasticity/rate_sensitive_stress.hpp"

namespace kelvara::plasticity {

Extended TotalSlipRate(const SlipModel& model, const Tensor2& sigmaCrystal, Extended exponent) {
    const auto tau = ResolvedShearStresses(model, model.SystemCount, sigmaCrystal);
    Extended sum = 0;
    for (int s = 1; s <= model.SystemCount; ++s)
        sum += model.ReferenceRate *
               core::RealPower(std::fabs(tau[s] / model.CriticalShear[s]), exponent);
    return sum;
}

// The trace is zero for any s, so the imposed rate preserves volume: for example, s = 0.5 gives
// diag(1, -0.5, -0.5).
Tensor2 ElongationRate(Extended strainRate, Extended contraction) {
    Tensor2 d;
    d(1, 1) = strainRate;
    d(2, 2) = -contraction * strainRate;
    d(3, 3) = -(1 - contraction) * strainRate;
    return d;
}

TaylorFactorResult TaylorFactor(const SlipModel& model, const Tensor2& g, Extended contraction,
                                TaylorLaw law, SolvePrecision precision) {
    const Tensor2 Dc = RotateTensor2(g, ElongationRate(model.StrainRateScale, contraction));
    TaylorFactorResult result;
    result.contraction = contraction;
    // The rate-sensitive solve needs the vertex only as its start.
    const LeastWorkSlip rigid = FindLeastWorkSlip(
        model, Dc, law == TaylorLaw::RateIndependent ? precision : SolvePrecision::Double);
    // An unsolved vertex returns its status together with the contraction ratio, and the factor
    // stays 0.
    result.status = rigid.status;
    if (rigid.status != TaylorStatus::Solved) return result;
    if (law == TaylorLaw::RateIndependent) {
        result.factor = rigid.work / model.StrainRateScale;
        return result;
    }
    const RateSensitiveSolution solution = SolveRateSensitiveStress(model, Dc, rigid.vertex);
    result.status = solution.status;
    if (solution.status == TaylorStatus::Solved)
        result.factor = solution.totalSlipRate / model.StrainRateScale;
    return result;
}

TaylorFactorResult RelaxedTaylorFactor(const SlipModel& model, const Tensor2& g, TaylorLaw law,
                                       SolvePrecision precision) {
    TaylorFactorResult best;
    Extended previous = 0;
    // The loop tries s = k / 20 and returns the first failing result at once. For example, factors
    // 3.0, 2.9, 2.9, 3.1 keep s = 0.05 and stop at k = 3.
    for (int k = 0; k <= TaylorContractionSteps; ++k) {
        const TaylorFactorResult r =
            TaylorFactor(model, g, Extended(k) / TaylorContractionSteps, law, precision);
        if (r.status != TaylorStatus::Solved) return r;
        // The rise is measured against the previous ratio, not the best one, and a rise within the
        // tie tolerance does not stop the sweep.
        if (k > 0 && r.factor > previous * (1 + TaylorTieTolerance)) break;
        // Only a strictly lower factor replaces the best, so among equal factors the first s is
        // kept.
        if (k == 0 || r.factor < best.factor * (1 - TaylorTieTolerance)) best = r;
        previous = r.factor;
    }
    return best;
}

} // namespace kelvara::plasticity
