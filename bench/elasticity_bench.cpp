// Eshelby tensors (sphere integrated in the sample classes, prolate spheroid) and the
// self-consistent Kroener aggregate of iron.
#include <benchmark/benchmark.h>

#include "core/tensor_pack.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;

namespace {

FloatVec IronVector() { // C11 = 237, C12 = 141, C44 = 116 GPa
    FloatVec v;
    v[1] = v[16] = v[21] = 237;
    v[4] = v[6] = v[18] = 141;
    v[7] = v[12] = v[19] = 116;
    return v;
}

OrientationsRec EshelbyRecord(int symmetry, EllipsoidAxisLength axes) {
    OrientationsRec rec;
    rec.L = IsotropicStiffness(210, 0.3L);
    rec.Lr = core::ExpandCijkl(IronVector());
    rec.Cryst.SYS = 1;
    rec.SYMMETRY = symmetry;
    rec.AxisLength = axes;
    return rec;
}

void UpdateEshelbySphere(benchmark::State& state) {
    OrientationsRec rec = EshelbyRecord(static_cast<int>(state.range(0)), {1, 1, 1});
    for (auto _ : state) {
        UpdateEshelby(rec);
        benchmark::DoNotOptimize(rec.S);
    }
}
BENCHMARK(UpdateEshelbySphere)->Arg(2)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond);

// The same computed afresh every time (the aggregate stiffness moved by 1e-12 of itself
// per iteration, so that the tensor kept from the last call does not serve): what the
// first Calc DEC after a new aggregate or sample class costs.
void UpdateEshelbySphereAfresh(benchmark::State& state) {
    OrientationsRec rec = EshelbyRecord(static_cast<int>(state.range(0)), {1, 1, 1});
    for (auto _ : state) {
        for (Extended& x : rec.L.v)
            x *= 1 + 1e-12L;
        UpdateEshelby(rec);
        benchmark::DoNotOptimize(rec.S);
    }
}
BENCHMARK(UpdateEshelbySphereAfresh)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond);

void UpdateEshelbySpheroid112(benchmark::State& state) {
    OrientationsRec rec = EshelbyRecord(0, {1, 1, 2});
    for (auto _ : state) {
        UpdateEshelby(rec);
        benchmark::DoNotOptimize(rec.S);
    }
}
BENCHMARK(UpdateEshelbySpheroid112)->Unit(benchmark::kMillisecond);

void KroenerAggregateIron(benchmark::State& state) {
    OrientationsRec rec;
    rec.Cryst.SYS = 1;
    rec.AxisLength = {1, 1, 1};
    for (auto _ : state) {
        FloatVec v = IronVector();
        CalcIsoMaConst(rec, v, model::Kroener);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(KroenerAggregateIron)->Unit(benchmark::kMillisecond);

} // namespace
