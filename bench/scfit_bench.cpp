// Fit of single-crystal constants: the cubic recovery case (iron, 12 measured F11 of
// 4 reflections, C1111, C1122, C1212 fitted from 15 % off), one whole fit of 20
// Levenberg-Marquardt steps plus the covariance step, and one step alone, for the
// Reuss and Kroener models (untextured); the whole fit also with 20 measurements (the
// first 8 taken twice). Argument 1: the model code, 2: the number of measurements.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/tensor_pack.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"
#include "files/dec_file.hpp"
#include "stress/mrq_fit.hpp"
#include "stress/sc_fit_model.hpp"

using namespace kelvara;

namespace {

const std::string DecFile = std::string(KELVARA_FIXTURES) + "/../scenarios/scfit_iron_reuss.dec";

struct Problem {
    std::unique_ptr<OrientationsRec> rec = std::make_unique<OrientationsRec>();
    std::unique_ptr<FitRecord> fit = std::make_unique<FitRecord>();
    FloatVec start;
};

// The fit input; for Kroener the matrix is the self-consistent aggregate of the true
// constants and the measured values are the model's F11 of those constants.
Problem Load(Integer code, int measurements = 12) {
    Problem p;
    files::DecFile d;
    std::string error;
    if (!files::ReadDecFile(DecFile, stress::MaxFitData, d, error)) throw std::runtime_error(error);
    files::ApplyDecFile(d, *p.rec, *p.fit);
    p.rec->IIntervls = 5;
    p.start = p.fit->a;
    // More measurements: the first ones once more (the record holds 20).
    for (int i = p.rec->ndata + 1; i <= measurements; ++i) {
        const int from = i - p.rec->ndata;
        p.fit->hkl[i] = p.fit->hkl[from];
        p.fit->phi[i] = p.fit->phi[from];
        p.fit->psi[i] = p.fit->psi[from];
        p.fit->crystphi[i] = p.fit->crystphi[from];
        p.fit->crystpsi[i] = p.fit->crystpsi[from];
        p.fit->z[i] = p.fit->z[from];
        p.fit->sig[i] = p.fit->sig[from];
    }
    p.rec->ndata = measurements;
    if (code == elasticity::model::Kroener) {
        FloatVec truth = p.fit->a;
        truth[1] = truth[16] = truth[21] = 231.4L;
        truth[4] = truth[6] = truth[18] = 134.7L;
        truth[7] = truth[12] = truth[19] = 116.4L;
        FloatVec crystal = truth;
        elasticity::CalcIsoMaConst(*p.rec, crystal, code);
        for (int n = 1; n <= 21; ++n)
            truth[21 + n] = p.start[21 + n] = crystal[n];
        stress::SCFitModel model(*p.rec, code, false);
        model.SetConstants(truth);
        for (int i = 1; i <= p.rec->ndata; ++i)
            p.fit->z[i] = model.F11(i, *p.fit);
    }
    return p;
}

void BM_FullFit(benchmark::State& state) {
    const Integer code = static_cast<Integer>(state.range(0));
    Problem p = Load(code, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        p.fit->a = p.start;
        stress::SCFitModel model(*p.rec, code, false);
        p.fit->alamda = -1;
        for (int step = 0; step < 20; ++step)
            stress::MrqStep(*p.fit, model, p.rec->ndata);
        p.fit->alamda = 0;
        stress::MrqStep(*p.fit, model, p.rec->ndata);
        benchmark::DoNotOptimize(p.fit->covar(1, 1));
    }
    state.counters["C11"] = static_cast<double>(p.fit->a[1]);
    state.SetLabel(elasticity::ModelName(code));
}
BENCHMARK(BM_FullFit)
    ->Args({elasticity::model::Reuss, 12})
    ->Args({elasticity::model::Kroener, 12})
    ->Args({elasticity::model::Reuss, 20})
    ->Unit(benchmark::kMillisecond);

void BM_OneStep(benchmark::State& state) {
    const Integer code = static_cast<Integer>(state.range(0));
    Problem p = Load(code);
    stress::SCFitModel model(*p.rec, code, false);
    p.fit->alamda = -1;
    stress::MrqStep(*p.fit, model, p.rec->ndata);
    for (auto _ : state) {
        p.fit->alamda = 0.01L; // a fresh damping each time, so that steps stay comparable
        stress::MrqStep(*p.fit, model, p.rec->ndata);
    }
    state.SetLabel(elasticity::ModelName(code));
}
BENCHMARK(BM_OneStep)
    ->Arg(elasticity::model::Reuss)
    ->Arg(elasticity::model::Kroener)
    ->Unit(benchmark::kMillisecond);

} // namespace
