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

// The Mandel form of t turned by g, in double.
Mandel6D TurnedToDouble(const Tensor4& t, const Tensor2& g) {
    return core::MandelCast<double>(core::MandelRotate(core::ToMandel(t), core::MandelRotation(g)));
}

} // namespace

bool FibreFrameKroenerTerm::Serves(const GrainComplianceSetup& setup) {
    return setup.code == model::Kroener && setup.invSym >= core::symmetry::Tetragonal1 &&
           setup.invSym <= core::inversion::General;
}

FibreFrameKroenerTerm::FibreFrameKroenerTerm(const GrainComplianceSetup& setup) {
    const OrientationsRec& rec = *setup.rec;
    crystal_ = TurnedToDouble(rec.Lr, core::Transpose3(setup.P));
    L_ = TurnedToDouble(rec.L, setup.M1);
    lwMinusL_ = TurnedToDouble(core::TensorAddScaled(setup.LW, rec.L, -1), setup.M1);
    back_ = core::MandelRotation(core::Transpose3(setup.M1));
}

bool FibreFrameKroenerTerm::At(Extended lambda, Mandel6D& term) const {
    const double c = std::cos(double(lambda)), s = std::sin(double(lambda));
    // Rz(lambda)^T, the turn of the crystal about the measurement direction.
    const core::Rotation3<double> turn{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    const Mandel6D C = core::MandelRotate(crystal_, core::MandelRotation(turn));
    Mandel6D x = core::MandelAddScaled(C, lwMinusL_, 1.0);
    const double norm = FrobeniusNorm(x);
    if (!core::MandelInvert(x) || !(norm * FrobeniusNorm(x) <= kMaxCondition)) return false;
    term = core::MandelProduct(x, core::MandelAddScaled(C, L_, -1.0));
    return true;
}

Tensor4 FibreFrameKroenerTerm::SampleFrameSum(const std::vector<Extended>& c,
                                              const std::vector<Mandel6D>& terms) const {
    Mandel6 sum;
    for (std::size_t j = 0; j < c.size(); ++j)
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 6; ++k)
                sum.m[r][k] += c[j] * terms[j].m[r][k];
    return core::FromMandel(core::MandelRotate(sum, back_));
}

} // namespace kelvara::elasticity
