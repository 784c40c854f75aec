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

// Each box of "Fix/free stresses, d0" with the flag it shows.
struct FixFreeBox {
    // A pointer to a TMainForm member paired with a pointer to a FixFreeFlags member lets one loop
    // over the table read, set or list every box without naming each one.
    CheckBox TMainForm::*box;
    bool stress::FixFreeFlags::*flag;
};
// The row order is the order in which CalculationProvenance lists the fixed boxes; eps0 is the one
// row it keeps out of "fixed" and reports as its own entry.
constexpr FixFreeBox FixFreeBoxTable[] = {
    {&TMainForm::sig11box, &stress::FixFreeFlags::sig_xx},
    {&TMainForm::sig22box, &stress::FixFreeFlags::sig_yy},
    {&TMainForm::sig33box, &stress::FixFreeFlags::sig_zz},
    {&TMainForm::sig23box, &stress::FixFreeFlags::sig_yz},
    {&TMainForm::sig13box, &stress::FixFreeFlags::sig_xz},
    {&TMainForm::sig12box, &stress::FixFreeFlags::sig_xy},
    {&TMainForm::d0box, &stress::FixFreeFlags::d0},
    {&TMainForm::eps0box, &stress::FixFreeFlags::eps0},
};

// CalculationProvenance records the selected phase under this key, and AskForPhaseOfWorksheet
// looks for the same key in a loaded worksheet, so both must use this constant.
constexpr const char* PhaseKey = "phase";

// A worksheet computed for another phase than the one selected: the question which
// to use; "Yes" selects the worksheet's phase from the material list.
void AskForPhaseOfWorksheet(TMainForm& w,
                            const std::vector<std::pair<std::string, std::string>>& provenance) {
    // Only the first "phase" entry that differs from the selected phase is acted on, because every
    // path inside the loop returns; an entry equal to the current selection is skipped.
    for (const auto& [key, phase] : provenance) {
        if (key != PhaseKey || phase == w.CompoundNameBox.Text()) continue;
        const auto& items = w.CompoundNameBox.Items();
        // A phase missing from the material list cannot be selected, so the user is only told
        // which phase stays in use.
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
            // Setting the text alone does not run the selection handler, so CompoundNameBoxClick
            // is called to apply the phase as a user click would.
            w.CompoundNameBox.SetText(phase);
            w.CompoundNameBoxClick();
        }
        return;
    }
}

} // namespace

// Each flag takes the checked state of its box from FixFreeBoxTable; SetFixFreeBoxes does the
// reverse with the same table.
stress::FixFreeFlags TMainForm::FixFreeBoxes() const {
    stress::FixFreeFlags flags;
    for (const FixFreeBox& b : FixFreeBoxTable)
        flags.*b.flag = (this->*b.box).Checked();
    return flags;
}

void TMainForm::SetFixFreeBoxes(const stress::FixFreeFlags& flags) {
    for (const FixFreeBox& b : FixFreeBoxTable)
        (this->*b.box).SetChecked(flags.*b.flag);
}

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

    // The flags and cells are read before saving, and the cells are copied into a table so the
    // file writer works on the table, not on the control.
    const stress::FixFreeFlags flags = FixFreeBoxes();
    files::WorksheetTable table;
    files::CopyWorksheetCells(StrainGrid, table);
    std::string error;
    const bool saved =
        files::SaveWorksheetFile(dialog.FileName, flags, table, error, CalculationProvenance());
    // Empty cells are written as one blank and hold it in the grid from now on.
    for (int r = 0; r < StrainGrid.RowCount(); ++r)
        for (int c = 0; c < StrainGrid.ColCount(); ++c)
            if (StrainGrid.Cells(c, r).empty()) StrainGrid.SetCells(c, r, " ");
    // The error is reported only after the padding loop, so a failed save still leaves blanks in
    // the empty cells.
    if (!saved) Ui().Error(error);
}

void TMainForm::LoadGridDataBtnClick() {
    FileDialog dialog(*this, FileDialog::Kind::Open);
    dialog.Title = "Load Worksheet file.";
    // The .dec input of the constant fit can be picked only while the hidden functions are shown.
    dialog.SetFilter(ShowHiddenFunctions.Checked()
                         ? "worksheet file|*.tsd|SC constant fit input file|*.dec|"
                         : "worksheet file|*.tsd|");
    dialog.FileName = "*.tsd";
    dialog.MustExist = true;
    if (!dialog.Execute()) return;

    files::WorksheetTable table;
    // The table starts as a copy of the grid and is then filled from the file; the grid itself
    // changes only after both refusal checks have passed.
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
    SetFixFreeBoxes(r.flags);
    // The switch follows the file's layout; the titles and cells then come from the
    // file as they stand, and the rows past its end are blank: the file replaces the
    // whole worksheet, the results of the one before included.
    UseFij.SetChecked(r.useFij);
    files::CopyWorksheetCells(table, StrainGrid);
    FillStressResultGrid(StressResultGrid, {});
    // Column widths are set after the new cells are in place, so they fit the loaded text.
    SizeStrainGridColumns();
    // The phase question comes last, once the loaded worksheet is already on screen.
    AskForPhaseOfWorksheet(*this, r.provenance);
}

// Builds the key/value pairs passed to SaveWorksheetFile; the "phase" pair is the one
// AskForPhaseOfWorksheet reads back from a loaded worksheet.
std::vector<std::pair<std::string, std::string>> TMainForm::CalculationProvenance() {
    // Joins the words with single spaces and no leading or trailing space, so {"1", "2"} gives "1
    // 2" and an empty list gives "".
    const auto joined = [](const std::vector<std::string>& words) {
        std::string text;
        for (const std::string& w : words)
            text += (text.empty() ? "" : " ") + w;
        return text;
    };
    // Reads entries 1 to 21 of the rotation grid at rowpos: row 1 holds the single-crystal
    // constants and row 8 the aggregate constants.
    const auto constants = [this, &joined](int rowpos) {
        FloatVec a;
        ReadRotationGrid(a, rowpos);
        std::vector<std::string> words;
        for (int e = 1; e <= 21; ++e)
            words.push_back(core::FloatToStr(a[e]));
        return joined(words);
    };
    std::vector<std::string> fixed;
    // Lists the captions of the checked boxes in table order, leaving out eps0.
    for (const FixFreeBox& b : FixFreeBoxTable)
        if (b.flag != &stress::FixFreeFlags::eps0 && (this->*b.box).Checked())
            fixed.push_back((this->*b.box).Caption());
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
