// The crystal stress of the rate-sensitive slip law
//   gamma_s = c sign(tau_s) |tau_s / tau0_s|^n     (Hutchinson 1976, Proc. R. Soc. A 348)
// that produces an imposed strain rate: sum_s gamma_s P_s = D. It is the minimum of the
// strictly convex potential
//   phi(x) = sum_s c tau0_s / (n + 1) |tau_s / tau0_s|^(n + 1) - x . d
// over the deviatoric stresses x (deviatoric_vector.hpp), unique when the systems span the
// five deviatoric components. For large n it lies close to the yield-surface vertex of the
// rate-independent problem (least_work_slip.hpp), which is where the solve starts.
#pragma once

#include "core/declare.hpp"
#include "plasticity/deviatoric_vector.hpp"
#include "plasticity/least_work_slip.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

// At most this many Newton iterations from the vertex stress; some seven are used, and a
// test holds them to twenty.
inline constexpr int TaylorNewtonIterations = 60;
// The solution is taken until its slip rates produce the imposed rate to these last
// digits (largest component of sum_s gamma_s m_s - d relative to the largest of d).
inline constexpr Extended TaylorRateTolerance = 1e-15L;

struct RateSensitiveSolution {
    TaylorStatus status = TaylorStatus::NotConverged;
    Tensor2 stress;             // crystal frame, deviatoric
    Extended totalSlipRate = 0; // sum_s c |tau_s / tau0_s|^n
    int iterations = 0;         // Newton iterations used
};

// The stress at the model's exponent limit for the deviatoric part of the crystal-frame
// rate Dc, by Newton iterations on phi with a line search (Nocedal & Wright 2006, ch. 3)
// from `start` scaled to the rate's magnitude, in double precision to a rate residual of
// 1e-12, then full ones in extended precision down to TaylorRateTolerance. NotConverged
// when that is not reached within TaylorNewtonIterations (or the systems do not span the
// rate).
RateSensitiveSolution SolveRateSensitiveStress(const SlipModel& model, const Tensor2& Dc,
                                               const DeviatoricStress& start);

// The same stress by the continuation of Asaro & Needleman (1985, Acta Metall. 33): the
// linear law (n = 1) solved outright, then the exponents 1 + k step up to the limit, each
// by the secant iteration y = K(x)^-1 d, x += (y - x) / n to a change below 1e-10 in at
// most 400 iterations, in extended precision. Slow (some 640 exponents for step 0.1); kept
// as the reference that the vertex start is measured against. NotConverged when full
// Newton steps at the limit do not reach TaylorRateTolerance.
RateSensitiveSolution ContinuedRateSensitiveStress(const SlipModel& model, const Tensor2& Dc,
                                                   Extended exponentStep);

} // namespace kelvara::plasticity
