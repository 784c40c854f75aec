// Hot paths of the crystallographic code: the orientation matrix, the search for an
// equivalent in a reduced Euler region (once per grid point of an ODF expansion) and
// the plane-normal angles (once per reflection and measurement direction).
#include <benchmark/benchmark.h>

#include "core/angle_functions.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/plane_normal.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;

static void BM_EulerMatrix(benchmark::State& state) {
    Extended a = 0.1L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EulerMatrix(a, 0.7L, 1.3L));
        a += 1e-6L;
    }
}
BENCHMARK(BM_EulerMatrix);

static void BM_EulerFromMatrix(benchmark::State& state) {
    const Tensor2 g = EulerMatrix(0.1L, 0.7L, 1.3L);
    for (auto _ : state)
        benchmark::DoNotOptimize(EulerFromMatrix(g));
}
BENCHMARK(BM_EulerFromMatrix);

// One full expansion of a 90 x 90 x 90 box over the 5-degree grid (cubic crystal,
// orthorhombic sample): every grid point outside the box looks for its equivalent.
static void BM_EquivalentInRegionFullGrid(benchmark::State& state) {
    const Integer crystal = static_cast<Integer>(state.range(0));
    const Integer sample = static_cast<Integer>(state.range(1));
    long calls = 0;
    for (auto _ : state) {
        for (int i1 = 0; i1 <= 72; ++i1)
            for (int iP = 0; iP <= 36; ++iP)
                for (int i2 = 0; i2 <= 72; ++i2) {
                    if (i1 <= 18 && iP <= 18 && i2 <= 18) continue;
                    benchmark::DoNotOptimize(
                        EquivalentInRegion(crystal, sample, 5 * i1, 5 * iP, 5 * i2, 90, 90, 90));
                    ++calls;
                }
    }
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EquivalentInRegionFullGrid)->Args({1, 7})->Args({7, 7})->Unit(benchmark::kMillisecond);

static void BM_PlaneNormalAngles(benchmark::State& state) {
    CrystalData cell;
    cell.a = 5.1L, cell.b = 6.3L, cell.c = 7.2L;
    cell.alpha = core::DegToRad(78), cell.beta = core::DegToRad(95),
    cell.gamma = core::DegToRad(106);
    cell.AxisSetting = 1;
    Extended phi, psi;
    for (auto _ : state) {
        PlaneNormalAngles(cell, 2, -1, 3, phi, psi);
        benchmark::DoNotOptimize(phi);
        benchmark::DoNotOptimize(psi);
    }
}
BENCHMARK(BM_PlaneNormalAngles);
