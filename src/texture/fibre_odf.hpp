// The ODF along one fibre, w(omega) = ODFValue at the orientation turned by omega
// about the measurement direction, integrated without a user-chosen step.
//
// The trilinear ODF along the fibre is continuous but kinks wherever the fibre
// crosses a plane of the 5-degree grid, so a fixed-step rule converges only as the
// square of its step. Here the turn is cut at those crossings (FibrePath::Breakpoints)
// and each piece (at most 5 degrees), on which w is smooth, takes a 4-point
// Gauss-Legendre rule, exact for polynomials of degree 7 in the turn.
//
// A smooth function F of the turn (the grain compliance of a model) then needs only
// its values at M equally spaced turns: NodeWeights gives weights c_j with
// sum_j c_j F(2 pi j / M) = integral of w F exactly for every trigonometric polynomial
// F of degree below M / 2 (the integral of w times the trigonometric interpolant of F;
// Trefethen, Approximation Theory and Approximation Practice, ch. 3 of the periodic
// case).
#pragma once

#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

// The precision of the loop over the nodes: Double (the default) computes the Euler
// angles of every node, its ODF value and the Fourier moments in double (the crossings
// stay in long double); Extended does all of it in long double and is the reference the double
// kernel is tested against (agreement to 1e-12 of the integral and of the weights).
enum class FibreKernel { Double, Extended };

class FibreODF {
public:
    // Angles in radians. Without an ODF in use w = 1.
    FibreODF(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
             Extended phi_c, FibreKernel kernel = FibreKernel::Double);

    // Integral of w over omega in [0, 2 pi]: 2 pi without an ODF.
    Extended Integral() const { return integral_; }

    // Weights of the M (even, at least 2) turns 2 pi j / M, j = 0 .. M - 1.
    void NodeWeights(int M, std::vector<Extended>& c) const;

private:
    void BuildExtended(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                       Extended psi_c, Extended phi_c);
    void BuildDouble(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                     Extended phi_c);
    // Fourier moments C_k, S_k of w for k = 0 .. K (at least), kept for later calls.
    void Moments(int K) const;

    bool uniform_ = true;
    FibreKernel kernel_;
    Extended integral_ = 0;
    // Gauss nodes of the pieces as their cosine and sine, Gauss weight times w.
    std::vector<Extended> cos_, sin_, weight_;
    mutable std::vector<Extended> C_, S_; // moments so far
};

// out[v] := w at the turn 2 pi v / intervals for v = 1 .. intervals - 1 (out must hold
// that many elements; element 0 is not written), by the double kernel; 1 without an
// ODF in use.
void FibreODFAtTurns(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                     Extended phi_c, int intervals, DataVector& out);

} // namespace kelvara::texture
