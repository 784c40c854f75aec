// Adaptive 16-point Gauss-Legendre quadrature in one variable and its twofold
// nesting over the unit sphere (the polarization integrals of the Eshelby tensor).
#pragma once

#include <array>

#include "core/declare.hpp"
#include "core/function_ref.hpp"

namespace kelvara::core {

struct GaussNode {
    Extended x, w;
};

// The 16-point Gauss-Legendre rule on [-1, 1] (Abramowitz & Stegun, table 25.4):
// the eight positive nodes, then the eight negative ones in the same order.
inline constexpr std::array<GaussNode, 16> GaussLegendre16Nodes{{
    {0.0950125098376374L, 0.1894506104550685L},
    {0.2816035507792589L, 0.1826034150449236L},
    {0.4580167776572274L, 0.1691565193950025L},
    {0.6178762444026438L, 0.1495959888165767L},
    {0.7554044083550030L, 0.1246289712555339L},
    {0.8656312023878318L, 0.0951585116824928L},
    {0.9445750230732326L, 0.0622535239386479L},
    {0.9894009349916499L, 0.0271524594117541L},
    {-0.0950125098376374L, 0.1894506104550685L},
    {-0.2816035507792589L, 0.1826034150449236L},
    {-0.4580167776572274L, 0.1691565193950025L},
    {-0.6178762444026438L, 0.1495959888165767L},
    {-0.7554044083550030L, 0.1246289712555339L},
    {-0.8656312023878318L, 0.0951585116824928L},
    {-0.9445750230732326L, 0.0622535239386479L},
    {-0.9894009349916499L, 0.0271524594117541L},
}};

using RealFunction = FunctionRef<Extended(Extended)>;
// g(phi, theta): azimuth phi in [0, 2 pi], polar angle theta in [0, pi].
using SphereFunction = FunctionRef<Extended(Extended, Extended)>;

// r sum_i w_i f(m + r x_i) with m = (b + a)/2, r = (b - a)/2.
Extended GaussLegendre16(RealFunction f, Extended a, Extended b);

// Integral of f over [a, b]: an interval [lo, hi] is split in two halves, and accepted
// when |E - (L + R)| <= max(|tau (L + R)|, absTol (hi - lo) / (b - a)) with E its own
// 16-point estimate, otherwise the left half waits on a stack and the right half is
// refined. The absolute part, shared out over [a, b] by length, lets an integral whose
// value is 0 (or far below the others of a tensor) converge: a relative test alone
// can never accept it. At step maxSteps the current interval is accepted and the
// integration ends; intervals still waiting are dropped. maxSteps < 1 counts as 1.
// Allocates nothing for maxSteps <= 65.
Extended AdaptiveGauss(RealFunction f, Extended a, Extended b, Extended tau, int maxSteps,
                       Extended absTol = 0);

// int_0^2pi dphi int_0^pi dtheta g(phi, theta), both levels adaptive with the same
// tau and maxSteps; absTol bounds the absolute error of the whole integral (each inner
// integral gets absTol / (2 pi)). No surface element is added: g carries sin(theta)
// itself.
Extended SphereIntegral(SphereFunction g, Extended tau, int maxSteps, Extended absTol = 0);

} // namespace kelvara::core
