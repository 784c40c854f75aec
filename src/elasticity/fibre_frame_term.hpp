// The Kroener grain term X^-1 : dC (FibreTerm) of the grains along one diffracting
// fibre, computed in double in the 6x6 (Mandel) form and in the frame of the
// measurement direction.
//
// The grain met at the turn lambda has the sample-frame stiffness
//   C'(lambda) = Rot(Rot(Rot(Lr, P^T), Rz(lambda)^T), M1^T)
// (g = P Rz(lambda) M1, GrainComplianceSetup). A rotation of all four indices commutes
// with the double contraction and with the inverse, so the term of C', L and L : W
// turned by M1 is the term turned by M1. In that frame the crystal is Lr turned once by
// P^T and then about Z by lambda alone: a grain costs one turn, one 6x6 inverse and one
// 6x6 product, and the weighted sum of the terms is turned back once.
#pragma once

#include <vector>

#include "core/declare.hpp"
#include "core/mandel_form.hpp"
#include "elasticity/grain_compliance.hpp"

namespace kelvara::elasticity {

class FibreFrameKroenerTerm {
public:
    // True for the set-ups this kernel serves: the Kroener model whose inversions are
    // the general inverse (methods 3..11). The closed formulas of the other methods read
    // only some components of X and give another tensor; those keep FibreTerm.
    static bool Serves(const GrainComplianceSetup& setup);

    // The set-up must be one that Serves.
    explicit FibreFrameKroenerTerm(const GrainComplianceSetup& setup);

    // The term of the grain met at the turn lambda (radians), in the fibre frame. False
    // where X is singular (a zero pivot: the general inversion takes the singular-value
    // inverse there) or so ill-conditioned that double would lose more than about 1e-13
    // of the term: FibreTerm is then the one to use.
    bool At(Extended lambda, core::Mandel6D& term) const;

    // sum_j c[j] terms[j] turned back into the sample frame, summed in long double.
    Tensor4 SampleFrameSum(const std::vector<Extended>& c,
                           const std::vector<core::Mandel6D>& terms) const;

private:
    core::Mandel6D crystal_;  // Lr turned by P^T
    core::Mandel6D L_;        // L turned by M1
    core::Mandel6D lwMinusL_; // L : W - L turned by M1
    core::Mandel6 back_;      // the rotation M1^T
};

} // namespace kelvara::elasticity
