// Integrand of the polarization tensor P of an ellipsoidal inclusion in an
// anisotropic matrix (Mura 1987, Micromechanics of Defects in Solids):
//   P_ijkl = 1/(4 pi) int_sphere sym_(ij),(kl) [xi_j xi_l N_ik(xi)] dOmega,
// xi = (cos phi sin theta / a, sin phi sin theta / b, cos theta / c), N = K^-1 the
// inverse of the acoustic (Christoffel) matrix K_jl = sum_ik xi_i L_ijkl xi_k. The
// Eshelby tensor follows as S = P : L.
#pragma once

#include <array>
#include <memory>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// What the integrand needs of one direction (phi, theta): the scaled vector xi, the
// inverse acoustic matrix N (row-major) and the weight sin(theta)/(16 pi).
struct DirectionTerms {
    Extended phi, theta;
    Extended weight;
    std::array<Extended, 4> xi; // 1-based
    std::array<Extended, 9> N;
};

// The integrand set up once for one grain shape and one matrix stiffness; evaluating
// it allocates nothing. It holds the stiffness folded into the six products xi_i xi_k
// and the sine and cosine of the last azimuth (the inner integration over theta
// calls it many times with one phi). With memo on it also keeps the terms of the
// directions met last, in a table made once: the components of one tensor are
// integrated on the same nodes, so each node's 3x3 inversion is done once instead
// of once per component, with bit-identical results.
class PolarizationKernel {
public:
    PolarizationKernel(const EllipsoidAxisLength& axes, const Tensor4& L, bool memo = false);

    // The integrand of P_ijkl (indices 1..3) at azimuth phi and polar angle theta,
    // including the surface element sin(theta) and the normalisation 1/(4 pi).
    Extended operator()(int i, int j, int k, int l, Extended phi, Extended theta) const;

private:
    void ComputeTerms(Extended phi, Extended theta, DirectionTerms& t) const;
    const DirectionTerms& Terms(Extended phi, Extended theta) const;

    Extended invA_, invB_, invC_;
    // K(j,l) = sum_q fold_[(j-1)*3+(l-1)][q] * xixi_q over the products xi1^2, xi2^2,
    // xi3^2, xi1 xi2, xi1 xi3, xi2 xi3.
    std::array<std::array<Extended, 6>, 9> fold_{};
    mutable Extended lastPhi_;
    mutable Extended cosPhi_, sinPhi_;
    mutable DirectionTerms scratch_{};
    std::unique_ptr<DirectionTerms[]> memo_; // direct-mapped by a hash of (phi, theta)
    // Sine and cosine of the polar angles met last: the inner integrations of every
    // azimuth and every component evaluate the same few dozen nodes.
    struct PolarTrig {
        Extended theta, sin, cos;
    };
    mutable std::array<PolarTrig, 256> polar_;
};

// The same integrand for a single evaluation (sets the kernel up on every call).
Extended PolarizationIntegrand(const EllipsoidAxisLength& axes, const Tensor4& L, int i, int j,
                               int k, int l, Extended phi, Extended theta);

} // namespace kelvara::elasticity
