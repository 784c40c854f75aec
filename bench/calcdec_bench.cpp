// Texture-weighted stress factors: one worksheet row (the ODF fibre integral shown as
// I(ODF) and the ODF-weighted grain compliance of one model, default 10 intervals) and a
// whole textured worksheet of 400 rows through "Calc DEC", for iron with a real ODF
// (MTEX export of a cubic texture).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "texture/average_grain_compliance.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/mtex_odf_reader.hpp"
#include "texture/popla_odf_reader.hpp"

using namespace kelvara;

namespace {

const std::string ODFFile = std::string(KELVARA_FIXTURES) + "/external/mtex/odf.mtex";

// Iron (C11 = 237, C12 = 141, C44 = 116 GPa) in its self-consistent aggregate of
// spherical grains, reflection 211, with the ODF of ODFFile in use.
OrientationsRec TexturedIron() {
    OrientationsRec rec;
    rec.Cryst.a = rec.Cryst.b = rec.Cryst.c = 2.866L;
    rec.Cryst.alpha = rec.Cryst.beta = rec.Cryst.gamma = core::Pi / 2;
    rec.Cryst.SYS = 1;
    crystallography::BuildCrystalData(rec.Cryst);
    rec.hkl = {{2, 1, 1}};
    crystallography::PlaneNormalAngles(rec.Cryst, 2, 1, 1, rec.CrystPolAngles.phi,
                                       rec.CrystPolAngles.psi);
    FloatVec v;
    v[1] = v[16] = v[21] = 237;
    v[4] = v[6] = v[18] = 141;
    v[7] = v[12] = v[19] = 116;
    elasticity::CalcIsoMaConst(rec, v, elasticity::model::Kroener);
    rec.L = core::ExpandCijkl(v);
    rec.AxisLength = {1, 1, 1};
    rec.SYMMETRY = 0;
    elasticity::UpdateEshelby(rec);
    rec.InvSym = 10;
    texture::LoadODFMTEX(ODFFile, rec, texture::ExpandModeOperators,
                         [](const std::string&) { return false; });
    rec.UseODF = true;
    return rec;
}

// One row as Calc DEC computes it: the fibre's ODF (I(ODF)) and the weighted mean of the
// model's grain compliance over that fibre with the default 10 intervals, then its
// stress factors.
void TexturedRow(benchmark::State& state) {
    OrientationsRec rec = TexturedIron();
    const Integer code = static_cast<Integer>(state.range(0));
    const Extended psi = 0.6L, phi = 0.4L;
    for (auto _ : state) {
        const texture::FibreODF fibre(rec, {.phi = core::Radians(phi), .psi = core::Radians(psi)},
                                      {.phi = core::Radians(rec.CrystPolAngles.phi),
                                       .psi = core::Radians(rec.CrystPolAngles.psi)});
        const Extended intensity = fibre.Integral();
        Tensor4 B;
        texture::InitElastConst(
            rec, B, code, {.phi = core::Radians(phi), .psi = core::Radians(psi)}, 10, true, &fibre);
        benchmark::DoNotOptimize(intensity);
        benchmark::DoNotOptimize(
            core::StressFactors(B, {.phi = core::Radians(phi), .psi = core::Radians(psi)}));
    }
    state.SetLabel(elasticity::ModelName(code));
}
BENCHMARK(TexturedRow)->DenseRange(1, 4)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);

// Iron's record with the popLA ODF of rolled copper (Cu_roll.SOD, peaks near 100
// m.r.d.) in use: the sharp texture is what the fibre integration has to resolve.
OrientationsRec CuRollIron() {
    OrientationsRec rec = TexturedIron();
    texture::ReadPopLAODF(std::string(KELVARA_FIXTURES) + "/external/lanl-vpsc/Cu_roll.SOD", rec,
                          texture::ExpandModeOperators);
    rec.UseODF = true;
    return rec;
}

// One row with the copper ODF of CuRollIron.
void CuRollRow(benchmark::State& state) {
    OrientationsRec rec = CuRollIron();
    const Integer code = static_cast<Integer>(state.range(0));
    const Extended psi = 0.6L, phi = 0.4L;
    for (auto _ : state) {
        const texture::FibreODF fibre(rec, {.phi = core::Radians(phi), .psi = core::Radians(psi)},
                                      {.phi = core::Radians(rec.CrystPolAngles.phi),
                                       .psi = core::Radians(rec.CrystPolAngles.psi)});
        const Extended intensity = fibre.Integral();
        Tensor4 B;
        texture::InitElastConst(
            rec, B, code, {.phi = core::Radians(phi), .psi = core::Radians(psi)}, 10, true, &fibre);
        benchmark::DoNotOptimize(intensity);
        benchmark::DoNotOptimize(
            core::StressFactors(B, {.phi = core::Radians(phi), .psi = core::Radians(psi)}));
    }
    state.SetLabel(elasticity::ModelName(code));
}
BENCHMARK(CuRollRow)->DenseRange(1, 4)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);

// The ODF along the fibre of a CuRollRow alone: crossings, Gauss nodes, their ODF
// values and I(ODF), by the kernel of the argument (0 double, 1 extended).
void CuRollFibreODF(benchmark::State& state) {
    const OrientationsRec rec = CuRollIron();
    const auto kernel =
        state.range(0) == 0 ? texture::FibreKernel::Double : texture::FibreKernel::Extended;
    for (auto _ : state) {
        const texture::FibreODF fibre(rec, {.phi = core::Radians(0.4L), .psi = core::Radians(0.6L)},
                                      {.phi = core::Radians(rec.CrystPolAngles.phi),
                                       .psi = core::Radians(rec.CrystPolAngles.psi)},
                                      kernel);
        benchmark::DoNotOptimize(fibre.Integral());
    }
}
BENCHMARK(CuRollFibreODF)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The node weights of that fibre for the turn counts a converging row asks for one
// after the other (M, M / 2, then doubling), on a fibre built afresh (not timed) for
// every sequence; the double kernel.
void CuRollFibreNodeWeights(benchmark::State& state) {
    const OrientationsRec rec = CuRollIron();
    std::vector<Extended> c;
    for (auto _ : state) {
        state.PauseTiming();
        const texture::FibreODF fibre(rec, {.phi = core::Radians(0.4L), .psi = core::Radians(0.6L)},
                                      {.phi = core::Radians(rec.CrystPolAngles.phi),
                                       .psi = core::Radians(rec.CrystPolAngles.psi)});
        state.ResumeTiming();
        for (int M : {20, 10, 40, 80, 160}) {
            fibre.NodeWeights(M, c);
            benchmark::DoNotOptimize(c.data());
        }
    }
}
BENCHMARK(CuRollFibreNodeWeights)->Unit(benchmark::kMicrosecond);

// The ODF-weighted mean alone (no I(ODF)), to separate the two costs of a row.
void AverageGrainComplianceOnly(benchmark::State& state) {
    OrientationsRec rec = TexturedIron();
    rec.SamplePolAngles = {0.4L, 0.6L};
    rec.IIntervls = 10;
    const Integer code = static_cast<Integer>(state.range(0));
    for (auto _ : state) {
        FloatVec v;
        texture::AverageGrainCompliance(rec, v, code);
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(elasticity::ModelName(code));
}
BENCHMARK(AverageGrainComplianceOnly)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// "Calc DEC" of the window on a worksheet of 400 rows (four reflections, phi in steps
// of 18 degrees, psi in steps of 9 degrees) with the ODF in use and the default
// Kroener button: everything a user waits for, grid texts and progress included.
void TexturedWorksheet400(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kelvara_calcdec_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ostringstream out;
    forms::BatchUiServices ui(out);
    auto w = std::make_unique<mainform::TMainForm>(ui, dir, std::vector<std::string>{});
    w->PageControl1.UserSelect(1);
    texture::LoadODFMTEX(ODFFile, *w->ORTN, texture::ExpandModeOperators,
                         [](const std::string&) { return false; });
    w->UseODFBtn.SetChecked(true);
    w->KroenerBtn.UserClick();
    w->IsoTensor.UserClick(); // the self-consistent aggregate
    constexpr int Rows = 400;
    w->StrainGrid.SetRowCount(Rows + 2);
    const char* reflections[] = {"2 1 1", "1 1 0", "2 0 0", "3 2 1"};
    for (int r = 1; r <= Rows; ++r) {
        w->StrainGrid.SetCells(1, r, std::to_string(1 + r % 4));
        w->StrainGrid.SetCells(2, r, reflections[r % 4]);
        w->StrainGrid.SetCells(3, r, std::to_string(18 * (r % 20)));
        w->StrainGrid.SetCells(4, r, std::to_string(9 * (r % 10)));
    }
    w->StrainGrid.SetCells(4, Rows + 1, " ");
    for (auto _ : state)
        w->FijBtn.UserClick();
    state.SetLabel(w->StatusBar1.PanelText(1));
    w.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(TexturedWorksheet400)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole "Calc DEC" click as a user meets it after "Load ODF" of a popLA ODF of the
// full phi1 range (Cu_roll.SOD: rolled copper, triclinic sample class), 400 rows, with
// the model of the argument; CalcInit and its Eshelby tensors included.
void CuRollWorksheet400(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kelvara_calcdec_cu_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ostringstream out;
    forms::BatchUiServices ui(out);
    auto w = std::make_unique<mainform::TMainForm>(ui, dir, std::vector<std::string>{});
    w->PageControl1.UserSelect(1);
    const auto loadODF = [&] {
        ui.QueueFile(
            {false, {std::string(KELVARA_FIXTURES) + "/external/lanl-vpsc/Cu_roll.SOD"}, 1});
        for (int k = 0; k < 4; ++k)
            ui.QueueAnswer(forms::Answer::NoToAll);
        w->LoadBtn.UserClick();
    };
    loadODF();
    if (w->ORTN->ODFNUMP < 1) state.SkipWithError("Cu_roll.SOD not loaded");
    (state.range(0) == 2 ? w->ReussBtn : w->KroenerBtn).UserClick();
    constexpr int Rows = 400;
    w->StrainGrid.SetRowCount(Rows + 2);
    const char* reflections[] = {"2 2 0", "3 1 1", "1 1 1", "2 0 0"};
    for (int r = 1; r <= Rows; ++r) {
        w->StrainGrid.SetCells(1, r, std::to_string(1 + r % 4));
        w->StrainGrid.SetCells(2, r, reflections[r % 4]);
        w->StrainGrid.SetCells(3, r, std::to_string(18 * (r % 20)));
        w->StrainGrid.SetCells(4, r, std::to_string(9 * (r % 10)));
    }
    w->StrainGrid.SetCells(4, Rows + 1, " ");
    for (auto _ : state) {
        // Every click follows a Load ODF of its own (not timed).
        state.PauseTiming();
        loadODF();
        state.ResumeTiming();
        w->FijBtn.UserClick();
    }
    state.SetLabel(w->StatusBar1.PanelText(1));
    w.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(CuRollWorksheet400)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
