// Speed of the plotter's interactions on the real popLA file popla.epf: reading and
// laying out at resolutions 2 and 1, the picture of a repaint, the operations, and whole window
// handlers as a click or an Enter runs them.
#include <benchmark/benchmark.h>

#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "tarnwick/epf_file.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/pf_picture.hpp"
#include "tarnwick/pf_rotation.hpp"
#include "tarnwick/pf_smoothing.hpp"
#include "tarnwick/pf_symmetry.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"

namespace {

using namespace kelvara::tarnwick;

const std::string PoleFigureFile = std::string(KELVARA_FIXTURES) + "/external/mtex/popla.epf";
constexpr int Size = 500; // drawing area, pixels

PlotterData Loaded(long double rho) {
    PlotterData d;
    if (!ReadEPFFile(PoleFigureFile, d, rho).Ok) std::abort();
    d.Plot().Width = d.Plot().Height = Size - 20;
    return d;
}

// Read the file, build the grid, normalise, colour and lay out.
void BM_ReadBuildUpdate(benchmark::State& state) {
    const long double rho = static_cast<long double>(state.range(0));
    for (auto _ : state) {
        PlotterData d;
        ReadEPFFile(PoleFigureFile, d, rho);
        UpdatePlot(d, Size, Size);
        benchmark::DoNotOptimize(d.Plot().PlotXCoord[1].data());
    }
}
BENCHMARK(BM_ReadBuildUpdate)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// The picture a repaint renders, from the computed plot.
void BM_Repaint(benchmark::State& state) {
    PlotterData d = Loaded(static_cast<long double>(state.range(0)));
    UpdatePlot(d, Size, Size);
    for (auto _ : state)
        benchmark::DoNotOptimize(PoleFigurePicture(d, Size, Size, {"popla.epf", "RD", "TD"}));
}
BENCHMARK(BM_Repaint)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// A tilt: the 5-degree grid rotated, the plot grid rebuilt and redrawn.
void BM_Tilt(benchmark::State& state) {
    const long double rho = static_cast<long double>(state.range(0));
    PlotterData d = Loaded(rho);
    for (auto _ : state) {
        TiltPoleFigure(d, 30, rho);
        UpdatePlot(d, Size, Size);
    }
}
BENCHMARK(BM_Tilt)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// An azimuth turn of every ring of the plot grid and the redraw.
void BM_AzimuthTurn(benchmark::State& state) {
    PlotterData d = Loaded(static_cast<long double>(state.range(0)));
    for (auto _ : state) {
        d.Grid.GridZ = RotateAzimuth(d.Grid.GridX, d.Grid.GridY, d.GridBase, d.Grid.GridCount, 37);
        UpdatePlot(d, Size, Size);
    }
}
BENCHMARK(BM_AzimuthTurn)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Orthorhombic(benchmark::State& state) {
    PlotterData d = Loaded(static_cast<long double>(state.range(0)));
    for (auto _ : state) {
        MirrorX(d.Grid);
        MirrorY(d.Grid);
        UpdatePlot(d, Size, Size);
    }
}
BENCHMARK(BM_Orthorhombic)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Smoothing(benchmark::State& state) {
    const long double rho = static_cast<long double>(state.range(0));
    PlotterData d = Loaded(rho);
    for (auto _ : state) {
        SmoothPoleFigure(d.Raw.RawPF, 2.5L, 2.5L);
        RebuildPlotGrid(d, d.Raw.RawPF, rho);
        UpdatePlot(d, Size, Size);
    }
}
BENCHMARK(BM_Smoothing)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// Whole window handlers on a resolution-1 plot, as a person triggers them.
struct ResolutionOneWindow {
    std::ostringstream out;
    kelvara::forms::BatchUiServices ui{out};
    TPFMainForm form{ui, {PoleFigureFile}};
    ResolutionOneWindow() {
        form.UserResize(Size + TPFMainForm::SidePanelWidth, Size + TPFMainForm::TopBarHeight);
        form.PlotResBox.UserSelect(5);
    }
};

void BM_WindowAzimuthEnter(benchmark::State& state) {
    ResolutionOneWindow w;
    w.form.RotatePFPhiInc.UserType("5");
    for (auto _ : state)
        w.form.RotatePFPhiInc.UserKey({kelvara::forms::Key::Enter});
}
BENCHMARK(BM_WindowAzimuthEnter)->Unit(benchmark::kMillisecond);

void BM_WindowTiltEnter(benchmark::State& state) {
    ResolutionOneWindow w;
    w.form.RotatePFChi.UserType("30");
    for (auto _ : state)
        w.form.RotatePFChi.UserKey({kelvara::forms::Key::Enter});
}
BENCHMARK(BM_WindowTiltEnter)->Unit(benchmark::kMillisecond);

void BM_WindowOrthoClick(benchmark::State& state) {
    ResolutionOneWindow w;
    for (auto _ : state)
        w.form.OrthoBtn.UserClick();
}
BENCHMARK(BM_WindowOrthoClick)->Unit(benchmark::kMillisecond);

void BM_WindowSmoothClick(benchmark::State& state) {
    ResolutionOneWindow w;
    for (auto _ : state)
        w.form.SmoothBtn.UserClick();
}
BENCHMARK(BM_WindowSmoothClick)->Unit(benchmark::kMillisecond);

void BM_WindowPaint(benchmark::State& state) {
    ResolutionOneWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.form.CurrentPicture());
}
BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);

// A press on the figure: the point under the pointer is found and the plot redrawn.
void BM_WindowMousePress(benchmark::State& state) {
    ResolutionOneWindow w;
    kelvara::forms::MouseEvent m;
    m.X = m.Y = Size / 2;
    for (auto _ : state)
        w.form.PaintBox2.UserMouseDown(m);
}
BENCHMARK(BM_WindowMousePress)->Unit(benchmark::kMillisecond);

void BM_WindowReload(benchmark::State& state) {
    ResolutionOneWindow w;
    for (auto _ : state)
        w.form.ReloadButton.UserClick();
}
BENCHMARK(BM_WindowReload)->Unit(benchmark::kMillisecond);

} // namespace
