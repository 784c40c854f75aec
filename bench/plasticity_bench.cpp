// The plasticity surveys: one Taylor factor, the whole Taylor survey on one thread, two and
// every core, its rate-independent factors by the linear programme and by a vectorised
// vertex method, the Schmid factor and grain elongation surveys, and the factors averaged
// over a rolled copper ODF.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/eshelby.hpp"
#include "plasticity/plasticity_surveys.hpp"
#include "plasticity/rate_sensitive_stress.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"
#include "plasticity/textured_plasticity_factors.hpp"
#include "rolled_copper.hpp"
#include "vertex_taylor_reference.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;

namespace {

// Iron (231.4, 134.7, 116.4 GPa) in its Voigt average, spherical grains.
OrientationsRec IronAggregate() {
    FloatVec a;
    a[1] = a[16] = a[21] = 231.4L;
    a[4] = a[6] = a[18] = 134.7L;
    a[7] = a[12] = a[19] = 116.4L;
    OrientationsRec o;
    o.Lr = o.L = core::ExpandCijkl(a);
    core::IsotropicAverage(o.L);
    o.M = o.L;
    core::InvertOrPseudoInvert(o.M, 11);
    o.W = elasticity::SphereEshelby(o.L);
    core::InvertOrPseudoInvert(o.W, 11);
    return o;
}

void RunSurvey(benchmark::State& state, const OrientationGrid& grid,
               const std::function<std::string(const EulerAnglesRec&)>& line) {
    SurveyOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const SurveyOutcome out = RunOrientationSurvey(
            grid, line, [](const SurveyProgress&) { return true; }, options);
        benchmark::DoNotOptimize(out.text.data());
    }
    state.counters["orientations"] = static_cast<double>(grid.Size());
}

} // namespace

// A general orientation (30, 40, 20 degrees): the sweep over s. Argument 0: the
// rate-sensitive factor from the vertex stress; 1: the rate-independent one (the linear
// programme alone).
static void BM_RelaxedTaylorFactor(benchmark::State& state) {
    const SlipModel model = BccSlipModel();
    const Tensor2 g =
        crystallography::EulerMatrix(core::DegToRad(30), core::DegToRad(40), core::DegToRad(20));
    const TaylorLaw law =
        state.range(0) == 0 ? TaylorLaw::RateSensitive : TaylorLaw::RateIndependent;
    for (auto _ : state)
        benchmark::DoNotOptimize(RelaxedTaylorFactor(model, g, law));
}
BENCHMARK(BM_RelaxedTaylorFactor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The rate-sensitive stress of one rate by the continuation in exponent steps of 0.1, the
// reference the vertex start replaced.
static void BM_ContinuedRateSensitiveStress(benchmark::State& state) {
    const SlipModel model = BccSlipModel();
    const Tensor2 g =
        crystallography::EulerMatrix(core::DegToRad(30), core::DegToRad(40), core::DegToRad(20));
    const Tensor2 Dc = RotateTensor2(g, ElongationRate(1, 0.5L));
    for (auto _ : state)
        benchmark::DoNotOptimize(ContinuedRateSensitiveStress(model, Dc, 0.1L));
}
BENCHMARK(BM_ContinuedRateSensitiveStress)->Unit(benchmark::kMillisecond);

// The rate-sensitive Taylor survey as the window writes it. Argument: threads (0: one per
// core); the goal is under a second on two cores.
static void BM_TaylorSurvey(benchmark::State& state) {
    const SlipModel model = BccSlipModel();
    RunSurvey(state, TaylorFactorGrid(),
              [&](const EulerAnglesRec& d) { return TaylorFactorLine(model, d); });
}
BENCHMARK(BM_TaylorSurvey)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rate-independent relaxed factors of the survey's grid by the linear programme, on
// `threads` threads; the counter max_difference is the largest difference from the vertex
// reference below over the grid.
static void BM_RigidTaylorSurvey(benchmark::State& state) {
    const SlipModel model = BccSlipModel();
    const OrientationGrid grid = TaylorFactorGrid();
    const auto line = [&](const EulerAnglesRec& d) {
        const Tensor2 g = crystallography::EulerMatrix(
            core::DegToRad(d.phi1), core::DegToRad(d.phi), core::DegToRad(d.phi2));
        const TaylorFactorResult r = RelaxedTaylorFactor(model, g, TaylorLaw::RateIndependent);
        return core::FormatWidth(r.factor, 22, 18);
    };
    RunSurvey(state, grid, line);
    std::vector<double> reference, contraction;
    bench::VertexTaylorReference(model).RelaxedFactors(grid, reference, contraction);
    double largest = 0;
    for (std::size_t i = 0; i < grid.Size(); ++i)
        largest =
            std::max(largest, std::fabs(static_cast<double>(std::stold(line(grid.Degrees(i)))) -
                                        reference[i]));
    state.counters["max_difference"] = largest;
}
BENCHMARK(BM_RigidTaylorSurvey)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The vectorised vertex reference over the same grid on one thread (the vertices are
// enumerated outside the timing).
static void BM_VertexTaylorReference(benchmark::State& state) {
    const bench::VertexTaylorReference reference(BccSlipModel());
    const OrientationGrid grid = TaylorFactorGrid();
    std::vector<double> factor, contraction;
    for (auto _ : state) {
        reference.RelaxedFactors(grid, factor, contraction);
        benchmark::DoNotOptimize(factor.data());
    }
    state.counters["vertices"] = reference.VertexCount();
    state.counters["orientations"] = static_cast<double>(grid.Size());
}
BENCHMARK(BM_VertexTaylorReference)->Unit(benchmark::kMillisecond);

static void BM_SchmidFactorSurvey(benchmark::State& state) {
    const SlipModel model = BccSlipModel();
    const OrientationsRec elastic = IronAggregate();
    RunSurvey(state, SchmidFactorGrid(),
              [&](const EulerAnglesRec& d) { return SchmidFactorLine(elastic, model, d); });
}
BENCHMARK(BM_SchmidFactorSurvey)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ElongationSurvey(benchmark::State& state) {
    const SlipModel model = BccSlipModel();
    RunSurvey(state, ElongationGrid(),
              [&](const EulerAnglesRec& d) { return ElongationLine(model, d); });
}
BENCHMARK(BM_ElongationSurvey)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The full-constraints Taylor factor along RD and the largest Schmid factor averaged over
// rolled copper's ODF (Cu_roll.SOD) on the Simpson nodes of 10 intervals per angle (the
// window's default), the nodes made outside the timing. Argument: threads (0: one per
// core).
static void BM_TexturedFactor(benchmark::State& state) {
    OrientationsRec copper = bench::RolledCopper();
    copper.UseODF = true;
    WeightedGrainSet set;
    OdfGrainSet(copper, 10, set);
    core::LoopOptions options;
    options.threads = static_cast<unsigned>(state.range(1));
    const PlasticityFactor factor = PlasticityFactors[state.range(0)];
    for (auto _ : state) {
        const FactorDistribution d =
            TexturedFactor(BccSlipModel(), factor, SheetLoadingFrame(0), set, 20, {}, options);
        benchmark::DoNotOptimize(d.mean);
    }
    state.counters["orientations"] = static_cast<double>(set.g.size());
}
BENCHMARK(BM_TexturedFactor)
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
