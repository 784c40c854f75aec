/*
 * Converts between Bunge Euler angles and the orientation matrix g in both directions. EulerMatrix
 * takes the sines and cosines and hands them to EulerMatrixOfCosSin, which holds the single
 * formula for g, and the inverse is its transpose. The two extractors share their steps: PHI from
 * g33, a degenerate branch when PHI is 0 or pi, then wrapping into [0, 2 pi) and zeroing tiny
 * values. EulerFromMatrixDouble repeats EulerFromMatrix step for step in double, so a change to
 * one must be made to the other.
 */
#include "crystallography/euler_angles.hpp"

#include <cmath>
#include <numbers>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"

namespace kelvara::crystallography {

using core::ArcCosine;
using core::ArcTangent2;
using core::Pi;

Tensor2 EulerMatrix(Extended phi1, Extended PHI, Extended phi2) {
    const Extended c1 = std::cos(phi1), s1 = std::sin(phi1);
    const Extended c = std::cos(PHI), s = std::sin(PHI);
    const Extended c2 = std::cos(phi2), s2 = std::sin(phi2);
    return EulerMatrixOfCosSin(c1, s1, c, s, c2, s2);
}

Tensor2 EulerMatrixOfCosSin(Extended c1, Extended s1, Extended c, Extended s, Extended c2,
                            Extended s2) {
    // With all three angles 0, c1 = c = c2 = 1 and every sine is 0, which gives the identity. Only
    // the third row and column carry s = sin PHI, which the extractors below read.
    return Tensor2{{c1 * c2 - s1 * s2 * c, s1 * c2 + c1 * s2 * c, s2 * s,   //
                    -c1 * s2 - s1 * c2 * c, -s1 * s2 + c1 * c2 * c, c2 * s, //
                    s1 * s, -c1 * s, c}};
}

Tensor2 EulerMatrix(const EulerAnglesRec& angles) {
    return EulerMatrix(angles.phi1, angles.phi, angles.phi2);
}

Tensor2 InverseEulerMatrix(Extended phi1, Extended PHI, Extended phi2) {
    // g is orthogonal, so its transpose is its inverse and no general inversion is needed.
    return core::Transpose3(EulerMatrix(phi1, PHI, phi2));
}

namespace {

// Wraps an angle from ArcTangent2 into [0, 2 pi), sending tiny negatives to +0.
Extended WrapTurn(Extended x) {
    // A result just below 0 from rounding, such as -1e-12, would otherwise wrap to nearly 2 pi.
    // Here it becomes 1e-12, and Tidy then sets it to 0.
    if (std::fabs(x) < 1e-8L) x = std::fabs(x);
    if (x < 0) x += 2 * Pi;
    return x;
}

// The absolute value also turns -0 into +0. Values under 1e-10 become exactly 0.
Extended Tidy(Extended x) {
    x = std::fabs(x);
    return x < 1e-10L ? 0 : x;
}

double WrapTurnDouble(double x) {
    if (std::fabs(x) < 1e-8) x = std::fabs(x);
    if (x < 0) x += 2 * std::numbers::pi;
    return x;
}

double TidyDouble(double x) {
    x = std::fabs(x);
    return x < 1e-10 ? 0 : x;
}

} // namespace

Extended EulerPHI(const Tensor2& g) {
    return Tidy(ArcCosine(g(3, 3)));
}

EulerAnglesRec EulerFromMatrix(const Tensor2& g) {
    EulerAnglesRec e;
    e.phi = ArcCosine(g(3, 3));
    // At PHI = 0, g11 = cos(phi1 + phi2) and g12 = sin(phi1 + phi2). At PHI = pi they are the
    // cosine and sine of phi1 - phi2.
    if (e.phi == 0 || std::fabs(std::fabs(e.phi / Pi) - 1) < 1e-6L) {
        // Only phi1 + phi2 (PHI = 0) or phi1 - phi2 (PHI = pi) is defined.
        e.phi1 = ArcTangent2(g(1, 1), g(1, 2));
        e.phi2 = 0;
    } else {
        const Extended s = std::sin(e.phi);
        // g23 = cos(phi2) s and g13 = sin(phi2) s, while -g32 = cos(phi1) s and g31 = sin(phi1) s.
        // Dividing by s recovers the plain cosine and sine.
        e.phi2 = ArcTangent2(g(2, 3) / s, g(1, 3) / s);
        e.phi1 = ArcTangent2(-g(3, 2) / s, g(3, 1) / s);
    }
    e.phi1 = Tidy(WrapTurn(e.phi1));
    e.phi2 = Tidy(WrapTurn(e.phi2));
    e.phi = Tidy(e.phi);
    return e;
}

EulerAnglesDouble EulerFromMatrixDouble(const double (&g)[3][3]) {
    constexpr double pi = std::numbers::pi;
    const double c = g[2][2];
    EulerAnglesDouble e;
    // Clamping to [-1, 1] keeps std::acos from returning NaN when rounding pushes g33 slightly
    // past 1.
    e.PHI = c >= 1 ? 0 : c <= -1 ? pi : std::acos(c);
    if (e.PHI == 0 || std::fabs(e.PHI / pi - 1) < 1e-6) {
        e.phi1 = std::atan2(g[0][1], g[0][0]);
        e.phi2 = 0;
    } else {
        // sin PHI > 0 divides both coordinates alike and leaves the angles unchanged.
        e.phi2 = std::atan2(g[0][2], g[1][2]);
        // g31 = sin(phi1) sin PHI and -g32 = cos(phi1) sin PHI.
        e.phi1 = std::atan2(g[2][0], -g[2][1]);
    }
    e.phi1 = TidyDouble(WrapTurnDouble(e.phi1));
    e.phi2 = TidyDouble(WrapTurnDouble(e.phi2));
    e.PHI = TidyDouble(e.PHI);
    return e;
}

} // namespace kelvara::crystallography
