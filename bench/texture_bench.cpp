// Loading and completing ODFs, the ODF lookup and the fibre integral.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/fibre_integral.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/odf_store.hpp"
#include "texture/popla_odf_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace {

// 100 (1 + 0.1 sum_ij w_j g_ij^4), w = (1, 2, 3): cubic crystal, orthorhombic sample.
int SectionValue(Extended phi1, Extended PHI, Extended phi2) {
    // The Euler angles arrive in degrees and are converted to radians here; if g is the identity,
    // only the diagonal terms count and f = 1 + 0.1 (1 + 2 + 3) = 1.6, written as 160.
    const Tensor2 g = crystallography::EulerMatrix(core::DegToRad(phi1), core::DegToRad(PHI),
                                                   core::DegToRad(phi2));
    Extended f = 1;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            f += Extended(0.1) * j * std::pow(g(i, j), 4);
    // The value is rounded to the nearest integer because each cell of the file is printed with
    // "%4d".
    return static_cast<int>(std::lround(100 * f));
}

// A popLA file of 19 SODB sections phi1 = 0..90, PHI and phi2 0..90 (the 90 x 90 x 90
// box of a cubic crystal in an orthorhombic sample), written once per run.
const std::string& Box90File() {
    // The static lambda runs on the first call only, so the file is written once per run and every
    // later call returns the same path; the file is left in the temporary directory.
    static const std::string file = [] {
        const auto path = std::filesystem::temp_directory_path() / "kelvara_bench_box90.sod";
        // Binary mode keeps the "\r\n" endings byte for byte on every platform.
        std::ofstream out(path, std::ios::binary);
        char line[96];
        // s = 0..18 gives the 19 sections phi1 = 0, 5, ..., 90; for example, s = 3 labels its
        // header "phi1= 15.0".
        for (int s = 0; s <= 18; ++s) {
            out << "benchmark ODF, cubic crystal, orthorhombic sample\r\n";
            std::snprintf(line, sizeof line,
                          " SODB  5.0 90.0  5.0 90.0 1 1 2 1 3  100     phi1=%5.1f\r\n", 5.0 * s);
            out << line;
            // Each section has 19 rows, PHI = 5 r, of 19 columns, phi2 = 5 c; a row is a leading
            // space and 19 four-character fields.
            for (int r = 0; r <= 18; ++r) {
                out << ' ';
                for (int c = 0; c <= 18; ++c) {
                    std::snprintf(line, sizeof line, "%4d", SectionValue(5 * s, 5 * r, 5 * c));
                    out << line;
                }
                out << "\r\n";
            }
            // A blank line closes each section before the next title line.
            out << "\r\n";
        }
        return path.string();
    }();
    return file;
}

// Only the crystal system is set; the other fields of the record keep their defaults.
OrientationsRec CubicRecord() {
    OrientationsRec r;
    r.Cryst.SYS = 1;
    return r;
}

void BM_LoadPopLABox90(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // A fresh record each iteration means every read expands into an empty record. The first call
    // of Box90File in a run writes the file, so that cost falls once into whichever loop calls it
    // first.
    for (auto _ : state) {
        OrientationsRec r = CubicRecord();
        const ODFReadResult result = ReadPopLAODF(Box90File(), r, mode);
        if (!result.Succeeded()) state.SkipWithError("box file not read");
        // Touching one ODF cell keeps the read and the expansion from being optimised away.
        benchmark::DoNotOptimize(r.ODF[1000]);
    }
    state.SetLabel(mode == ExpandModeRules ? "by rules" : "by operators");
}
BENCHMARK(BM_LoadPopLABox90)
    ->Arg(ExpandModeRules)
    ->Arg(ExpandModeOperators)
    ->Unit(benchmark::kMillisecond);

void BM_LoadRealFile(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const std::string dir = std::string(KELVARA_FIXTURES) + "/external/";
    // which selects the fixture: 0 and 2 are popLA files read by ReadPopLAODF, and 1 is the MTEX
    // file.
    const std::string file = dir + (which == 0   ? "lanl-vpsc/Cu_roll.SOD"
                                    : which == 1 ? "mtex/odf.mtex"
                                                 : "lanl-vpsc/ZrTTC300.sod");
    for (auto _ : state) {
        OrientationsRec r = CubicRecord();
        const ODFReadResult result =
            which == 1 ? LoadODFMTEX(file, r, mode, [](const std::string&) { return false; })
                       : ReadPopLAODF(file, r, mode);
        if (!result.Succeeded()) state.SkipWithError("file not read");
        benchmark::DoNotOptimize(r.ODF[1000]);
    }
    state.SetLabel(std::filesystem::path(file).filename().string() +
                   (mode == ExpandModeRules ? " by rules" : " by operators"));
}
BENCHMARK(BM_LoadRealFile)
    ->Args({0, ExpandModeRules})
    ->Args({0, ExpandModeOperators})
    ->Args({1, ExpandModeRules})
    ->Args({1, ExpandModeOperators})
    ->Args({2, ExpandModeOperators})
    ->Unit(benchmark::kMillisecond);

const OrientationsRec& LoadedRecord() {
    // The box file is read by rules once, and the result is shared read-only by the lookup
    // benchmarks; the read's result is not checked.
    static const OrientationsRec r = [] {
        OrientationsRec rec = CubicRecord();
        ReadPopLAODF(Box90File(), rec, ExpandModeRules);
        return rec;
    }();
    return r;
}

void BM_ODFValue(benchmark::State& state) {
    const OrientationsRec& r = LoadedRecord();
    Extended phi1 = 0.1L, PHI = 0.2L, phi2 = 0.3L, sum = 0;
    for (auto _ : state) {
        sum += ODFValue(r, phi1, PHI, phi2);
        // Walk through Euler space so that successive lookups meet different cells.
        phi1 += 0.0137L;
        // The wraps keep phi1 and phi2 within (0, 6.28] and PHI within (0, 3.14]; the three
        // unequal steps keep the angles from moving in lockstep.
        if (phi1 > 6.28L) phi1 -= 6.28L;
        PHI += 0.0071L;
        if (PHI > 3.14L) PHI -= 3.14L;
        phi2 += 0.0193L;
        if (phi2 > 6.28L) phi2 -= 6.28L;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ODFValue);

// Lookups in the order a fibre integral makes them: neighbouring orientations.
void BM_ODFValueAlongAFibre(benchmark::State& state) {
    const OrientationsRec& r = LoadedRecord();
    std::vector<EulerAnglesRec> fibre;
    // 401 orientations with phi2 = 0.01 v running from 0 to 4.0, each passed through the matrix
    // and back.
    for (int v = 0; v <= 400; ++v)
        fibre.push_back(
            crystallography::EulerFromMatrix(crystallography::EulerMatrix(0.3L, 0.8L, 0.01L * v)));
    std::size_t k = 0;
    Extended sum = 0;
    for (auto _ : state) {
        const EulerAnglesRec& e = fibre[k];
        sum += ODFValue(r, e.phi1, e.phi, e.phi2);
        // k cycles 0..400 and then restarts at 0, so the lookups stay along the fibre.
        k = k == fibre.size() - 1 ? 0 : k + 1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ODFValueAlongAFibre);

void BM_FibreIntegral200(benchmark::State& state) {
    // A copy is needed because LoadedRecord is const and shared, while the fibre record here is
    // reset.
    OrientationsRec r = LoadedRecord();
    r.HKLODF = HKLODFRec{}; // a fibre record of its own
    Extended psi = 0.1L, sum = 0;
    for (auto _ : state) {
        sum += FibreIntegral(r, 200, psi, 0.4L, 0.9553L, 0.7854L);
        psi += 0.01L;
        // psi sweeps 0.1, 0.11, ..., 1.5 (141 values) and then starts over.
        if (psi > 1.5L) psi = 0.1L;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FibreIntegral200)->Unit(benchmark::kMicrosecond);

// The fibre integral alone, cut at the fibre's crossings of the grid cells (what the
// I(ODF) column and every weighted mean use), on the rolled copper ODF.
void BM_FibreODFCuRoll(benchmark::State& state) {
    // The file is read outside the timed loop, and only the fibre integral itself is measured.
    OrientationsRec r = CubicRecord();
    ReadPopLAODF(std::string(KELVARA_FIXTURES) + "/external/lanl-vpsc/Cu_roll.SOD", r,
                 ExpandModeOperators);
    Extended psi = 0.1L, sum = 0;
    for (auto _ : state) {
        // The angles are wrapped in core::Radians and passed as designated initialisers for phi
        // and psi.
        sum += FibreODF(r, {.phi = core::Radians(0.4L), .psi = core::Radians(psi)},
                        {.phi = core::Radians(0.7854L), .psi = core::Radians(0.9553L)})
                   .Integral();
        psi += 0.01L;
        if (psi > 1.5L) psi = 0.1L;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FibreODFCuRoll)->Unit(benchmark::kMicrosecond);

} // namespace
