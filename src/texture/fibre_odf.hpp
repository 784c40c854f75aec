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
#include "core/direction.hpp"

namespace kelvara::texture {

// The precision of the loop over the nodes: Double (the default) computes the crossings
// (in long double only where a pair of them comes close together, see FibrePath), the
// turns, Euler angles and ODF value of every node and the Fourier moments in double;
// Extended does all of it in long double and is the reference the double kernel is
// tested against (agreement to 1e-12 of the integral and of the weights).
enum class FibreKernel { Double, Extended };

class FibreODF {
public:
    // The fibre of the grains whose plane normal `crystal` (crystal frame) lies along
    // the measurement direction `sample` (sample frame). Without an ODF in use w = 1.
    FibreODF(const OrientationsRec& record, const core::Direction& sample,
             const core::Direction& crystal, FibreKernel kernel = FibreKernel::Double);

    // Integral of w over omega in [0, 2 pi]: 2 pi without an ODF.
    Extended Integral() const { return integral_; }

    // Weights of the M (even, at least 2) turns 2 pi j / M, j = 0 .. M - 1.
    void NodeWeights(int M, std::vector<Extended>& c) const;

private:
    void BuildExtended(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                       Extended psi_c, Extended phi_c);
    void BuildDouble(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                     Extended phi_c);
    // The Gauss nodes in the precision Real of the kernel and the Fourier moments
    // C_k = sum_n q_n cos k w_n, S_k = sum_n q_n sin k w_n found so far: a larger M
    // extends them from the highest order reached instead of starting again.
    template <class Real> struct Nodes {
        std::vector<Real> cos, sin, weight; // cos w_n, sin w_n, Gauss weight times w (q_n)
        std::vector<Real> C, S;             // orders 0 .. K
        std::vector<Real> cosK, sinK;       // cos K w_n, sin K w_n of that K
        void Add(Real cw, Real sw, Real q);
        void ExtendMoments(int K);
        void Weights(int M, std::vector<Extended>& out);
    };

    bool uniform_ = true;
    FibreKernel kernel_;
    Extended integral_ = 0;
    // Those of the kernel in use; the moments grow with the M asked for.
    mutable Nodes<double> double_;
    mutable Nodes<Extended> extended_;
};

// out[v] := w at the turn 2 pi v / intervals for v = 1 .. intervals - 1 (out must hold
// that many elements; element 0 is not written), by the double kernel; 1 without an
// ODF in use.
void FibreODFAtTurns(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                     Extended phi_c, int intervals, DataVector& out);

} // namespace kelvara::texture
