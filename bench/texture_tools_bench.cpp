// Texture analyses on a real ODF (Cu_roll.SOD): the texture-component list, one twin
// row of the default window, and a grains file of 100 cases with Kroener's model.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/angle_functions.hpp"
#include "crystallography/twin_orientation.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "rolled_copper.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/popla_odf_reader.hpp"
#include "texture/texture_components.hpp"
#include "texture/twin_fraction.hpp"

using namespace kelvara;

namespace {

using bench::RolledCopper;
using bench::RolledCopperFile;

// fibreSteps turns x 24 index permutations x 16 components x 96 equivalents: 2 steps
// are the 73 728 equivalents of the first two turns, 144 the whole fibre.
void BM_TextureComponentList(benchmark::State& state) {
    OrientationsRec r = RolledCopper();
    texture::ComponentSearch search;
    search.hkl = {{0, 0, 2}}; // along the normal direction: cube, shear, Goss and more
    search.fibreSteps = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = texture::TextureComponentList(r, search);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["equivalents"] = static_cast<double>(state.range(0) * 24 * 16 * 96);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TextureComponentList)->Arg(2)->Arg(144)->Unit(benchmark::kMillisecond);

// The default row: window 0..355 x 70..90 degrees, 72 x 5 x 37 = 13 320 orientations,
// each with its twin, on the ODF of Cu_roll.SOD.
void BM_TwinRowDefaultWindow(benchmark::State& state) {
    const OrientationsRec& r = RolledCopper();
    const auto twin = crystallography::HabitPlaneRotation(r.Cryst, {{1, 1, 1}});
    long orientations = 0;
    for (auto _ : state) {
        const texture::TwinSums s = texture::TwinFractionSums(r, {{2, 2, 0}}, twin, {});
        orientations = s.orientations;
        benchmark::DoNotOptimize(s.twin);
    }
    state.counters["orientations"] = static_cast<double>(orientations);
}
BENCHMARK(BM_TwinRowDefaultWindow)->Unit(benchmark::kMillisecond);

// "Read grains file " in the window (built-in iron, Cu_roll.SOD loaded, 10 integration
// intervals): 100 Kroener cases of 10 directions, read, computed and written to the
// result file. Grain shapes: 0 a new ellipsoid in every case (each integrates its
// Eshelby tensor), 1 ten ellipsoids each met by ten consecutive cases, 2 spheres (the
// closed form).
void BM_GrainsFile100Kroener(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kelvara_bench_grains";
    fs::create_directories(dir);
    const std::string input = (dir / "cases.grn").string(), output = (dir / "out.txt").string();
    {
        std::ofstream out(input);
        for (int k = 0; k < 100; ++k) {
            const int d = state.range(0) == 1 ? k % 10 : k / 10;
            const int s = state.range(0) == 1 ? k / 10 : k % 10;
            const double b = state.range(0) == 2 ? 1 : 1 + 0.2 * s;
            const double c = state.range(0) == 2 ? 1 : 1 + 0.5 * s;
            out << "2 1 1 " << 36 * d << ' ' << 9 * d << " 1 " << b << ' ' << c << " 0 0 0 3\n";
        }
    }
    std::ostringstream messages;
    forms::BatchUiServices ui(messages);
    mainform::TMainForm w(ui, dir, {});
    ui.QueueFile({false, {RolledCopperFile}, 1});
    w.LoadBtn.UserClick();
    w.PageControl1.UserSelect(1);
    for (auto _ : state) {
        ui.QueueFile({false, {input}, 0});
        ui.QueueFile({false, {output}, 0});
        w.GrainsFileBtn.UserClick();
        messages.str("");
    }
    state.counters["cases"] = 100;
    fs::remove_all(dir);
}
BENCHMARK(BM_GrainsFile100Kroener)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
