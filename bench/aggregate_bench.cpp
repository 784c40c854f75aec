// Aggregate stiffness of a textured polycrystal: the ODF-weighted Voigt and Reuss
// averages with the default 10 intervals (9261 orientations), the residual of the
// self-consistent model (5 intervals, 1331 orientations) and one self-consistent pass
// without and with 19860 weighted grains. Copper in an orthorhombic sample with an ODF
// that is not uniform, so that the ODF lookup is part of the cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/macro_constants.hpp"
#include "texture/grain_averages.hpp"
#include "texture/kroener_texture.hpp"
#include "texture/odf_store.hpp"
#include "texture/orientation_average.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/random_orientations_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace {

constexpr int Orthorhombic = 7;

// f = 1 + 0.1 sum_ij (j + 1) g_ij^4 on the 5 degree store: cubic crystal and
// orthorhombic sample symmetry.
void FillTestODF(OrientationsRec& r) {
    NewODFStore(r);
    constexpr Extended deg = 3.141592653589793238L / 180;
    for (int i1 = 0; i1 <= 72; ++i1)
        for (int iP = 0; iP <= 36; ++iP)
            for (int i2 = 0; i2 <= 72; ++i2) {
                const Tensor2 g =
                    crystallography::EulerMatrix(5 * i1 * deg, 5 * iP * deg, 5 * i2 * deg);
                Extended f = 1;
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j)
                        f += 0.1L * j * std::pow(g(i, j), 4);
                r.ODF[static_cast<std::size_t>(i1 * 2701 + iP * 73 + i2)] = f;
            }
    r.UseODF = true;
}

OrientationsRec CopperRecord(int intervals) {
    OrientationsRec r;
    FloatVec v;
    v[1] = v[16] = v[21] = 168.4L;
    v[4] = v[6] = v[18] = 121.4L;
    v[7] = v[12] = v[19] = 75.4L;
    r.Lr = core::ExpandCijkl(v);
    r.Mr = r.Lr;
    core::InvertOrPseudoInvert(r.Mr, 1);
    r.Cryst.SYS = 1;
    r.SYMMETRY = Orthorhombic;
    r.IIntervls = intervals;
    r.Iter = 1;
    r.AxisLength = {1, 1, 1};
    r.L = elasticity::IsotropicStiffness(130, 0.34L);
    r.M = r.L;
    core::InvertOrPseudoInvert(r.M, Orthorhombic);
    elasticity::UpdateEshelby(r);
    FillTestODF(r);
    return r;
}

void AverageOverODF(benchmark::State& state, AverageMode mode) {
    const OrientationsRec r = CopperRecord(static_cast<int>(state.range(0)));
    Tensor4 t;
    for (auto _ : state) {
        OrientationAverage(r, t, mode);
        benchmark::DoNotOptimize(t);
    }
}

void VoigtODF(benchmark::State& state) {
    AverageOverODF(state, AverageMode::Stiffness);
}
BENCHMARK(VoigtODF)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReussODF(benchmark::State& state) {
    AverageOverODF(state, AverageMode::Compliance);
}
BENCHMARK(ReussODF)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The residual of one Newton evaluation of the self-consistent models (half the intervals).
void KroenerResidualODF(benchmark::State& state) {
    AverageOverODF(state, static_cast<AverageMode>(state.range(1)));
}
BENCHMARK(KroenerResidualODF)
    ->Args({5, 3})
    ->Args({5, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One pass of at most one Newton step, from the Voigt average.
void KroenerPass(benchmark::State& state) {
    OrientationsRec r = CopperRecord(10);
    const bool grains = state.range(0) > 0;
    if (grains) {
        const int n = static_cast<int>(state.range(0));
        const std::string path =
            (std::filesystem::path(KELVARA_RANDOM_SETS) / RandomOrientationFileName(n)).string();
        if (!ReadRandomOrientations(r, path, n).empty()) {
            state.SkipWithError("random orientation set missing");
            return;
        }
    }
    r.UseGrains = grains;
    Tensor4 start;
    OrientationAverage(r, start, AverageMode::Stiffness);
    for (auto _ : state) {
        OrientationsRec work = r;
        Tensor4 t = start;
        Extended err = 0;
        KroenerTexture(t, work, err, 1, 3);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(KroenerPass)->Arg(0)->Arg(19860)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
