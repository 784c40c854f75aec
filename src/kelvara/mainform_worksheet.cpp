// The worksheet's layout switch and its file: "Fij notation", "Load" and "Save".
#include "kelvara/mainform.hpp"

#include <algorithm>
#include <array>

#include "core/number_format.hpp"
#include "elasticity/interaction_model.hpp"

#include "files/worksheet_columns.hpp"
#include "files/worksheet_file.hpp"
#include "kelvara/stress_results_table.hpp"

namespace kelvara::mainform {

namespace {

// The fix/free boxes in the order of the worksheet file's first line.
std::array<CheckBox*, 8> FlagBoxes(TMainForm& w) {
    return {&w.sig11box, &w.sig22box, &w.sig33box, &w.sig23box,
            &w.sig13box, &w.sig12box, &w.d0box,    &w.eps0box};
}

constexpr const char* PhaseKey = "phase";

// A worksheet computed for another phase than the one selected: the question which
// to use; "Yes" selects the worksheet's phase from the material list.
void AskForPhaseOfWorksheet(TMainForm& w,
                            const std::vector<std::pair<std::string, std::string>>& provenance) {
    for (const auto& [key, phase] : provenance) {
        if (key != PhaseKey || phase == w.CompoundNameBox.Text()) continue;
        const auto& items = w.CompoundNameBox.Items();
        if (std::find(items.begin(), items.end(), phase) == items.end()) {
            w.Ui().Inform("The worksheet was computed for the phase \"" + phase +
                          "\", which the material list does not hold; Calc DEC and Calc "
                          "Stress use the phase selected, \"" +
                          w.CompoundNameBox.Text() + "\".");
            return;
        }
        if (w.Ui().AskYesNo("The worksheet was computed for the phase \"" + phase +
                                "\", the phase selected is \"" + w.CompoundNameBox.Text() +
                                "\". Use \"" + phase + "\" (Yes) or keep \"" +
                                w.CompoundNameBox.Text() + "\" (No)?",
                            forms::Answer::Yes) == forms::Answer::Yes) {
            w.CompoundNameBox.SetText(phase);
            w.CompoundNameBoxClick();
        }
        return;
    }
}

} // namespace

void TMainForm::BindWorksheetEvents() {
    UseFij.OnClick = [this] { UseFijClick(); };
    LoadGridDataBtn.OnClick = [this] { LoadGridDataBtnClick(); };
    SaveGridDataBtn.OnClick = [this] { SaveGridDataBtnClick(); };
}

void TMainForm::UseFijClick() {
    NameStrainGridCols(UseFij.Checked());
}

void TMainForm::SaveGridDataBtnClick() {
    FileDialog dialog(*this, FileDialog::Kind::Save);
    dialog.Title = "Save worksheet as ..";
    dialog.SetFilter("worksheet data|*.tsd|");
    dialog.FileName = "*.tsd";
    if (!dialog.Execute()) return;

    files::WorksheetFlags flags{};
    const auto boxes = FlagBoxes(*this);
    for (int k = 0; k < 8; ++k)
        flags[k] = boxes[k]->Checked();
    files::WorksheetTable table;
    files::CopyWorksheetCells(StrainGrid, table);
    std::string error;
    const bool saved =
        files::SaveWorksheetFile(dialog.FileName, flags, table, error, CalculationProvenance());
    // Empty cells are written as one blank and hold it in the grid from now on.
    for (int r = 0; r < StrainGrid.RowCount(); ++r)
        for (int c = 0; c < StrainGrid.ColCount(); ++c)
            if (StrainGrid.Cells(c, r).empty()) StrainGrid.SetCells(c, r, " ");
    if (!saved) Ui().Error(error);
}

void TMainForm::LoadGridDataBtnClick() {
    FileDialog dialog(*this, FileDialog::Kind::Open);
    dialog.Title = "Load Worksheet file.";
    dialog.SetFilter(ShowHiddenFunctions.Checked()
                         ? "worksheet file|*.tsd|SC constant fit input file|*.dec|"
                         : "worksheet file|*.tsd|");
    dialog.FileName = "*.tsd";
    dialog.MustExist = true;
    if (!dialog.Execute()) return;

    files::WorksheetTable table;
    files::CopyWorksheetCells(StrainGrid, table);
    const files::WorksheetLoadResult r = files::LoadWorksheetFile(dialog.FileName, table);
    if (r.status == files::WorksheetLoadStatus::ReadError) {
        Ui().Error(r.message);
        return;
    }
    // A refused file changes nothing, not even which stresses are fixed.
    if (r.status == files::WorksheetLoadStatus::HeaderMissing) {
        Ui().Inform(r.message);
        return;
    }
    // The boxes of the file fix the values its result rows hold.
    fittedStressCells_.clear();
    const auto boxes = FlagBoxes(*this);
    for (int k = 0; k < 8; ++k)
        boxes[k]->SetChecked(r.flags[k]);
    // The switch follows the file's layout; the titles and cells then come from the
    // file as they stand, and the rows past its end are blank: the file replaces the
    // whole worksheet, the results of the one before included.
    UseFij.SetChecked(r.useFij);
    files::CopyWorksheetCells(table, StrainGrid);
    FillStressResultGrid(StressResultGrid, {});
    SizeStrainGridColumns();
    AskForPhaseOfWorksheet(*this, r.provenance);
}

std::vector<std::pair<std::string, std::string>> TMainForm::CalculationProvenance() {
    const auto joined = [](const std::vector<std::string>& words) {
        std::string text;
        for (const std::string& w : words)
            text += (text.empty() ? "" : " ") + w;
        return text;
    };
    const auto constants = [this, &joined](int rowpos) {
        FloatVec a;
        ReadRotationGrid(a, rowpos);
        std::vector<std::string> words;
        for (int e = 1; e <= 21; ++e)
            words.push_back(core::FloatToStr(a[e]));
        return joined(words);
    };
    std::vector<std::string> fixed;
    const auto boxes = FlagBoxes(*this);
    for (int k = 0; k < 7; ++k)
        if (boxes[k]->Checked()) fixed.push_back(boxes[k]->Caption());
    return {
        {PhaseKey, CompoundNameBox.Text()},
        {"crystal symmetry", CrystalSymmetryBox.Text()},
        {"cell [a b c alpha beta gamma]",
         joined({aEdit.Text(), bEdit.Text(), cEdit.Text(), alphaEdit.Text(), betaEdit.Text(),
                 gammaEdit.Text()})},
        {"single-crystal constants [GPa, 21-vector]", constants(1)},
        {"aggregate constants [GPa, 21-vector]", constants(8)},
        {"model", elasticity::ModelName(FCode()) + " (" + std::to_string(FCode()) + ")"},
        {"grain shape", GrainshapeEdit.Text()},
        {"ODF", UseODFBtn.Checked() && !ODFFile.empty()
                    ? ODFFile + (ODFChecksum.empty() ? "" : " (" + ODFChecksum + ")")
                    : "none"},
        {"sample symmetry", SampleSymmetry.Text()},
        {"integration intervals", IntegIntervals.Text()},
        {"fixed", fixed.empty() ? "none" : joined(fixed)},
        {"subtract eps0", eps0box.Checked() ? "yes" : "no"},
    };
}

} // namespace kelvara::mainform
