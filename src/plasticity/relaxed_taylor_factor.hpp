// Taylor factors of a grain elongated along the sample's 1 axis, E0 diag(1, -s, -(1 - s)),
// with the lateral contraction ratio s imposed (full constraints, s = 1/2 for
// axisymmetric flow) or relaxed (the least factor over the ratios s = 0, 0.05, ..., 1).
//
// Two slip laws:
// - RateIndependent: the least plastic work per unit imposed rate (least_work_slip.hpp),
//   the rigid-plastic factor of Taylor (1938) and Bishop & Hill (1951), e.g. sqrt(6)
//   along <100>; exact.
// - RateSensitive: the total slip rate sum_s c |tau_s / tau0_s|^n per unit imposed rate at
//   the model's exponent limit n (rate_sensitive_stress.hpp). It is never below the
//   rate-independent factor (its slip rates produce the same rate, and the least total
//   shear is the least of all) and tends to it as n grows.
// With every tau0 = 1 both measure the total shear per unit strain.
#pragma once

#include "core/declare.hpp"
#include "plasticity/least_work_slip.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

// The contraction ratios tried: s = k / TaylorContractionSteps, k = 0..TaylorContractionSteps.
inline constexpr int TaylorContractionSteps = 20;

enum class TaylorLaw { RateSensitive, RateIndependent };

// Total slip rate sum_s c |tau_s / tau0_s|^n of the crystal-frame stress.
Extended TotalSlipRate(const SlipModel& model, const Tensor2& sigmaCrystal, Extended exponent);

// Strain rate E0 diag(1, -s, -(1 - s)) in the sample frame.
Tensor2 ElongationRate(Extended strainRate, Extended contraction);

struct TaylorFactorResult {
    TaylorStatus status = TaylorStatus::Solved; // a factor only when Solved
    Extended factor = 0;                        // per unit imposed strain rate E0
    Extended contraction = 0;                   // s of that factor
};

// For orientation g (sample to crystal) at the contraction ratio s. `precision` is that of
// the rate-independent factor (the rate-sensitive solve starts from a double one).
TaylorFactorResult TaylorFactor(const SlipModel& model, const Tensor2& g, Extended contraction,
                                TaylorLaw law, SolvePrecision precision = SolvePrecision::Extended);

// Factors closer than this (relative) count as equal in the sweep: along <100> every
// ratio gives sqrt(6), and the ratio reported must not depend on the last digits.
inline constexpr Extended TaylorTieTolerance = 1e-12L;

// The factor for s = 0, 0.05, ..., 1 until it rises again (the rate-independent factor is
// convex in s, so the first rise is past the least); the smallest value and its s (the
// first of equal values). Not Solved as soon as one ratio is not.
TaylorFactorResult RelaxedTaylorFactor(const SlipModel& model, const Tensor2& g,
                                       TaylorLaw law = TaylorLaw::RateSensitive,
                                       SolvePrecision precision = SolvePrecision::Extended);

} // namespace kelvara::plasticity
