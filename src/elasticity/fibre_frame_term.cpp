#include "elasticity/fibre_frame_term.hpp"

#include <cmath>

#include "core/symmetry_class.hpp"
#include "core/tensor_ops.hpp"
#include "elasticity/interaction_model.hpp"

namespace kelvara::elasticity {

namespace {

using core::Mandel6;
using core::Mandel6D;

// Above this condition number of X (product of the Frobenius norms of X and X^-1) the
// term in double could lose more than about 1e-13 of its size to rounding; such grains
// (a grain far stiffer or softer than an aggregate given by hand, flat grains) keep the
// long-double tensors. The self-consistent aggregates of real crystals stay near 10-20.
constexpr double kMaxCondition = 1e3;

double FrobeniusNorm(const Mandel6D& a) {
    double sum = 0;
    for (const auto& row : a.m)
        for (double x : row)
            sum += x * x;
    return std::sqrt(sum);
}

// a := a^-1; false where a is singular or conditioned worse than kMaxCondition.
bool InvertConditioned(Mandel6D& a) {
    const double norm = FrobeniusNorm(a);
    return core::MandelInvert(a) && norm * FrobeniusNorm(a) <= kMaxCondition;
}

// The Mandel form of t turned by g, in double.
Mandel6D TurnedToDouble(const Tensor4& t, const Tensor2& g) {
    return core::MandelCast<double>(core::MandelRotate(core::ToMandel(t), core::MandelRotation(g)));
}

// The tensor that turns with the grain: the crystal's stiffness or compliance, or the
// aggregate compliance for the rotated-aggregate model.
const Tensor4& TurningTensor(const GrainComplianceSetup& setup) {
    switch (setup.formula) {
    case GrainFormula::Reuss:
    case GrainFormula::Hill:
        return setup.crystalCompliance;
    case GrainFormula::RotatedAggregate:
        return setup.rec->M;
    default:
        return setup.rec->Lr;
    }
}

} // namespace

bool FibreFrameGrainTerm::Serves(const GrainComplianceSetup& setup) {
    switch (setup.formula) {
    case GrainFormula::ModifiedVoigt:
    case GrainFormula::Reuss:
    case GrainFormula::Hill:
    case GrainFormula::RotatedAggregate:
        return true;
    case GrainFormula::SelfConsistent:
        return (setup.code == model::Kroener || setup.code == model::InverseKroener) &&
               setup.invSym >= core::symmetry::Tetragonal1 &&
               setup.invSym <= core::inversion::General;
    default:
        return false;
    }
}

FibreFrameGrainTerm::FibreFrameGrainTerm(const GrainComplianceSetup& setup)
    : formula_(setup.formula), inverseKroener_(setup.code == model::InverseKroener) {
    const OrientationsRec& rec = *setup.rec;
    turning_ = TurnedToDouble(TurningTensor(setup), core::Transpose3(setup.P));
    if (formula_ == GrainFormula::Hill) voigt_ = TurnedToDouble(setup.voigtCompliance, setup.M1);
    if (formula_ == GrainFormula::SelfConsistent) {
        L_ = TurnedToDouble(rec.L, setup.M1);
        lwMinusL_ = TurnedToDouble(core::TensorAddScaled(setup.LW, rec.L, -1), setup.M1);
    }
    back_ = core::MandelRotation(core::Transpose3(setup.M1));
}

bool FibreFrameGrainTerm::At(Extended lambda, Mandel6D& term) const {
    const double c = std::cos(double(lambda)), s = std::sin(double(lambda));
    // Rz(lambda)^T, the turn of the grain about the measurement direction.
    const core::Rotation3<double> turn{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    const Mandel6D C = core::MandelRotate(turning_, core::MandelRotation(turn));
    switch (formula_) {
    case GrainFormula::Hill:
        term = core::MandelAddScaled(voigt_, C, 1.0);
        for (auto& row : term.m)
            for (double& x : row)
                x *= 0.5;
        return true;
    case GrainFormula::SelfConsistent:
        break;
    default:
        term = C;
        return true;
    }
    Mandel6D x = core::MandelAddScaled(C, lwMinusL_, 1.0);
    if (!InvertConditioned(x)) return false;
    term = core::MandelProduct(x, core::MandelAddScaled(C, L_, -1.0));
    if (!inverseKroener_) return true;
    // (C - C : X^-1 : dC)^-1
    term = core::MandelAddScaled(C, core::MandelProduct(C, term), -1.0);
    return InvertConditioned(term);
}

Tensor4 FibreFrameGrainTerm::SampleFrameSum(const std::vector<Extended>& c,
                                            const std::vector<Mandel6D>& terms) const {
    Mandel6 sum;
    for (std::size_t j = 0; j < c.size(); ++j)
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 6; ++k)
                sum.m[r][k] += c[j] * terms[j].m[r][k];
    return core::FromMandel(core::MandelRotate(sum, back_));
}

} // namespace kelvara::elasticity
