/*
 * Builds, per measurement direction, a set-up of the tensors that do not depend on the grain, then
 * evaluates the model's grain compliance for the grains along the diffracting fibre and sums or
 * averages it. FibreOrientation turns a turn angle lambda into an orientation,
 * GrainComplianceIntegrand turns that orientation into the tensor whose mean the model takes,
 * SimpsonFibreIntegral sums it with weights over a full turn, and FinishFibreMean turns the mean
 * into a compliance. The set-up holds a pointer to the record, so PrepareGrainCompliance has to
 * run after the record's angles and tensors are final.
 */
#include "elasticity/grain_compliance.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/model_compliance.hpp"

namespace kelvara::elasticity {

using core::Pi;
using core::TensorAddScaled;
using core::TensorContract;

bool HasGrainCompliance(Integer code) {
    const InteractionModel* m = FindModel(code);
    return m != nullptr && m->texturedDEC;
}

std::string TexturedModelNotAvailableMessage(Integer code) {
    return "The grain-interaction model " + ModelName(code) +
           " is not available for a textured sample!";
}

bool PrepareGrainCompliance(const OrientationsRec& rec, Integer code, GrainComplianceSetup& setup) {
    // Returns before anything is written, so the set-up keeps whatever it held for a code without
    // a grain compliance.
    if (!HasGrainCompliance(code)) return false;
    setup.rec = &rec;
    setup.code = code;
    setup.formula = FormulaOf(code);
    setup.invSym = rec.InvSym;
    // M1 and P depend only on the record's angles, so computing them once here leaves one 3x3 turn
    // and two products per grain in FibreOrientation.
    setup.M1 =
        crystallography::EulerMatrix(rec.SamplePolAngles.phi + Pi / 2, rec.SamplePolAngles.psi, 0);
    setup.P =
        crystallography::EulerMatrix(0, rec.CrystPolAngles.psi, Pi / 2 - rec.CrystPolAngles.phi);
    const GrainFormula f = setup.formula;
    // Only the tensors that the formula reads are filled; the others keep their defaults. Hill
    // needs both the Voigt compliance and the crystal compliance.
    if (f == GrainFormula::Voigt || f == GrainFormula::Hill)
        setup.voigtCompliance = VoigtCompliance(rec.Lr);
    if (f == GrainFormula::Reuss || f == GrainFormula::Hill) {
        setup.crystalCompliance = rec.Lr;
        // Inverted in place in the crystal frame; GrainComplianceIntegrand rotates it into the
        // sample frame for each grain.
        core::InvertOrPseudoInvert(setup.crystalCompliance, rec.Cryst.SYS);
    }
    if (f == GrainFormula::SelfConsistent) setup.LW = TensorContract(rec.L, rec.W);
    return true;
}

Tensor2 FibreOrientation(const GrainComplianceSetup& setup, Extended lambda) {
    // Bunge's Rz(lambda) of a passive turn.
    const Extended c = std::cos(lambda), s = std::sin(lambda);
    Tensor2 turn;
    // The sine sits above the diagonal for a passive turn. At lambda = 0 the turn is the identity
    // and g = P M1.
    turn(1, 1) = c;
    turn(1, 2) = s;
    turn(2, 1) = -s;
    turn(2, 2) = c;
    turn(3, 3) = 1;
    // The order P, turn, M1 matters because matrix products do not commute.
    return core::MatMul3(core::MatMul3(setup.P, turn), setup.M1);
}

Tensor4 GrainComplianceIntegrand(const GrainComplianceSetup& s, const Tensor2& g) {
    const OrientationsRec& rec = *s.rec;
    // G = g^-1 = g^T (g is a rotation): crystal components to sample components.
    const Tensor2 G = core::Transpose3(g);
    switch (s.formula) {
    case GrainFormula::Voigt:
        return s.voigtCompliance;
    case GrainFormula::Reuss:
        return core::RotateTensor4(s.crystalCompliance, G);
    case GrainFormula::Hill:
        return HillCompliance(s.voigtCompliance, core::RotateTensor4(s.crystalCompliance, G));
    case GrainFormula::RotatedAggregate:
        return core::RotateTensor4(rec.M, G);
    default:
        break;
    }
    // The modified Voigt and the self-consistent formulas both start from the grain stiffness C'
    // in the sample frame.
    const Tensor4 C = core::RotateTensor4(rec.Lr, G);
    if (s.formula == GrainFormula::ModifiedVoigt) return C;
    // The code chooses which Kroener-type formula SelfConsistentCompliance applies. L, M and L : W
    // come from the record and the set-up.
    return SelfConsistentCompliance(s.code, C, {rec.L, rec.M, s.LW}, s.invSym);
}

Tensor4 FibreTerm(const GrainComplianceSetup& s, const Tensor2& g) {
    // For every other model the summed term is the integrand itself, and IntegrandFromTerms passes
    // it through unchanged.
    if (s.code != model::Kroener) return GrainComplianceIntegrand(s, g);
    const OrientationsRec& rec = *s.rec;
    return SelfConsistentGrainTerm(core::RotateTensor4(rec.Lr, core::Transpose3(g)),
                                   {rec.L, rec.M, s.LW}, s.invSym);
}

Tensor4 IntegrandFromTerms(const GrainComplianceSetup& s, const Tensor4& termSum,
                           Extended weightSum) {
    if (s.code != model::Kroener) return termSum;
    const OrientationsRec& rec = *s.rec;
    Tensor4 a = rec.M;
    core::TensorScale(a, weightSum);
    // Uses sum_j c_j (M - T_j : M) = (sum_j c_j) M - (sum_j c_j T_j) : M. For example, weights 0.5
    // and 0.5 give M - (0.5 T_1 + 0.5 T_2) : M.
    return TensorAddScaled(a, TensorContract(termSum, rec.M), -1);
}

void FinishFibreMean(Tensor4& mean, Integer code) {
    // Only the modified Voigt mean is a stiffness, and it is inverted here. Every other mean is
    // already a compliance.
    if (FormulaOf(code) == GrainFormula::ModifiedVoigt)
        core::InvertOrPseudoInvert(mean, core::inversion::General);
}

bool GrainCompliance(const OrientationsRec& rec, FloatVec& v, Integer code, Extended lambda) {
    GrainComplianceSetup setup;
    if (!PrepareGrainCompliance(rec, code, setup)) return false;
    // A fibre of one grain, so for code 1 the result is C' inverted.
    Tensor4 a = GrainComplianceIntegrand(setup, FibreOrientation(setup, lambda));
    FinishFibreMean(a, code);
    v = core::PackCijkl(a);
    return true;
}

namespace {

// sum += w a, over the 81 components.
void AddWeighted(Tensor4& sum, const Tensor4& a, Extended w) {
    for (int p = 0; p < 81; ++p)
        sum.v[p] += w * a.v[p];
}

} // namespace

bool SimpsonFibreIntegral(const GrainComplianceSetup& setup, int n, FibreWeight weight,
                          Tensor4& integral) {
    // These checks return before `integral` is written.
    if (setup.rec == nullptr || !HasGrainCompliance(setup.code) || n < 1) return false;
    // Example: n = 5 gives 10 intervals with h = pi/5. Odd nodes k = 1, 3, 5, 7, 9 get weight 4,
    // even nodes k = 2, 4, 6, 8 get weight 2, the two ends get weight 1, and the total is
    // multiplied by h/3.
    const int intervals = 2 * n;
    const Extended h = 2 * Pi / intervals;
    Tensor4 oddSum, evenSum;
    for (int k = 1; k < intervals; ++k) {
        const Tensor2 g = FibreOrientation(setup, k * h);
        AddWeighted(k % 2 == 1 ? oddSum : evenSum, GrainComplianceIntegrand(setup, g), weight(g));
    }
    Tensor4 sum;
    // Both ends are evaluated, at lambda 0 and 2 pi, each with weight 1.
    for (const Extended lambda : {Extended{0}, 2 * Pi}) {
        const Tensor2 g = FibreOrientation(setup, lambda);
        AddWeighted(sum, GrainComplianceIntegrand(setup, g), weight(g));
    }
    AddWeighted(sum, oddSum, 4);
    AddWeighted(sum, evenSum, 2);
    core::TensorScale(sum, h / 3);
    integral = sum;
    return true;
}

bool FibreMeanGrainCompliance(const OrientationsRec& rec, Integer code, int n, Tensor4& mean) {
    GrainComplianceSetup setup;
    if (!PrepareGrainCompliance(rec, code, setup)) return false;
    Tensor4 integral;
    if (!SimpsonFibreIntegral(
            setup, n, [](const Tensor2&) -> Extended { return 1; }, integral))
        return false;
    // Dividing the unweighted integral by the fibre length 2 pi gives the mean.
    core::TensorScale(integral, 1 / (2 * Pi));
    FinishFibreMean(integral, code);
    mean = integral;
    return true;
}

core::StressFactorTensor UntexturedStressFactors(Extended s1, Extended s2,
                                                 const core::Direction& direction) {
    const Tensor1 n = direction.UnitVector();
    core::StressFactorTensor f;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            f(i, j) = (i == j ? s1 : 0) + s2 * n(i) * n(j);
    return f;
}

} // namespace kelvara::elasticity
