// The texture output files: the popLA pole figure of a real ODF (19 x 72 fibre
// integrals and the text), a grain list of the largest random set weighted by that
// ODF, and the ODF in its four layouts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/angle_functions.hpp"
#include "crystallography/plane_normal.hpp"
#include "files/grain_list_file.hpp"
#include "files/odf_output_file.hpp"
#include "files/pole_figure_output.hpp"
#include "rolled_copper.hpp"
#include "texture/odf_pole_figure.hpp"
#include "texture/popla_odf_reader.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/random_orientations_reader.hpp"

using namespace kelvara;

namespace {

using bench::RolledCopper;

void BM_PoleFigureFile(benchmark::State& state) {
    const OrientationsRec& rec = RolledCopper();
    Extended phi = 0, psi = 0;
    crystallography::PlaneNormalAngles(rec.Cryst, 1, 1, 1, phi, psi);
    for (auto _ : state) {
        const texture::ODFPoleFigure pf = texture::CalcODFPoleFigure(rec, psi, phi);
        benchmark::DoNotOptimize(files::PopLAPoleFigureText(pf, {{1, 1, 1}}));
    }
}
BENCHMARK(BM_PoleFigureFile)->Unit(benchmark::kMillisecond);

// "Write WTS" without the chooser: the random set read, weighted by the ODF, written
// as text.
void BM_GrainListFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path =
        std::filesystem::temp_directory_path() / texture::RandomOrientationFileName(n);
    std::ofstream(path, std::ios::binary) << texture::RandomOrientationSetText(n);
    auto rec = std::make_unique<OrientationsRec>();
    CopyOrientations(RolledCopper(), *rec);
    for (auto _ : state) {
        if (!texture::ReadRandomOrientations(*rec, path.string(), n).empty())
            state.SkipWithError("the random set does not read");
        benchmark::DoNotOptimize(files::GrainListText(rec->GOrient, n));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_GrainListFile)->Arg(64890)->Unit(benchmark::kMillisecond);

void BM_ODFFile(benchmark::State& state) {
    const auto layout = static_cast<files::ODFLayout>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(files::ODFFileText(RolledCopper(), layout));
}
BENCHMARK(BM_ODFFile)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

} // namespace
