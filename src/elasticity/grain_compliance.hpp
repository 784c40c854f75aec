// Grain compliance A (eps_grain = A : sigma_macro, sample frame, 1/GPa) of one grain
// that diffracts into a measurement direction, for every grain-interaction model, and
// its mean over the fibre of such grains.
//
// The grains whose plane normal h (crystal frame, CrystPolAngles) lies along the
// measurement direction q (sample frame, SamplePolAngles) differ by a rotation lambda
// about q. Their orientation matrix g (sample components -> crystal components) is the
// one of DiffractionMatrix; G = g^T takes crystal components to sample components, and
// the grain's stiffness in the sample frame is C' = RotateTensor4(Lr, G).
#pragma once

#include <string>

#include "core/declare.hpp"
#include "core/direction.hpp"
#include "core/function_ref.hpp"
#include "core/stress_factors.hpp"
#include "core/symmetry_class.hpp"
#include "elasticity/interaction_model.hpp"

namespace kelvara::elasticity {

// True for the codes that have a grain compliance for one orientation: 0, 1, 2, 3, 4,
// 6, 7, 8 and 9. Codes 5, 10, 11, 12 (Vook-Witt) and any other have none.
bool HasGrainCompliance(Integer code);

// "The grain-interaction model <name> is not available for a textured sample!"
std::string TexturedModelNotAvailableMessage(Integer code);

// What the grain compliance of one model needs besides the orientation, computed once
// per fibre: the measurement direction's half of the orientation matrix and the
// orientation-independent tensors of the record. Holds a reference to the record,
// which must outlive it and must not change while it is used.
struct GrainComplianceSetup {
    const OrientationsRec* rec = nullptr;
    Integer code = 0;
    GrainFormula formula = GrainFormula::None; // of the code, from the model table
    Integer invSym = core::inversion::General; // inversion method of the model formulas (InvSym)
    Tensor2 M1;                                // EulerMatrix(phi_s + pi/2, psi_s, 0): q onto Z
    Tensor2 P;                 // EulerMatrix(0, psi_c, pi/2 - phi_c): Z onto the plane normal
    Tensor4 voigtCompliance;   // (IsotropicAverage(Lr))^-1, codes 0 and 6
    Tensor4 crystalCompliance; // Lr^-1 by method Cryst.SYS, crystal frame, codes 2 and 6
    Tensor4 LW;                // L : W, codes 3, 4, 7, 8
};

// The set-up for the record's SamplePolAngles, CrystPolAngles, Lr, L, M, W, InvSym and
// Cryst.SYS. False (and nothing usable) for a code without a grain compliance.
bool PrepareGrainCompliance(const OrientationsRec& rec, Integer code, GrainComplianceSetup& setup);

// Orientation matrix g (sample -> crystal components) of the grain met at lambda
// (radians): EulerMatrix(lambda, psi_c, pi/2 - phi_c) . M1 = P Rz(lambda) M1, the
// matrix of DiffractionMatrix(psi_s, phi_s, psi_c, phi_c, lambda); only lambda's own
// cosine and sine are computed.
Tensor2 FibreOrientation(const GrainComplianceSetup& setup, Extended lambda);

// The tensor whose fibre mean the model takes, for the grain of orientation g. With
// C' the grain stiffness in the sample frame, dC = C' - L, X = dC + L : W and every
// inversion by the method InvSym:
//   0 Voigt          (IsotropicAverage(Lr))^-1, the same for every grain
//   1 MVoigt         C' itself: a stiffness, whose mean is inverted (see below)
//   2 Reuss          RotateTensor4(Lr^-1, G)
//   3 Kroener        M - X^-1 : dC : M                    (Kroener 1958)
//   4 inv. Kroener   (C' - C' : X^-1 : dC)^-1
//   6 Hill           (A of 0 + A of 2) / 2
//   7 Kroener var. A (L - (X^-1 : dC : M)^-1)^-1
//   8 Kroener var. B M - (C' - C' : X^-1 : dC - L)^-1
//   9 rotated aggregate compliance RotateTensor4(M, G)
// The code must be one that PrepareGrainCompliance accepted.
Tensor4 GrainComplianceIntegrand(const GrainComplianceSetup& setup, const Tensor2& g);

// The integrand as an affine function of a tensor T that varies along the fibre: a
// weighted sum of integrands is sum_j c_j A(g_j) = IntegrandFromTerms(sum_j c_j T(g_j),
// sum_j c_j). For Kroener (3) T = X^-1 : dC (SelfConsistentGrainTerm) and A = M - T : M,
// so a fibre integral contracts with M once instead of at every grain; for every other
// model T = A.
Tensor4 FibreTerm(const GrainComplianceSetup& setup, const Tensor2& g);
Tensor4 IntegrandFromTerms(const GrainComplianceSetup& setup, const Tensor4& termSum,
                           Extended weightSum);

// The fibre mean of the integrand turned into the grain compliance: the mean itself,
// except for the modified Voigt model (code 1), whose mean stiffness of the diffracting
// grains is inverted (method 11): the Voigt assumption of one common strain applied
// to the grains that diffract, not to the whole sample.
void FinishFibreMean(Tensor4& mean, Integer code);

// GrainCompliance: v := PackCijkl of the grain compliance of the grain met at lambda
// alone (for code 1 the inverse of C', the mean over a fibre of one grain). False for
// a code without a grain compliance; v is then not written.
bool GrainCompliance(const OrientationsRec& rec, FloatVec& v, Integer code, Extended lambda);

// Weight of a grain of orientation g (sample -> crystal components) in the fibre mean.
using FibreWeight = core::FunctionRef<Extended(const Tensor2& g)>;

// Simpson's rule with 2n intervals over lambda in [0, 2 pi] of w(g) times the
// integrand (nodes lambda_k = k h, h = pi / n; Press et al., Numerical Recipes 4.1):
// the unnormalised integral. False, integral untouched, for a code without a grain
// compliance or n < 1. No heap allocation.
bool SimpsonFibreIntegral(const GrainComplianceSetup& setup, int n, FibreWeight weight,
                          Tensor4& integral);

// Number of Simpson half-intervals n with which the unweighted fibre mean of a rotated
// fourth-rank tensor is exact: its components are trigonometric polynomials of degree
// 4 in lambda, which the trapezoid rules of 2n and n intervals both integrate exactly
// once n > 4, and so does Simpson's combination of them.
inline constexpr int ExactFibreIntervals = 5;

// The unweighted fibre mean of the grain compliance of the model (an untextured
// sample), with n Simpson half-intervals, finished by FinishFibreMean. False for a
// code without a grain compliance or n < 1.
bool FibreMeanGrainCompliance(const OrientationsRec& rec, Integer code, int n, Tensor4& mean);

// Stress factors of an untextured polycrystal, F_ij = s1 d_ij + 1/2 s2 n_i n_j, along
// the unit vector n of the sample direction; s2 is 1/2 s2. The worksheet's DEC layout
// gets its stress factors from here too (ToColumns).
core::StressFactorTensor UntexturedStressFactors(Extended s1, Extended s2,
                                                 const core::Direction& direction);

} // namespace kelvara::elasticity
