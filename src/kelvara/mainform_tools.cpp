// The plasticity surveys of the hidden Special Settings: Schmid factors of grains in the
// aggregate, rate-sensitive Taylor factors and grain elongation. Each runs on every core
// while the status bar shows how far it is and how long it will still take; the user may
// stop it, and then nothing is written.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/progress_text.hpp"
#include "plasticity/plasticity_surveys.hpp"

namespace kelvara::mainform {

namespace {

// Runs the survey with its progress in the status bar and writes its text to `fileName`
// in the current folder; a stopped survey writes nothing, so a file of an earlier run
// stays whole. True when the file was written.
bool RunSurveyToFile(TMainForm& form, const std::string& title, const char* fileName,
                     const plasticity::OrientationGrid& grid,
                     const std::function<std::string(const EulerAnglesRec&)>& line) {
    form.StatusBar1.SetPanelText(1, "Stop (or Esc) ends the survey without writing.");
    forms::StoppableCommand command(form.Ui());
    const plasticity::SurveyOutcome outcome =
        plasticity::RunOrientationSurvey(grid, line, [&](const plasticity::SurveyProgress& p) {
            form.StatusBar1.SetPanelText(0, ProgressText(title, p));
            return !command.StopRequested();
        });
    form.StatusBar1.SetPanelText(1, "");
    if (!outcome.complete) {
        form.StatusBar1.SetPanelText(0, title + " stopped after " +
                                            std::to_string(outcome.progress.done) + " of " +
                                            std::to_string(outcome.progress.total) + ".");
        form.StatusBar1.SetPanelText(1, std::string(fileName) + " not written.");
        return false;
    }
    std::string error;
    if (!files::ReplaceFileContents(fileName, outcome.text, error)) {
        form.StatusBar1.SetPanelText(0, title + ": " + fileName + " not written.");
        form.Ui().Error(title + ": the results were not written: " + error);
        return false;
    }
    form.StatusBar1.SetPanelText(0, std::string(fileName) + " written: " +
                                        std::to_string(outcome.progress.total) + " orientations.");
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(outcome.progress.elapsed).count();
    form.StatusBar1.SetPanelText(1, "computation time: " + std::to_string(ms) + " ms.");
    return true;
}

} // namespace

void TMainForm::BindToolsEvents() {
    SchmidtFactorBtn.OnClick = [this] { SchmidtFactorBtnClick(); };
    TaylorFactorBtn.OnClick = [this] { TaylorFactorBtnClick(); };
    Button5.OnClick = [this] { Button5Click(); };
    TexturedFactorBtn.OnClick = [this] { TexturedFactorBtnClick(); };
    ComponentFractionBtn.OnClick = [this] { ComponentFractionBtnClick(); };
}

// The grain's stress from the elastic state of the "DEC/Stress/Strain" tab (crystal and
// aggregate constants, grain shape), so CalcInit reads that tab first.
void TMainForm::SchmidtFactorBtnClick() {
    CalcInit();
    // The workers read a private copy of the four tensors they need.
    auto elastic = std::make_unique<OrientationsRec>();
    elastic->Lr = ORTN->Lr;
    elastic->L = ORTN->L;
    elastic->M = ORTN->M;
    elastic->W = ORTN->W;
    const plasticity::SlipModel model = plasticity::BccSlipModel();
    RunSurveyToFile(*this, SchmidtFactorBtn.Caption(), plasticity::SchmidFactorFileName,
                    plasticity::SchmidFactorGrid(), [&](const EulerAnglesRec& degrees) {
                        return plasticity::SchmidFactorLine(*elastic, model, degrees);
                    });
}

// The relaxed rate-sensitive Taylor factor of every orientation. An orientation without
// a factor (its solve did not converge) is counted and reported once the file is written;
// its line says so in place of the numbers.
void TMainForm::TaylorFactorBtnClick() {
    const plasticity::SlipModel model = plasticity::BccSlipModel();
    std::atomic<int> unsolved{0};
    const bool written =
        RunSurveyToFile(*this, TaylorFactorBtn.Caption(), plasticity::TaylorFactorFileName,
                        plasticity::TaylorFactorGrid(), [&](const EulerAnglesRec& degrees) {
                            std::string line = plasticity::TaylorFactorLine(model, degrees);
                            if (!plasticity::HasTaylorFactor(line)) ++unsolved;
                            return line;
                        });
    if (written && unsolved > 0)
        Ui().Warn(TaylorFactorBtn.Caption() + ": " + std::to_string(unsolved.load()) + " of " +
                  std::to_string(plasticity::TaylorFactorGrid().Size()) +
                  " orientations have no relaxed rate-sensitive Taylor factor; their lines in " +
                  plasticity::TaylorFactorFileName + " say \"" +
                  plasticity::TaylorNotConvergedText + "\" or \"" +
                  plasticity::TaylorNotAccommodatedText + "\" instead of a number.");
}

void TMainForm::Button5Click() {
    const plasticity::SlipModel model = plasticity::BccSlipModel();
    RunSurveyToFile(
        *this, Button5.Caption(), plasticity::ElongationFileName, plasticity::ElongationGrid(),
        [&](const EulerAnglesRec& degrees) { return plasticity::ElongationLine(model, degrees); });
}

} // namespace kelvara::mainform
