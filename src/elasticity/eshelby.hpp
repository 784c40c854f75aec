// Eshelby tensor S of an ellipsoidal grain in the aggregate ("matrix") of stiffness
// L, with its inverse W, the polarization tensor P (S = P : L) and Q = L : (I - S).
// A sphere in an isotropic aggregate has a closed form (Eshelby 1957); every other
// case integrates P over the unit sphere (Mura 1987).
#pragma once

#include <optional>
#include <string>

#include "core/declare.hpp"

namespace kelvara::elasticity {

// Relative tolerance and step limit of both levels of the sphere integration.
inline constexpr Extended EshelbyTolerance = 1.0e-5L;
inline constexpr int EshelbyMaxSteps = 50;
// Absolute error floor of each component of P, relative to the largest component of
// the polarization tensor of a sphere in the isotropic part of L.
inline constexpr Extended EshelbyAbsoluteTolerance = 1.0e-10L;

// The absolute error floor of each integrated component of P in the matrix L:
// EshelbyAbsoluteTolerance times the largest component of the polarization tensor of
// a sphere in the isotropic part of L (closed form). That is the scale of P whatever
// the shape, since the integrand is homogeneous of degree 0 in the scaled direction.
Extended EshelbyAbsoluteFloor(const Tensor4& L);

// False exactly when a = b and c = a (exact comparison): (1, 1, 1) and (2, 2, 2) are
// spheres, (1, 1, 1.0000001) is not.
bool IsNonSpherical(const EllipsoidAxisLength& axes);

// A message when the axes do not describe an ellipsoid (an axis that is zero,
// negative or not finite: the integrand would divide by it), empty otherwise.
std::optional<std::string> GrainShapeMessage(const EllipsoidAxisLength& axes);

// The Eshelby tensor of a sphere in the isotropic part of L: with e the mean of
// L1111, L2222, L3333 and l that of L1122, L2233, L1133, K = (2l + e)/3,
// G = (e - l)/2, alpha = K/(K + 4G/3), beta = (3 - alpha)/5:
// S_ijkl = beta/2 (d_ik d_jl + d_il d_jk) + (alpha - beta)/3 d_ij d_kl.
Tensor4 SphereEshelby(const Tensor4& L);

// The Eshelby tensor of a sphere in an isotropic matrix of Poisson's ratio nu
// (Eshelby 1957; Mura 1987, eq. 11.21): S1111 = (7 - 5 nu)/(15 (1 - nu)),
// S1122 = (5 nu - 1)/(15 (1 - nu)), S1212 = (4 - 5 nu)/(15 (1 - nu)).
Tensor4 SphereEshelbyOfPoisson(Extended nu);

// The Eshelby tensor S (and P) of the shape `axes` in L for one calculation class:
// class 0 is the closed form of a sphere, with P := S : L^-1 so that S = P : L holds
// as in every other class; classes 2, 7, 9, 10 (and any other) integrate the
// independent components of P with SphereIntegral (tolerance EshelbyTolerance,
// maxSteps steps per level), complete the components the class relates to them,
// symmetrise P in the class and set S := P : L. Only the adaptive Gauss-Legendre
// scheme exists, whatever `mode` says. The integrated S and P of the last few
// (L, axes, class, maxSteps) are kept and given back when the same inputs return
// (the tensors are a pure function of them).
void CalcEshelbyTensor(Tensor4& S, const Tensor4& L, Tensor4& P, int cls, int mode, int maxSteps,
                       const EllipsoidAxisLength& axes);

// The Eshelby tensors of one grain shape in one aggregate: S, its inverse W, the
// polarization tensor P (S = P : L) and Q = L : (I - S).
struct EshelbyTensors {
    Tensor4 S, W, P, Q;
};

// The Eshelby tensors of the ellipsoid `axes` (axes along sample x, y, z) in the
// aggregate L of sample class `sampleClass`. The calculation class is 7 for a
// non-spherical grain, otherwise the sample class; W is inverted with the method of
// the class, except class 2, whose closed formula assumes a major symmetry that S
// lacks (method 10 instead). A pure function of its inputs: the integrated S and P
// come from the cache of CalcEshelbyTensor.
EshelbyTensors EshelbyFor(const Tensor4& L, Integer sampleClass, const EllipsoidAxisLength& axes);

// The record's S, W, P and Q := those of `tensors`.
void SetEshelbyTensors(OrientationsRec& rec, const EshelbyTensors& tensors);

// S, W, P, Q := EshelbyFor(L, SYMMETRY, AxisLength), M := L^-1 (method SYMMETRY) and
// Mr := Lr^-1 (method Cryst.SYS) in the record.
void UpdateEshelby(OrientationsRec& rec);

} // namespace kelvara::elasticity
