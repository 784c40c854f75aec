// "Calc Cij (ODF)": the aggregate stiffness of the textured sample from the
// single-crystal constants, weighted by the ODF (integration over orientation space) or
// by weighted grains (a WTS list or a random orientation set weighted by the ODF), with
// the selected grain-interaction model. The self-consistent models run one pass at a
// time and ask whether to go on; every loop shows its progress in the status bar, and a
// self-consistent pass may be stopped (the passes before it are kept).
#include <chrono>
#include <optional>
#include <string>

#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/mainform_texture.hpp"
#include "kelvara/progress_text.hpp"
#include "texture/grain_averages.hpp"
#include "texture/kroener_texture.hpp"
#include "texture/orientation_average.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/random_orientations_reader.hpp"

namespace kelvara::mainform {

namespace {

constexpr int SingleCrystalRow = 1;
constexpr int AggregateRow = 8;
constexpr int MessagePanel = 1;
constexpr int TimePanel = 2;
// Loops shorter than this show no progress.
constexpr auto QuietTime = std::chrono::milliseconds(200);

// The whole number typed into a field, or a message naming the field.
std::optional<Integer> WholeNumber(TMainForm& w, const std::string& text, const std::string& name) {
    Integer value = 0;
    if (core::TryParseInteger(text, value)) return value;
    w.Ui().Inform("\"" + text + "\" is not a whole number (" + name + ").");
    return std::nullopt;
}

// The progress of a loop in the status bar; with a command, the user's stop request
// ends the loop.
core::ProgressReport StatusProgress(TMainForm& w, const std::string& title,
                                    forms::StoppableCommand* command = nullptr) {
    return [&w, title, command](const core::LoopProgress& p) {
        if (p.elapsed >= QuietTime) w.StatusBar1.SetPanelText(MessagePanel, PercentText(title, p));
        if (command != nullptr) return !command->StopRequested();
        if (p.elapsed >= QuietTime) w.Repaint();
        return true;
    };
}

Tensor4 Mean(const Tensor4& a, const Tensor4& b) {
    Tensor4 m;
    for (std::size_t i = 0; i < m.v.size(); ++i)
        m.v[i] = (a.v[i] + b.v[i]) / 2;
    return m;
}

} // namespace

// The grains of the calculation into `record`: a WTS list when "Read WTS file" is
// ticked, else the random set of the selected size when grains are used. False after
// the message when there are none.
bool TMainForm::ReadCalcCijGrains(OrientationsRec& record) {
    if (ReadWtsBox.Checked()) {
        Integer status = 1;
        std::string problem;
        readwtsfile(*this, record, status, &problem);
        if (status != 0) {
            StatusBar1.SetPanelText(MessagePanel, "Error reading WTS file.");
            if (!problem.empty()) Ui().Inform(problem);
            return false;
        }
        StatusBar1.SetPanelText(MessagePanel, std::to_string(record.GOrient.weight.size()) +
                                                  " orientations read.");
        return true;
    }
    if (!MaConstUseGrains.Checked()) return true;
    const auto count = WholeNumber(*this, OrtDistBox.Text(), "number of grain orientations");
    if (!count) return false;
    const std::string file = (programDir_ / texture::RandomOrientationFileName(*count)).string();
    const std::string problem = texture::ReadRandomOrientations(record, file, *count);
    if (!problem.empty()) {
        StatusBar1.SetPanelText(MessagePanel, " ");
        Ui().Inform(problem);
        return false;
    }
    return true;
}

// The Voigt (stiffness) or Reuss (compliance, then inverted) average of the grains or of
// the ODF. Without grains the Reuss average also sets M of ORTN.
bool TMainForm::CalcCijAverage(OrientationsRec& grains, bool reuss, Tensor4& result) {
    if (ORTN->UseGrains) {
        const bool ok = reuss ? texture::GrainsReussAverage(result, grains)
                              : texture::GrainsVoigtAverage(result, grains);
        if (!ok) Ui().Inform("The weights of the grains add up to 0: no average.");
        return ok;
    }
    const std::string title = reuss ? "Reuss average" : "Voigt average";
    Tensor4 mean;
    if (!texture::OrientationAverage(
            *ORTN, mean, reuss ? texture::AverageMode::Compliance : texture::AverageMode::Stiffness,
            StatusProgress(*this, title))) {
        Ui().Inform("The ODF adds up to 0 over orientation space: no average.");
        return false;
    }
    result = mean;
    if (reuss) {
        ORTN->M = mean;
        core::InvertOrPseudoInvert(result, ORTN->SYMMETRY);
    }
    return true;
}

// The self-consistent passes on `tmp`, one per "Continue?"; true when a pass was
// stopped (the passes before it are kept).
bool TMainForm::CalcCijKroener(OrientationsRec& tmp) {
    bool stopped = false;
    Tensor4 T = tmp.L;
    for (int pass = 1;; ++pass) {
        texture::KroenerOutcome outcome;
        {
            forms::StoppableCommand command(Ui());
            outcome = texture::KroenerTexture(
                T, tmp, 1, FCode(),
                StatusProgress(*this, "Self-consistent pass " + std::to_string(pass), &command));
        }
        if (!outcome.complete) {
            StatusBar1.SetPanelText(MessagePanel, "Pass " + std::to_string(pass) +
                                                      " stopped; the passes before it are kept.");
            stopped = true;
            break;
        }
        elasticity::SymmetrizeTensor(T, tmp.SYMMETRY);
        InitRotationGrid(core::PackCijkl(T), AggregateRow);
        StatusBar1.SetPanelText(MessagePanel, " ");
        Repaint();
        const std::string question =
            "Chisq=" + core::FloatToStrF(outcome.err, core::FloatFormat::Fixed, 7, 2) +
            ". Continue?";
        // No is the default, so that a question nobody answers ends the passes.
        if (Ui().AskYesNo(question, forms::Answer::No) != forms::Answer::Yes) break;
    }
    tmp.L = T;
    CopyOrientationsScalars(tmp, *ORTN);
    return stopped;
}

void TMainForm::CalcMaConstBtnClick() {
    const auto start = std::chrono::steady_clock::now();
    StatusBar1.SetPanelText(MessagePanel,
                            "Initializing Eshelby tensors. This will take a few seconds.");
    StatusBar1.SetPanelText(TimePanel, "");
    Repaint();
    const auto intervals = WholeNumber(*this, IntegIntervals.Text(), IntegIntervals.Caption());
    const auto iterations =
        intervals ? WholeNumber(*this, IterNumEdit.Text(), IterNumEdit.Caption()) : std::nullopt;
    if (!intervals || !iterations) {
        StatusBar1.SetPanelText(MessagePanel, " ");
        return;
    }
    if (*intervals < 1 && !MaConstUseGrains.Checked()) {
        StatusBar1.SetPanelText(MessagePanel, " ");
        Ui().Inform("The integration over the ODF needs at least 1 integration interval.");
        return;
    }
    ORTN->IIntervls = *intervals;
    ORTN->Iter = *iterations;
    CalcInit();
    ORTN->UseGrains = MaConstUseGrains.Checked();

    // The grains and the passes work on a private record with private ODF arrays.
    SetSSFromList();
    auto tmp = std::make_unique<OrientationsRec>();
    CopyOrientations(*ORTN, *tmp);
    for (DataVector* a : {&tmp->phi1, &tmp->phi, &tmp->phi2, &tmp->ODF})
        a->Detach();
    if (!ReadCalcCijGrains(*tmp)) return;
    Repaint();

    const Integer code = FCode();
    const elasticity::InteractionModel* row = elasticity::FindModel(code);
    bool stopped = false;
    switch (row != nullptr ? row->textured : elasticity::AggregateRule::None) {
    case elasticity::AggregateRule::Voigt:
    case elasticity::AggregateRule::Reuss: {
        const bool reuss = row->textured == elasticity::AggregateRule::Reuss;
        Tensor4& target = ORTN->UseGrains ? tmp->L : ORTN->L;
        if (!CalcCijAverage(*tmp, reuss, target)) return;
        if (ORTN->UseGrains) CopyOrientationsScalars(*tmp, *ORTN);
        break;
    }
    case elasticity::AggregateRule::Hill: {
        Tensor4 reuss, voigt;
        if (!CalcCijAverage(*tmp, true, reuss) || !CalcCijAverage(*tmp, false, voigt)) return;
        ORTN->L = Mean(reuss, voigt);
        break;
    }
    case elasticity::AggregateRule::SelfConsistent:
        stopped = CalcCijKroener(*tmp);
        break;
    case elasticity::AggregateRule::None: // Vook-Witt: L stays as the grid gave it
        break;
    }

    elasticity::SymmetrizeTensor(ORTN->L, ORTN->SYMMETRY);
    InitRotationGrid(core::PackCijkl(ORTN->Lr), SingleCrystalRow);
    InitRotationGrid(core::PackCijkl(ORTN->L), AggregateRow);
    CalcBulkConst();
    if (!stopped) StatusBar1.SetPanelText(MessagePanel, " ");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    StatusBar1.SetPanelText(TimePanel, "computation time: " + std::to_string(ms) + " ms.");
}

} // namespace kelvara::mainform
