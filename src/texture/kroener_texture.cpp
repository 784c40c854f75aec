#include "texture/kroener_texture.hpp"

#include <chrono>
#include <span>

#include "core/mandel_form.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/newton_solve.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "texture/weighted_orientations.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended NewtonTolerance = 1.0e-10L;
constexpr Extended PassTolerance = 1.0e-6L;

// The residual evaluations of a run as one progress: evaluation k of at most `planned`,
// each reporting its own items.
class RunProgress {
public:
    RunProgress(const core::ProgressReport& report, std::size_t planned)
        : report_(report), planned_(planned), start_(std::chrono::steady_clock::now()) {}

    // The report of the evaluation under way; false once the user stopped the run.
    core::ProgressReport Evaluation() {
        if (!report_) return {};
        return [this](const core::LoopProgress& p) {
            core::LoopProgress whole;
            whole.total = planned_ * p.total;
            whole.done = std::min(evaluations_, planned_ - 1) * p.total + p.done;
            whole.elapsed = std::chrono::steady_clock::now() - start_;
            if (!report_(whole)) stopped_ = true;
            return !stopped_;
        };
    }
    void EvaluationDone() { ++evaluations_; }
    bool Stopped() const { return stopped_; }

private:
    core::ProgressReport report_;
    std::size_t planned_, evaluations_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool stopped_ = false;
};

// The residual terms of the trial stiffness in the record: A = L : W for the ODF, and
// P^-1 (inverted with code 10) for the grains after the Eshelby tensors of L.
ResidualTerms TermsFor(OrientationsRec& record, bool grains, int code) {
    ResidualTerms terms;
    terms.stiffnessForm = code == elasticity::model::InverseKroener;
    terms.L = core::ToMandel(record.L);
    if (grains) {
        elasticity::UpdateEshelby(record);
        Tensor4 pInverse = record.P;
        core::InvertOrPseudoInvert(pInverse, core::inversion::Triclinic);
        terms.A = core::ToMandel(pInverse);
    } else {
        terms.A = core::MandelProduct(terms.L, core::ToMandel(record.W));
    }
    terms.M = core::ToMandel(record.M);
    return terms;
}

} // namespace

KroenerOutcome KroenerTexture(Tensor4& T, OrientationsRec& record, int passes, int code,
                              const core::ProgressReport& progress) {
    KroenerOutcome outcome;
    const int cls = record.SYMMETRY;
    const std::span<const int> ia = elasticity::IndependentComponents(cls);
    const bool grains = record.UseGrains;
    const int m = static_cast<int>(ia.size());
    RunProgress run(progress, static_cast<std::size_t>(std::max(1, passes)) *
                                      static_cast<std::size_t>(std::max(1, record.Iter)) * (m + 1) +
                                  1);

    // The rotated single-crystal stiffness of every node or grain, once for all passes.
    WeightedOrientations set;
    const bool ready =
        grains ? GrainWeightedOrientations(record, set, run.Evaluation())
               : ODFWeightedOrientations(record, record.IIntervls / 2, set, run.Evaluation());
    run.EvaluationDone();
    if (!ready) {
        outcome.complete = !run.Stopped();
        return outcome;
    }

    FloatVec x = core::PackCijkl(T);
    const elasticity::PackedResidual residual = [&](const FloatVec& trial, FloatVec& F) {
        F = FloatVec{};
        if (run.Stopped()) return; // a zero residual ends the Newton steps at once
        record.L = core::ExpandCijkl(trial);
        const ResidualTerms terms = TermsFor(record, grains, code);
        AverageResidual(set, terms, cls, F, run.Evaluation());
        run.EvaluationDone();
        if (run.Stopped()) F = FloatVec{};
    };
    for (int pass = 1; pass <= passes; ++pass) {
        const FloatVec before = x;
        const Tensor4 lBefore = record.L;
        record.L = core::ExpandCijkl(x);
        elasticity::SymmetrizeTensor(record.L, cls);
        // The Eshelby tensors (and M) of the pass's aggregate: the ODF residual holds
        // them for the pass, the grains' residual renews them for every trial.
        elasticity::UpdateEshelby(record);
        outcome.err = elasticity::NewtonSolve(x, ia, record.Iter, NewtonTolerance, NewtonTolerance,
                                              cls, residual);
        if (run.Stopped()) {
            x = before;
            record.L = lBefore;
            outcome.complete = false;
            break;
        }
        outcome.passes = pass;
        if (outcome.err < PassTolerance) break;
    }
    T = core::ExpandCijkl(x);
    return outcome;
}

void KroenerTexture(Tensor4& T, OrientationsRec& record, Extended& err, int passes, int code) {
    err = KroenerTexture(T, record, passes, code).err;
}

} // namespace kelvara::texture
