// "Calc Stress", "Calc Strain" and "Load Fij" of the "DEC/Stress/Strain" tab: the
// worksheet's cells go to the stress evaluation, the strain prediction or come from a
// stress factor file; the results go back into the worksheet.
#include "kelvara/mainform.hpp"
#include "kelvara/stress_results_table.hpp"

#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "files/stress_factor_file.hpp"
#include "files/worksheet_columns.hpp"
#include "stress/iso_stress_fit.hpp"
#include "stress/strain_prediction.hpp"

namespace kelvara::mainform {

void TMainForm::BindStressEvents() {
    StressBtn.OnClick = [this] { StressBtnClick(); };
    StrainBtn.OnClick = [this] { StrainBtnClick(); };
    LoadFij.OnClick = [this] { LoadFijClick(); };
    Button2.OnClick = [this] { Button2Click(); };
    FitSCConstantsBtn.OnClick = [this] { FitSCConstantsBtnClick(); };
    CheckBox* boxes[] = {&sig11box, &sig22box, &sig33box, &sig23box, &sig13box, &sig12box};
    for (int i = 0; i < 6; ++i)
        boxes[i]->OnClick = [this, i] { FixStressBoxClick(i); };
}

// A component that becomes fixed is held at the value of its cell in each result row.
// Where that cell still holds the last fit's result for it, the value would be a stale
// result, not one the user chose: it is set to 0 (the usual assumption, as in a fresh
// worksheet) and marked fixed, in view before the next Calc Stress.
void TMainForm::FixStressBoxClick(int component) {
    const CheckBox* boxes[] = {&sig11box, &sig22box, &sig33box, &sig23box, &sig13box, &sig12box};
    if (!boxes[component]->Checked()) return;
    const int col = GetStringGridColNum(files::StressColumnTitles[component]);
    std::erase_if(fittedStressCells_, [&](const FittedStressCell& cell) {
        if (cell.component != component) return false;
        if (StrainGrid.Cells(col, cell.row) == cell.text) {
            StrainGrid.SetCells(col, cell.row, "0");
            StrainGrid.SetCells(col + 1, cell.row, stress::FixedMark);
        }
        return true;
    });
}

void TMainForm::StressBtnClick() {
    stress::StressFitSettings settings;
    settings.flags = FixFreeBoxes();

    const stress::StressEvaluation ev =
        stress::EvaluateStress(files::ReadWorksheetTexts(StrainGrid, UseFij.Checked()), settings);
    files::WriteStressResults(StrainGrid, ev.datasets);
    StressResultContext context;
    for (const auto& [key, value] : CalculationProvenance()) {
        if (key == "phase") context.phase = value;
        if (key == "model") context.model = value;
        if (key == "ODF") context.odf = value;
    }
    FillStressResultGrid(StressResultGrid, ev.datasets, context);
    fittedStressCells_.clear();
    for (const stress::StressDatasetResult& ds : ev.datasets) {
        if (ds.fit.error != stress::StressFitError::None) continue;
        for (int i = 0; i < 6; ++i)
            if (!ds.fit.fixed[i + 1])
                fittedStressCells_.push_back(
                    {ds.resultRow, i,
                     StrainGrid.Cells(GetStringGridColNum(files::StressColumnTitles[i]),
                                      ds.resultRow)});
    }
    SizeStrainGridColumns();
    // The constants of the DEC layout pass through the record, which keeps those of
    // the last row read.
    if (ev.decsRead) {
        ORTN->s1 = ev.lastS1;
        ORTN->s2 = ev.lastS2;
    }
    if (!ev.message.empty()) {
        Ui().Inform(ev.message);
        return;
    }
    // Bring the results into view.
    StrainGrid.SetCol(GetStringGridColNum("sig_xy"));
    StrainGrid.MoveTo(GetStringGridColNum("sig_xx") - 1, 1);
}

void TMainForm::StrainBtnClick() {
    stress::StrainPredictionSettings settings;
    settings.subtractEps0 = eps0box.Checked();
    Integer intervals = 0;
    settings.initialPendingErrors = core::ParseInteger(IntegIntervals.Text(), intervals);

    const stress::StrainPrediction p =
        stress::PredictStrains(files::ReadWorksheetTexts(StrainGrid, UseFij.Checked()), settings);
    files::WriteStrainPrediction(StrainGrid, p);
    if (p.decsRead) {
        ORTN->s1 = p.lastS1;
        ORTN->s2 = p.lastS2;
    }
    if (p.directionSet) ORTN->SamplePolAngles = p.direction;
    StatusBar1.SetPanelText(1, p.status);
    Repaint();
    if (!p.message.empty()) Ui().Inform(p.message);
}

void TMainForm::LoadFijClick() {
    const forms::Answer go = Ui().AskOkCancel(
        forms::MessageKind::Information,
        "Ensure that SFF file contains file names for ODFs or a uniform ODF will be assumed.All "
        "calculation will be performed immediately, so make sure that you have selected the "
        "model, grain shape and hkl you want.");
    if (go != forms::Answer::Ok) return;
    OpenDialog1.Title = "Load a Stress Factor File.";
    OpenDialog1.FilterIndex = 5; // "Stress Factor File", *.sff
    if (!OpenDialog1.Execute()) return;

    files::StressFactorFile file;
    const files::StressFactorLoadResult r = files::LoadFIJFile(OpenDialog1.FileName, file);
    if (r.status == files::StressFactorLoadStatus::BadHeader) {
        Ui().Warn(r.message);
        Ui().Inform("Stress Factors NOT read. Check file and type!");
        return;
    }
    if (r.status != files::StressFactorLoadStatus::Loaded) {
        Ui().Error(r.message);
        return;
    }
    // The worksheet switches to the Fij titles only for a file it takes, so that a
    // refused file leaves every cell as it was.
    UseFij.SetChecked(true);
    // Calc DEC reads the model code, grain shape and ODF file name back from the cell.
    const std::string hkl =
        czhkl.Text() + " " + std::to_string(FCode()) + " " + GrainshapeEdit.Text();
    files::FillStressFactorRows(StrainGrid, file, hkl);
    StatusBar1.SetPanelText(0, "Stress Factors loaded: " + OpenDialog1.FileName);
    OpenDialog1.Title.clear();
}

} // namespace kelvara::mainform
