// Integrand of the polarization tensor P of an ellipsoidal inclusion in an
// anisotropic matrix (Mura 1987, eq. 11.41 in the form of Kneer 1965):
//   P_ijkl = 1/(4 pi) int_sphere sym_(ij),(kl) [xi_j xi_l N_ik(xi)] dOmega,
// xi = (cos phi sin theta / a, sin phi sin theta / b, cos theta / c), N = K^-1 the
// inverse of the acoustic (Christoffel) matrix K_jl = sum_ik xi_i L_ijkl xi_k. The
// Eshelby tensor follows as S = P : L.
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// The integrand set up once for one grain shape and one matrix stiffness; evaluating
// it allocates nothing. Holds the stiffness folded into the six products xi_i xi_k,
// and the sine and cosine of the last azimuth (the inner integration over theta
// calls it many times with one phi).
class PolarizationKernel {
public:
    PolarizationKernel(const EllipsoidAxisLength& axes, const Tensor4& L);

    // The integrand of P_ijkl (indices 1..3) at azimuth phi and polar angle theta,
    // including the surface element sin(theta) and the normalisation 1/(4 pi).
    Extended operator()(int i, int j, int k, int l, Extended phi, Extended theta) const;

private:
    Extended invA_, invB_, invC_;
    // K(j,l) = sum_q fold_[(j-1)*3+(l-1)][q] * xixi_q over the products xi1^2, xi2^2,
    // xi3^2, xi1 xi2, xi1 xi3, xi2 xi3.
    std::array<std::array<Extended, 6>, 9> fold_{};
    mutable Extended lastPhi_;
    mutable Extended cosPhi_, sinPhi_;
};

// The same integrand for a single evaluation (sets the kernel up on every call).
Extended PolarizationIntegrand(const EllipsoidAxisLength& axes, const Tensor4& L, int i, int j,
                               int k, int l, Extended phi, Extended theta);

} // namespace kelvara::elasticity
