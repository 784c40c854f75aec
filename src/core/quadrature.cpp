/*
 * Integrates with a fixed 16-point Gauss-Legendre rule scaled to each interval, and with an
 * adaptive driver that compares each interval's own estimate with the sum of its two halves. The
 * driver keeps deferred left halves on an explicit stack, held in a fixed local array unless
 * maxSteps needs more room, and adds accepted interval values into one sum. SphereIntegral nests
 * the driver twice, with an inner theta integral inside an outer phi integral.
 */
#include "core/quadrature.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace kelvara::core {

Extended GaussLegendre16(RealFunction f, Extended a, Extended b) {
    const Extended m = (b + a) / 2;
    const Extended r = (b - a) / 2;
    Extended s = 0;
    for (const auto& node : GaussLegendre16Nodes)
        s += node.w * f(m + r * node.x);
    return r * s;
}

namespace {

struct PendingInterval {
    Extended lo, hi, estimate;
};

constexpr int kLocalStack = 64;

} // namespace

Extended AdaptiveGauss(RealFunction f, Extended a, Extended b, Extended tau, int maxSteps,
                       Extended absTol) {
    if (maxSteps < 1) maxSteps = 1;
    // At most one interval is pushed per step, and never in the last one.
    PendingInterval local[kLocalStack];
    std::vector<PendingInterval> spill;
    PendingInterval* stack = local;
    // A stack of maxSteps - 1 entries is enough, since every push takes a step that is not the
    // last.
    if (maxSteps - 1 > kLocalStack) {
        spill.resize(maxSteps - 1);
        stack = spill.data();
    }
    int depth = 0;

    Extended lo = a, hi = b;
    Extended estimate = GaussLegendre16(f, a, b);
    Extended sum = 0;
    // Absolute tolerance per unit length of the interval.
    const Extended absDensity = b != a ? std::fabs(absTol / (b - a)) : Extended(0);
    for (int k = 1;; ++k) {
        const Extended mid = lo + (hi - lo) / 2;
        const Extended left = GaussLegendre16(f, lo, mid);
        const Extended right = GaussLegendre16(f, mid, hi);
        const Extended v = left + right;
        const Extended error = std::fabs(estimate - v);
        if (std::fabs(tau * v) >= error || error <= absDensity * std::fabs(hi - lo) ||
            k == maxSteps) {
            sum += v;
            if (k == maxSteps || depth == 0) break;
            // Resumes with the most recently deferred left half and the estimate computed for it
            // when its parent was split.
            const PendingInterval& next = stack[--depth];
            lo = next.lo;
            hi = next.hi;
            estimate = next.estimate;
        } else {
            stack[depth++] = {lo, mid, left};
            lo = mid;
            estimate = right;
        }
    }
    return sum;
}

Extended SphereIntegral(SphereFunction g, Extended tau, int maxSteps, Extended absTol) {
    constexpr Extended pi = std::numbers::pi_v<Extended>;
    // Each inner error bound is summed over the outer range of width 2 pi, so dividing by 2 pi
    // keeps the total within absTol.
    const Extended innerTol = absTol / (2 * pi);
    auto overTheta = [g, tau, maxSteps, innerTol](Extended phi) {
        return AdaptiveGauss([g, phi](Extended theta) { return g(phi, theta); }, 0, pi, tau,
                             maxSteps, innerTol);
    };
    return AdaptiveGauss(overTheta, 0, 2 * pi, tau, maxSteps, absTol);
}

} // namespace kelvara::core
