// Rate-sensitive Taylor factor of a grain elongated along the sample's 1 axis with free
// lateral contraction.
//
// Slip rates follow gamma_s = c sign(tau_s) |tau_s / tau0_s|^n (Hutchinson 1976, Proc. R.
// Soc. A 348); the crystal stress that makes sum_s gamma_s P_s equal the imposed strain
// rate is found by a continuation in n from the linear law (n = 1) up to the exponent
// limit (Asaro & Needleman 1985, Acta Metall. 33), each exponent solved by the secant
// (fixed-point) iteration of the slip-rate law. The Taylor factor is the total slip rate
// sum_s |gamma_s| per unit imposed strain rate; for large n it tends to the rate-
// independent value of Taylor (1938) and Bishop & Hill (1951), e.g. sqrt(6) along <100>.
#pragma once

#include <array>

#include "core/declare.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

// Iteration limits of each exponent step.
inline constexpr int TaylorMaxIterations = 400;
inline constexpr Extended TaylorTolerance = 1e-10L; // largest stress change, units of tau0
// The solution at the exponent limit is taken to these last digits (extended precision).
inline constexpr Extended TaylorPolishTolerance = 1e-15L;
inline constexpr int TaylorPolishIterations = 50;
// The contraction ratios tried: s = k / TaylorContractionSteps, k = 0..TaylorContractionSteps.
inline constexpr int TaylorContractionSteps = 20;

// How the exponent rises from 1 to the limit. Both end at the same stress (the
// rate-sensitive solution is unique) to about 1e-15 of tau0:
// - FixedSteps: exponents 1 + k step, each solved to TaylorTolerance in at most
//   TaylorMaxIterations iterations, in extended precision (about 640 exponents for step
//   0.1 and limit 65);
// - Adaptive: the same iteration in double precision with a step that doubles while the
//   exponents are solved in a few iterations (up to 8) and halves, never below `step`,
//   when one is not.
// Either is followed by iterations at the limit in extended precision down to
// TaylorPolishTolerance.
enum class Continuation { Adaptive, FixedSteps };

// Deviatoric crystal stress as the 5-vector (s11, s22, 2 s23, 2 s13, 2 s12); s33 = -s11 - s22.
using DeviatoricStress = std::array<Extended, 5>;

// The crystal stress (crystal frame, deviatoric, units of tau0) whose slip rates at the
// model's exponent limit produce the deviatoric part of the crystal-frame strain rate
// Dc; the exponent rises from 1 to the limit in steps of (at least) `exponentStep`.
Tensor2 RateSensitiveStress(const SlipModel& model, const Tensor2& Dc, Extended exponentStep,
                            Continuation continuation = Continuation::Adaptive);

// Total slip rate sum_s c |tau_s / tau0_s|^n of the crystal-frame stress.
Extended TotalSlipRate(const SlipModel& model, const Tensor2& sigmaCrystal, Extended exponent);

// Strain rate E0 diag(1, -s, -(1 - s)) in the sample frame.
Tensor2 ElongationRate(Extended strainRate, Extended contraction);

struct TaylorFactorResult {
    Extended factor = 0;      // total slip rate / E0 at the best contraction ratio
    Extended contraction = 0; // s of that ratio
};

// For orientation g (sample to crystal): the total slip rate per unit imposed rate E0 for
// s = 0, 0.05, ..., 1 until it rises again; the smallest value and its s (the first of
// equal values).
TaylorFactorResult RelaxedTaylorFactor(const SlipModel& model, const Tensor2& g,
                                       Extended exponentStep,
                                       Continuation continuation = Continuation::Adaptive);

} // namespace kelvara::plasticity
