// The rate-independent (rigid-plastic) Taylor factor: of all slip rates that produce the
// imposed strain rate, the one of least plastic work (Taylor 1938, J. Inst. Metals 62),
//   minimise sum_s tau0_s |gamma_s|  subject to  sum_s gamma_s P_s = D,
// solved exactly as a linear programme (gamma_s = gamma_s+ - gamma_s-, both >= 0). Its dual,
//   maximise sigma : D  subject to  |sigma : P_s| <= tau0_s,
// is the maximum-work principle of Bishop & Hill (1951, Phil. Mag. 42): the optimum lies at
// a vertex of the single-crystal yield surface, and the dual solution is that vertex.
#pragma once

#include <array>

#include "core/declare.hpp"
#include "plasticity/deviatoric_vector.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

enum class TaylorStatus {
    Solved,
    // The systems cannot produce the strain rate (they span less than the five
    // deviatoric components it needs).
    NotAccommodated,
    // The solve did not reach its tolerance in its iteration limit.
    NotConverged,
};

struct LeastWorkSlip {
    TaylorStatus status = TaylorStatus::NotAccommodated;
    Extended work = 0;                               // least sum_s tau0_s |gamma_s|
    std::array<Extended, MaxSlipSystems + 1> slip{}; // gamma_s of that least work, 1-based
    DeviatoricStress vertex{}; // crystal stress at the yield-surface vertex (units of tau0)
};

// Extended: the exact factor to the last digits. Double: the same vertex and a work that
// agrees to about 1e-15 relative, some twice as fast; enough to start the rate-sensitive
// solve from.
enum class SolvePrecision { Extended, Double };

// For the deviatoric part of the crystal-frame strain rate Dc; systems whose Schmid tensor
// is zero take no part. With every tau0 = 1 the least work is the least total shear.
LeastWorkSlip FindLeastWorkSlip(const SlipModel& model, const Tensor2& Dc,
                                SolvePrecision precision = SolvePrecision::Extended);

} // namespace kelvara::plasticity
