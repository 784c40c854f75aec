// "Load SC Constants Fit Input" and "Fit SC constants" (expert functions of the
// "DEC/Stress/Strain" tab): the fit input (.dec) goes into ORTN, the fit record, the
// constants grid and the worksheet; the fit runs in passes of MAXITER
// Levenberg-Marquardt steps, each pass followed by "Continue?", and appends its
// result to the input's name + ".res".
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/interaction_model.hpp"
#include "files/dec_file.hpp"
#include "files/fit_result_file.hpp"
#include "kelvara/mainform.hpp"
#include "stress/mrq_fit.hpp"
#include "stress/sc_fit_model.hpp"

namespace kelvara::mainform {

namespace {

// Rows of the constants grid: row 1 holds the 21 single-crystal constants, row 7 the progress line
// (its column 2 is also read as the steps per pass) and row 8 the 21 aggregate constants; columns
// 9 to 11 are the worksheet's measured, uncertainty and calculated values.
constexpr int SingleCrystalRow = 1;
constexpr int ProgressRow = 7;
constexpr int AggregateRow = 8;
constexpr int MeasuredColumn = 9, UncertaintyColumn = 10, CalculatedColumn = 11;
constexpr int DecFilterIndex = 3;

constexpr const char* DecDialogTitle =
    "Load a *.DEC input file with measured stress factors to start fitting SC constants";
constexpr const char* NoStepsMessage =
    "The number of steps per pass (MAXITER, the fit input or the cell right of \"Iter:\" in "
    "the constant grid) must be at least 1!";

std::string Fixed(Extended value, int decimals) {
    return core::FloatToStrF(value, core::FloatFormat::Fixed, 15, decimals);
}

// The constants a[offset + 1 .. offset + 21] as a packed vector.
FloatVec BlockOf(const FloatVec& a, int offset) {
    FloatVec v;
    // Both the source and the result are 1-based: offset 0 gives the single-crystal block,
    // stress::MatrixParameterOffset the aggregate block.
    for (int n = 1; n <= 21; ++n)
        v[n] = a[offset + n];
    return v;
}

} // namespace

void TMainForm::Button2Click() {
    OpenDialog1.Title = DecDialogTitle;
    OpenDialog1.FilterIndex = DecFilterIndex;
    if (!OpenDialog1.Execute()) return;
    const std::string path = OpenDialog1.FileName;
    // The file is read into a DecFile first, so a file that fails to read leaves ORTN, FitRec and
    // FitInputFile as they were.
    files::DecFile dec;
    std::string error;
    if (!files::ReadDecFile(path, stress::MaxFitData, dec, error)) {
        Ui().Inform(error);
        return;
    }
    auto fresh = std::make_unique<FitRecord>();
    files::ApplyDecFile(dec, *ORTN, *fresh);
    FitRec = std::move(fresh);
    FitInputFile = path;
    ShowFitInput();
    // FitSCConstantsBtnClick does nothing while FitInputFile is empty, so fitting is possible only
    // after a load gets this far.
    FitSCConstantsBtn.SetEnabled(true);
    StatusBar1.SetPanelText(0, "SC constants fit input loaded: " + path);
}

void TMainForm::ShowFitInput() {
    const FitRecord& fit = *FitRec;
    InitRotationGrid(BlockOf(fit.a, 0), SingleCrystalRow);
    InitRotationGrid(BlockOf(fit.a, stress::MatrixParameterOffset), AggregateRow);
    CalcBulkConst();
    // The worksheet in the Fij layout, emptied, one row per measurement.
    if (!UseFij.Checked()) UseFij.SetChecked(true);
    // Row 0 and column 0 hold titles and row numbers and are kept.
    for (int r = 1; r < StrainGrid.RowCount(); ++r)
        for (int c = 1; c < StrainGrid.ColCount(); ++c)
            StrainGrid.SetCells(c, r, "");
    // Fit arrays are 1-based, one entry per measurement: hkl shows as whole numbers, angles go
    // from radians to degrees, and strains are scaled by 1e3, so a z of 0.0012 shows as "1.2000".
    for (int i = 1; i <= ORTN->ndata; ++i) {
        const hklarray& h = fit.hkl[i];
        StrainGrid.SetCells(2, i, Fixed(h(1), 0) + " " + Fixed(h(2), 0) + " " + Fixed(h(3), 0));
        StrainGrid.SetCells(3, i, Fixed(core::RadToDeg(fit.phi[i]), 1));
        StrainGrid.SetCells(4, i, Fixed(core::RadToDeg(fit.psi[i]), 1));
        StrainGrid.SetCells(MeasuredColumn, i, Fixed(fit.z[i] * 1e3L, 4));
        StrainGrid.SetCells(UncertaintyColumn, i, Fixed(fit.sig[i] * 1e3L, 4));
    }
}

void TMainForm::ShowFitProgress(int counter, const std::string& note) {
    const FitRecord& fit = *FitRec;
    auto number = [](Extended v) { return core::FloatToStrF(v, core::FloatFormat::Fixed, 7, 2); };
    // Column 2 gets the counter, and ReadFitStart reads that same cell as the steps per pass, so
    // unless it is edited, the counter shown last becomes the steps of the next fit.
    const std::string row[6] = {"Iter:",   std::to_string(counter), "Chisq:", number(fit.chisq),
                                "alamda:", number(fit.alamda)};
    for (int c = 1; c <= 6; ++c)
        RotationGrid.SetCells(c, ProgressRow, row[c - 1]);
    for (int i = 1; i <= ORTN->ndata; ++i)
        StrainGrid.SetCells(CalculatedColumn, i, Fixed(fit.calc[i] * 1e3L, 3));
    std::string status =
        "Iteration " + std::to_string(counter) + " of " + std::to_string(fit.MAXITER);
    if (!note.empty()) status += " - " + note;
    StatusBar1.SetPanelText(2, status);
    // The constants rows and bulk constants are redrawn after every step, and Repaint makes each
    // step visible while the loop still runs.
    InitRotationGrid(BlockOf(fit.a, 0), SingleCrystalRow);
    InitRotationGrid(BlockOf(fit.a, stress::MatrixParameterOffset), AggregateRow);
    CalcBulkConst();
    Repaint();
}

// The constants of the grid (edited after loading) and the steps per pass: false after
// a message when there are no steps to take.
bool TMainForm::ReadFitStart() {
    FitRecord& fit = *FitRec;
    FloatVec crystal, matrix;
    // Edits made in the grid after loading replace the constants from the fit input.
    ReadRotationGrid(crystal, SingleCrystalRow);
    ReadRotationGrid(matrix, AggregateRow);
    for (int n = 1; n <= 21; ++n) {
        fit.a[n] = crystal[n];
        fit.a[stress::MatrixParameterOffset + n] = matrix[n];
    }
    Integer steps = 0;
    // Only a cell that parses replaces MAXITER; otherwise the value from the fit input stays.
    if (core::ParseWordInteger(RotationGrid.Cells(2, ProgressRow), 1, steps) == 0)
        fit.MAXITER = steps;
    if (fit.MAXITER <= 0) {
        Ui().Inform(NoStepsMessage);
        return false;
    }
    // The constants are passed through stress::SymmetrizeParameters with the crystal record before
    // any step uses them.
    stress::SymmetrizeParameters(fit.a, *ORTN);
    return true;
}

void TMainForm::RunFitPass(stress::FitModel& model) {
    FitRecord& fit = *FitRec;
    const int n = ORTN->ndata;
    // A negative alamda asks MrqStep for the starting step; MrqStep leaves it negative when it
    // takes no step.
    fit.alamda = -1;
    const stress::MrqResult start = stress::MrqStep(fit, model, n);
    // A list naming parameters the record does not have takes no step at all.
    if (fit.alamda < 0) {
        ShowFitProgress(0, start.text);
        return;
    }
    int counter = 0;
    ShowFitProgress(counter, start.singular ? stress::SingularFitMessage : start.text);
    while (counter < fit.MAXITER) {
        const Extended before = fit.chisq;
        const stress::MrqResult r = stress::MrqStep(fit, model, n);
        // A rise in chisq resets the counter, so a pass ends only after MAXITER steps in a row
        // without a rise: with MAXITER 3 and chisq going down, up, down, down, down, the counter
        // runs 1, 0, 1, 2, 3, which is five steps.
        counter = fit.chisq > before ? 0 : counter + 1;
        ShowFitProgress(counter, r.singular ? stress::SingularFitMessage : start.text);
    }
}

void TMainForm::FitSCConstantsBtnClick() {
    OrientationsRec& o = *ORTN;
    FitRecord& fit = *FitRec;
    if (FitInputFile.empty()) return;
    StatusBar1.SetPanelText(1, "Fitting single crystal constants using " + FitInputFile);
    // The record is prepared before the model is built: hkl list index, integration intervals from
    // the field, and crystal data from the cell.
    SetListIndexfromSS();
    StatusBar1.SetPanelText(2, "");
    Integer intervals = 0;
    core::ParseInteger(IntegIntervals.Text(), intervals);
    o.IIntervls = intervals;
    crystallography::BuildCrystalData(o.Cryst);
    if (!ReadFitStart()) return;

    const Integer code = FCode();
    // The model takes the current grain-interaction code and the "Use ODF" choice. Probing the
    // first measurement's stress factor finds a model that yields no finite value before any pass
    // runs.
    stress::SCFitModel model(o, code, UseODFBtn.Checked());
    model.SetConstants(fit.a);
    if (!std::isfinite(model.F11(1, fit))) {
        Ui().Inform("The grain-interaction model " + elasticity::ModelName(code) +
                    " gives no stress factors for this fit; choose another model.");
        return;
    }
    // Passes repeat until the user answers No, which is also the default answer.
    do {
        RunFitPass(model);
    } while (Ui().Ask(forms::MessageKind::Confirmation, "Continue?",
                      {forms::Answer::Yes, forms::Answer::No},
                      forms::Answer::No) != forms::Answer::No);

    // The call with alamda 0 ends the fit. Its singular flag decides whether the correlation
    // matrix is computed and how the result block is written.
    fit.alamda = 0;
    const stress::MrqResult last = stress::MrqStep(fit, model, o.ndata);
    if (last.singular)
        StatusBar1.SetPanelText(2, stress::SingularFitMessage);
    else if (last.error != 0)
        StatusBar1.SetPanelText(2, last.text);
    if (!last.singular) stress::CorrelationMatrix(fit);
    // The calculated values of the final constants.
    model.SetConstants(fit.a);
    for (int i = 1; i <= o.ndata; ++i)
        fit.calc[i] = model.F11(i, fit);
    std::string error;
    // The block is appended, so each fit adds to the same .res file beside the input.
    if (!files::AppendFitResult(FitInputFile + ".res",
                                files::FitResultBlock(fit, o, o.ndata, !last.singular), error))
        Ui().Error(error);
}

} // namespace kelvara::mainform
