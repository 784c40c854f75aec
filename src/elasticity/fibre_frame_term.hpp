// The fibre term (FibreTerm) of the grain-interaction models without poles for the
// grains along one diffracting fibre, computed in double in the 6x6 (Mandel) form and
// in the frame of the measurement direction: the rotated tensors (modified Voigt,
// Reuss, Hill, rotated aggregate), Kroener's X^-1 : dC and the inverse Kroener
// (C' - C' : X^-1 : dC)^-1.
//
// The grain met at the turn lambda has the sample-frame stiffness
//   C'(lambda) = Rot(Rot(Rot(Lr, P^T), Rz(lambda)^T), M1^T)
// (g = P Rz(lambda) M1, GrainComplianceSetup). A rotation of all four indices commutes
// with the double contraction and with the inverse, so the term of C', L and L : W
// turned by M1 is the term turned by M1. In that frame the crystal is Lr turned once by
// P^T and then about Z by lambda alone: a grain costs one turn and a few 6x6 inverses and
// products, and the weighted sum of the terms is turned back once. The Kroener variants
// A and B keep the long-double tensors: their integrands have poles on the fibre, which
// the doubling of the nodes must find the same way every time.
#pragma once

#include <vector>

#include "core/declare.hpp"
#include "core/mandel_form.hpp"
#include "elasticity/grain_compliance.hpp"

namespace kelvara::elasticity {

class FibreFrameGrainTerm {
public:
    // True for the set-ups this kernel serves: the rotated tensors, and the Kroener and
    // inverse Kroener models whose inversions are the general inverse (methods 3..11).
    // The closed formulas of the other methods read only some components of the tensor
    // they invert and give another result; those keep FibreTerm.
    static bool Serves(const GrainComplianceSetup& setup);

    // The set-up must be one that Serves.
    explicit FibreFrameGrainTerm(const GrainComplianceSetup& setup);

    // The term of the grain met at the turn lambda (radians), in the fibre frame. False
    // where a tensor to invert is singular (a zero pivot: the general inversion takes the
    // singular-value inverse there) or so ill-conditioned that double would lose more
    // than about 1e-13 of the term: FibreTerm is then the one to use.
    bool At(Extended lambda, core::Mandel6D& term) const;

    // sum_j c[j] terms[j] turned back into the sample frame, summed in long double.
    Tensor4 SampleFrameSum(const std::vector<Extended>& c,
                           const std::vector<core::Mandel6D>& terms) const;

private:
    GrainFormula formula_;
    bool inverseKroener_;
    core::Mandel6D turning_;  // the tensor that turns with the grain, turned by P^T
    core::Mandel6D voigt_;    // Hill: the Voigt compliance turned by M1
    core::Mandel6D L_;        // self-consistent: L turned by M1
    core::Mandel6D lwMinusL_; // self-consistent: L : W - L turned by M1
    core::Mandel6 back_;      // the rotation M1^T
};

} // namespace kelvara::elasticity
