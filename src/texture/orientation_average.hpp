// Averages over the whole orientation space weighted by the ODF: the volume of the ODF
// and the ODF-weighted mean of the rotated single-crystal stiffness or compliance, or
// of the residual integrands of the self-consistent (Kroener) models.
//
// Orientation space phi1 in [0, 2 pi], PHI in [0, pi], phi2 in [0, 2 pi] with the volume
// element sin PHI; every angle is integrated by the composite Simpson rule of 2 n
// sub-intervals whose nodes are reached by adding the step to the lower end repeatedly.
// The ODF is ODFValue (1 without an ODF in use); the grain rotation is
// G = InverseEulerMatrix(phi1, PHI, phi2), crystal to sample components.
#pragma once

#include "core/declare.hpp"
#include "core/parallel_loop.hpp"

namespace kelvara::texture {

// What OrientationAverage averages.
enum class AverageMode : int {
    Stiffness = 0,          // C' = RotateTensor4(Lr, G) (mode 1 is the same)
    Compliance = 2,         // RotateTensor4(Mr, G)
    ComplianceResidual = 3, // X^-1 : dC : M with dC = C' - L, X = dC + L : W
    StiffnessResidual = 4,  // dC - C' : X^-1 : dC
};

// The integral of ODFValue sin PHI over orientation space with n intervals per angle,
// nested phi1 outermost, PHI, phi2 innermost; 0 when n < 1. Without an ODF it is
// 8 pi^2 up to the error of Simpson's rule for sin PHI.
Extended ODFVolume(const OrientationsRec& record, int n);

// R := the ODF-weighted mean (integral / ODFVolume) of the tensor of `mode` with
// n = record.IIntervls; L, M and W are the record's at the call. Only the components
// of IndependentComponents(record.SYMMETRY) are integrated; the components that the
// class relates to a listed one take its value (class 0: C22 = C33 = C11, C13 = C23 =
// C12; class 2: C22 = C11, C23 = C13, C44 = C55), then SymmetrizeTensor with the class
// supplies the rest and clears the zero components, so no earlier content of R
// survives. False and R unchanged when n < 1, the ODF volume is not above 0 or
// `progress` stopped it. The nodes are integrated on several threads (phi1 slices summed
// in their order, so the result does not depend on the number of threads); the tensors
// are rotated in the 6x6 Mandel form.
bool OrientationAverage(const OrientationsRec& record, Tensor4& R, AverageMode mode,
                        const core::ProgressReport& progress = {});

} // namespace kelvara::texture
