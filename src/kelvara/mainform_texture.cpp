// "Load ODF" (popLA and MTEX ODFs, WTS grain lists) with the check of the completed
// ODF, the "Use ODF for calculations" switch and "Sym-Equi Positions".
#include "kelvara/mainform_texture.hpp"

#include <filesystem>

#include "core/crc32.hpp"
#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "texture/odf_check.hpp"
#include "texture/odf_file_kind.hpp"
#include "texture/odf_store.hpp"
#include "texture/wts_reader.hpp"

namespace kelvara::mainform {

void readwtsfile(TMainForm& form, OrientationsRec& record, Integer& status, std::string* problem) {
    status = 1;
    form.OpenDialog1.Title = "Read a popla style wts file using BUNGE angles.";
    if (!form.OpenDialog1.Execute()) return;
    const std::string& file = form.OpenDialog1.FileName;
    const texture::ODFReadResult read = texture::ReadWTSFile(file, record);
    status = read.status;
    if (!read.Succeeded() && problem != nullptr) {
        const std::string& why = !read.detail.empty()   ? read.detail
                                 : !read.reason.empty() ? read.reason
                                                        : read.message;
        *problem = "The grain list " + file + " was not read: " + why;
    }
}

void TMainForm::BindTextureEvents() {
    LoadBtn.OnClick = [this] { LoadBtnClick(); };
    UseODFBtn.OnClick = [this] { UseODFBtnClick(); };
    SymEquiPos.OnClick = [this] { SymEquiPosClick(); };
    // The set-up of the "Isotropic" tab's Calc DEC may leave the store without its ODF;
    // the controls then say so instead of still offering it.
    const auto calcDEC = CalcKELVARABtn.OnClick;
    CalcKELVARABtn.OnClick = [this, calcDEC] {
        if (calcDEC) calcDEC();
        ShowTextureState();
    };
}

void TMainForm::ShowTextureState() {
    if (ORTN->ODFNUMP > 0 || ORTN->UseGrains) return;
    ODFFile.clear();
    ODFChecksum.clear();
    UseODFBtn.SetChecked(false); // its click handler clears UseODF when it was ticked
    ORTN->UseODF = false;
    if (StatusBar1.PanelText(0).starts_with("ODF loaded: "))
        StatusBar1.SetPanelText(0, "NO ODF loaded.");
}

void TMainForm::UseODFBtnClick() {
    ORTN->UseODF = UseODFBtn.Checked();
    // With texture only the Fij notation is offered.
    if (UseODFBtn.Checked()) UseFij.SetChecked(true);
    UseFij.SetEnabled(!UseODFBtn.Checked());
}

// The file's content decides how it is read (popLA ODF, MTEX export or grain list);
// the kind picked in the chooser is only tried first. A file that no reader takes
// leaves the ODF, the grain list and the "Use ODF" tick as they were, and the message
// says why each kind refused it. An ODF with gaps is used only when the user says so;
// refused, nothing is loaded: the store is emptied, "Use ODF" unticked and the status
// bar says so, so that no calculation weights by half an ODF.
void TMainForm::LoadBtnClick() {
    const int hint = OpenDialog1.FilterIndex >= 1 && OpenDialog1.FilterIndex <= 3
                         ? OpenDialog1.FilterIndex
                         : static_cast<int>(texture::ODFFileKind::PopLA);
    if (!LastODFDir.empty()) OpenDialog1.InitialDir = LastODFDir;
    OpenDialog1.Title = "Load ODF txt file from popla or MTEX.";
    OpenDialog1.SetFilter(texture::ODFFileFilter);
    OpenDialog1.FilterIndex = hint;
    if (!OpenDialog1.Execute()) return;

    const std::string file = OpenDialog1.FileName;
    const std::string statusBefore = StatusBar1.PanelText(0);
    const int mode =
        CompleteODFRulesBtn.Checked() ? texture::ExpandModeRules : texture::ExpandModeOperators;
    StatusBar1.SetPanelText(0, "Expanding the ODF to360x180x360 deg. Please wait ...");
    Repaint();
    const auto askYesNo = [this](const std::string& text) {
        return Ui().AskYesNo(text) == forms::Answer::Yes;
    };
    const int picked = OpenDialog1.FilterIndex >= 1 && OpenDialog1.FilterIndex <= 3
                           ? OpenDialog1.FilterIndex
                           : hint;
    const texture::ODFFileLoad load = texture::ReadODFFileByContent(
        file, *ORTN, mode, static_cast<texture::ODFFileKind>(picked), askYesNo);
    if (!load.result.Succeeded()) {
        StatusBar1.SetPanelText(0, statusBefore);
        Ui().Inform(texture::ODFFileRefusalText(file, load));
        return;
    }
    if (load.kind == texture::ODFFileKind::Grains) {
        ORTN->UseGrains = true;
    } else {
        const texture::ODFGaps gaps = texture::FindODFGaps(*ORTN);
        if (gaps.count > 0 &&
            Ui().AskYesNo(texture::ODFGapQuestion(gaps), forms::Answer::No) != forms::Answer::Yes) {
            ORTN->ODFNUMP = 0;
            UseODFBtn.SetChecked(false); // its click handler clears UseODF
            ORTN->UseODF = false;
            ODFFile.clear();
            ODFChecksum.clear();
            StatusBar1.SetPanelText(0, "NO ODF loaded.");
            return;
        }
        UseODFBtn.SetChecked(true); // its click handler sets UseODF
    }
    ORTN->TaylorFactor.SetLength(static_cast<std::size_t>(ORTN->ODFNUMP));
    if (CrystalSymmetryBox.ItemIndex() != ORTN->Cryst.SYS)
        Ui().Inform("ODF symmetry does not agree with crystal symmetry. Make sure that the "
                    "correct material is loaded!");
    SetListIndexfromSS();
    ODFFile = file;
    std::string bytes, unread;
    ODFChecksum = files::ReadWholeFile(file, bytes, unread) ? core::Crc32Text(bytes) : "";
    StatusBar1.SetPanelText(0, "ODF loaded: " + file);
    OpenDialog1.Title.clear();
    LastODFDir = std::filesystem::path(file).parent_path().string();
}

void TMainForm::SymEquiPosClick() {
    Extended angle[3] = {0, 0, 0};
    for (int w = 0; w < 3; ++w)
        core::ParseWordNumber(SymEquiEdit.Text(), w + 1, angle[w]);
    const Integer crystalClass = CrystalSymmetryBox.ItemIndex();
    const Integer sampleClass = SetSSFromList();
    const OrientationsRec& record = *ORTN;
    const auto value = [&record](Extended phi1, Extended PHI, Extended phi2) {
        return record.ODFNUMP < 1 ? Extended(1) : texture::ODFValue(record, phi1, PHI, phi2);
    };
    const std::string text = crystallography::SymmetricEquivalentsText(
        crystallography::EquivalentsLayout::Plain, crystalClass, sampleClass, angle[0], angle[1],
        angle[2], value);
    std::string error;
    if (!files::ReplaceFileContents("SymEquiPos.dat", text, error))
        Ui().Error("The equivalent positions were not written: " + error);
}

} // namespace kelvara::mainform
