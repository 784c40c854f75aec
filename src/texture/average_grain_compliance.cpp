#include "texture/average_grain_compliance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/fibre_frame_term.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "elasticity/model_compliance.hpp"
#include "texture/fibre_integral.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

void FillNaN(FloatVec& v) {
    v[0] = 0;
    for (int n = 1; n <= 21; ++n)
        v[n] = NaN;
}

ComplianceResult Failure(ComplianceStatus status, std::string message) {
    return {status, std::move(message)};
}

Extended MaxAbs(const Tensor4& t) {
    Extended m = 0;
    for (Extended x : t.v)
        m = std::max(m, std::fabs(x));
    return m;
}

Extended MaxAbsDifference(const Tensor4& a, const Tensor4& b) {
    Extended m = 0;
    for (std::size_t p = 0; p < a.v.size(); ++p)
        m = std::max(m, std::fabs(a.v[p] - b.v[p]));
    return m;
}

// Components of the integral below this fraction of its largest one count as
// converged; far below the 6 decimals shown and the 1e-4 that a real ODF's
// interpolation leaves.
constexpr Extended kFibreTolerance = 1e-9L;
constexpr int kMaxFibreNodes = 512;

Extended SumOf(const std::vector<Extended>& c) {
    Extended sum = 0;
    for (Extended x : c)
        sum += x;
    return sum;
}

// The fibre terms T(g_j) (elasticity::FibreTerm) of the nodes as tensors in long double,
// for every model.
class TensorTerms {
public:
    using Term = Tensor4;
    explicit TensorTerms(const elasticity::GrainComplianceSetup& setup) : setup_(setup) {}

    bool At(int j, int M, Tensor4& term) const {
        term = elasticity::FibreTerm(setup_,
                                     elasticity::FibreOrientation(setup_, 2 * core::Pi * j / M));
        return true;
    }
    // sum_j c_j A(g_j) from the terms.
    Tensor4 Sum(const std::vector<Extended>& c, const std::vector<Tensor4>& terms) const {
        Tensor4 sum;
        for (std::size_t j = 0; j < c.size(); ++j)
            for (std::size_t p = 0; p < sum.v.size(); ++p)
                sum.v[p] += c[j] * terms[j].v[p];
        return elasticity::IntegrandFromTerms(setup_, sum, SumOf(c));
    }

private:
    const elasticity::GrainComplianceSetup& setup_;
};

// The terms of the self-consistent models without poles in the fibre frame, in double
// (elasticity::FibreFrameGrainTerm).
class FibreFrameTerms {
public:
    using Term = core::Mandel6D;
    explicit FibreFrameTerms(const elasticity::GrainComplianceSetup& setup)
        : setup_(setup), kernel_(setup) {}

    bool At(int j, int M, core::Mandel6D& term) const {
        return kernel_.At(2 * core::Pi * j / M, term);
    }
    Tensor4 Sum(const std::vector<Extended>& c, const std::vector<core::Mandel6D>& terms) const {
        return elasticity::IntegrandFromTerms(setup_, kernel_.SampleFrameSum(c, terms), SumOf(c));
    }

private:
    const elasticity::GrainComplianceSetup& setup_;
    elasticity::FibreFrameGrainTerm kernel_;
};

// True for the models whose integrand is a rotated constant tensor (the crystal's
// compliance or stiffness, the aggregate's compliance): each component is a product
// of four entries of g(lambda) = P Rz(lambda) M1, a trigonometric polynomial of degree
// 4 in lambda, which M >= 10 equally spaced turns integrate exactly against any w.
bool IsRotatedConstant(Integer code) {
    namespace m = elasticity::model;
    return code == m::ModifiedVoigt || code == m::Reuss || code == m::Hill ||
           code == m::RotatedAggregate;
}

// The buffers of WeightedFibreIntegral, kept per thread and per kind of term: a
// worksheet integrates a fibre for every row, and fresh buffers of up to kMaxFibreNodes
// tensors (660 KB) at every doubling are memory the system maps afresh page by page
// each time.
template <class Term> struct FibreBuffers {
    std::vector<Term> values, finer, half;
    std::vector<Extended> c;
};

template <class Term> FibreBuffers<Term>& Buffers() {
    thread_local FibreBuffers<Term> buffers;
    return buffers;
}

enum class FibreSum {
    Finite,
    NoLimit,     // the integrand has a pole on the fibre
    TermsFailed, // the terms could not be formed (FibreFrameTerms at a singular X)
};

// Integral over the fibre of w times the model's integrand, from the integrand at M
// equally spaced turns (M at least 2 * intervals). For a rotated constant tensor M
// (at least 10) is exact. Otherwise the result of M turns is accepted when the one of
// its every other turn (M/2) agrees with it to kFibreTolerance of the largest
// component, else M is doubled: the integrand is smooth and periodic, so the error
// falls geometrically with M and that of M turns lies far below the difference.
// NoLimit when even kMaxFibreNodes turns leave the two levels apart: the integrand has
// a pole on the fibre (a grain whose model tensor is singular) and no finite mean.
template <class Terms>
FibreSum WeightedFibreIntegral(const Terms& terms, Integer code, const FibreODF& fibre, int M,
                               Tensor4& integral) {
    const bool exact = IsRotatedConstant(code);
    // The half level needs an even count of its own.
    M = exact ? std::max(M, 10) : (std::max(M, 4) + 3) / 4 * 4;
    FibreBuffers<typename Terms::Term>& b = Buffers<typename Terms::Term>();
    auto& values = b.values;
    std::vector<Extended>& c = b.c;
    values.resize(static_cast<std::size_t>(M));
    for (int j = 0; j < M; ++j)
        if (!terms.At(j, M, values[j])) return FibreSum::TermsFailed;
    fibre.NodeWeights(M, c);
    Tensor4 current = terms.Sum(c, values);
    integral = current;
    if (exact) return FibreSum::Finite;
    b.half.resize(static_cast<std::size_t>(M / 2));
    for (int j = 0; j < M / 2; ++j)
        b.half[j] = values[2 * j];
    fibre.NodeWeights(M / 2, c);
    Tensor4 previous = terms.Sum(c, b.half);
    const auto converged = [&] {
        return MaxAbsDifference(current, previous) <= kFibreTolerance * MaxAbs(current);
    };
    while (!converged()) {
        if (2 * M > kMaxFibreNodes) return FibreSum::NoLimit;
        b.finer.resize(static_cast<std::size_t>(2 * M));
        for (int j = 0; j < M; ++j) {
            b.finer[2 * j] = values[j];
            if (!terms.At(2 * j + 1, 2 * M, b.finer[2 * j + 1])) return FibreSum::TermsFailed;
        }
        M *= 2;
        values.swap(b.finer);
        fibre.NodeWeights(M, c);
        previous = current;
        current = terms.Sum(c, values);
    }
    integral = current;
    return FibreSum::Finite;
}

// The fibre integral of the model, by the double kernel where it serves and succeeds.
// False where the integrand has no finite mean.
bool FibreIntegralOfModel(const elasticity::GrainComplianceSetup& setup, const FibreODF& fibre,
                          int M, Tensor4& integral) {
    if (elasticity::FibreFrameGrainTerm::Serves(setup)) {
        const FibreSum sum =
            WeightedFibreIntegral(FibreFrameTerms(setup), setup.code, fibre, M, integral);
        if (sum != FibreSum::TermsFailed) return sum == FibreSum::Finite;
    }
    return WeightedFibreIntegral(TensorTerms(setup), setup.code, fibre, M, integral) ==
           FibreSum::Finite;
}

} // namespace

std::string NoFiniteMeanMessage(Integer code) {
    return "The grain-interaction model " + elasticity::ModelName(code) +
           " has no finite mean where its grain compliance is singular for grains that "
           "diffract; those rows show n/a.";
}

ComplianceResult AverageGrainCompliance(OrientationsRec& rec, Tensor4& mean, Integer code,
                                        const FibreODF* fibre) {
    namespace el = elasticity;
    if (el::FormulaOf(code) == el::GrainFormula::Voigt) {
        // One common strain in every grain: the compliance of the Voigt average, the same
        // for every orientation and every direction.
        mean = el::VoigtCompliance(rec.Lr);
        return {};
    }
    if (!el::HasGrainCompliance(code)) {
        core::TensorFill(mean, NaN);
        return Failure(ComplianceStatus::ModelNotAvailable,
                       el::TexturedModelNotAvailableMessage(code));
    }
    if (rec.AlwaysUpdateEshelby) el::UpdateEshelby(rec);
    const int n = rec.IIntervls;
    if (n < 1) {
        core::TensorFill(mean, NaN);
        return Failure(ComplianceStatus::NoIntervals, NoIntervalsMessage);
    }
    const Extended psi_s = rec.SamplePolAngles.psi, phi_s = rec.SamplePolAngles.phi;
    const Extended psi_c = rec.CrystPolAngles.psi, phi_c = rec.CrystPolAngles.phi;

    el::GrainComplianceSetup setup;
    el::PrepareGrainCompliance(rec, code, setup);
    std::optional<FibreODF> own;
    if (fibre == nullptr)
        fibre = &own.emplace(rec, core::DirectionOf(rec.SamplePolAngles),
                             core::DirectionOf(rec.CrystPolAngles));
    Tensor4 integral;
    const bool finite = FibreIntegralOfModel(setup, *fibre, 2 * n, integral);
    const Extended I = fibre->Integral();
    if (rec.UseODF) StoreFibreODF(rec, n, psi_s, phi_s, psi_c, phi_c, I);
    if (!finite) {
        core::TensorFill(mean, NaN);
        return Failure(ComplianceStatus::NoFiniteMean, NoFiniteMeanMessage(code));
    }
    if (I != 0)
        core::TensorScale(integral, 1 / I);
    else
        core::TensorFill(integral, 0);
    el::FinishFibreMean(integral, code);
    mean = integral;
    return {};
}

ComplianceResult AverageGrainCompliance(OrientationsRec& rec, FloatVec& v, Integer code) {
    Tensor4 mean;
    const ComplianceResult result = AverageGrainCompliance(rec, mean, code);
    if (result.ok())
        v = core::PackCijkl(mean);
    else
        FillNaN(v);
    return result;
}

ComplianceResult InitElastConst(OrientationsRec& rec, Tensor4& B, Integer code,
                                const core::Direction& direction, int intervals, bool useODF,
                                const FibreODF* fibre) {
    namespace el = elasticity;
    rec.SamplePolAngles = {direction.phi.Value(), direction.psi.Value()};
    rec.IIntervls = intervals;
    ComplianceResult result;
    if (!useODF) {
        rec.SYMMETRY = core::symmetry::Isotropic;
        FloatVec v;
        const el::DecResult dec = el::CalcIsotropicDEC(rec, v, code);
        if (!dec.ok())
            result = Failure(dec.status == el::DecStatus::ModelNotAvailable
                                 ? ComplianceStatus::ModelNotAvailable
                                 : ComplianceStatus::NoPlaneNormal,
                             dec.message);
        B = core::ExpandCijkl(v);
    } else if (el::FormulaOf(code) != el::GrainFormula::Hill) {
        result = AverageGrainCompliance(rec, B, code, fibre);
    } else {
        // The mean of the Voigt and Reuss averages (equal to the average of the Hill
        // integrand, since both use the same nodes and normaliser).
        Tensor4 reuss;
        AverageGrainCompliance(rec, B, el::model::Voigt);
        result = AverageGrainCompliance(rec, reuss, el::model::Reuss, fibre);
        B = core::TensorAddScaled(B, reuss, 1);
        core::TensorScale(B, 0.5L);
    }
    if (!result.ok()) {
        core::TensorFill(B, NaN);
        rec.s1 = rec.s2 = NaN;
    }
    return result;
}

} // namespace kelvara::texture
