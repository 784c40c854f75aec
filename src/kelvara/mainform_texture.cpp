// "Load ODF" (popLA and MTEX ODFs, WTS grain lists) with the check of the completed
// ODF, the "Use ODF for calculations" switch and "Sym-Equi Positions".
#include "kelvara/mainform_texture.hpp"

#include <filesystem>

#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_check.hpp"
#include "texture/odf_store.hpp"
#include "texture/popla_odf_reader.hpp"
#include "texture/wts_reader.hpp"

namespace kelvara::mainform {

namespace {

constexpr const char* LoadODFFilter =
    "popla ODF|*.*|MTEX ODF file (generic 5x5)|*.*|SC constant fit input file|*.dec|grains "
    "file|*.grn|Stress Factor File|*.sff|Worksheet data|*.tsd";

// Entries of the "Load ODF" filter list that have a reader.
constexpr int PopLAFilter = 1;
constexpr int MTEXFilter = 2;
constexpr int GrainsFilter = 4;

texture::Answer ToTextureAnswer(forms::Answer a) {
    switch (a) {
    case forms::Answer::Yes:
        return texture::Answer::Yes;
    case forms::Answer::No:
        return texture::Answer::No;
    case forms::Answer::NoToAll:
        return texture::Answer::NoToAll;
    default:
        return texture::Answer::None;
    }
}

// The MTEX reader's own mapping of the sample class onto the selector: 0, 7, 8, 10 to
// the items 0, 2, 3, 4 (the monoclinic item for the diad along Y).
void ShowMTEXSampleSymmetry(TMainForm& w) {
    switch (w.ORTN->SYMMETRY) {
    case 0:
        w.SampleSymmetry.SetItemIndex(0);
        break;
    case 7:
        w.SampleSymmetry.SetItemIndex(2);
        break;
    case 8:
        w.SampleSymmetry.SetItemIndex(3);
        break;
    case 10:
        w.SampleSymmetry.SetItemIndex(4);
        break;
    default:
        break;
    }
}

} // namespace

void readwtsfile(TMainForm& form, OrientationsRec& record, Integer& status) {
    status = 1;
    form.OpenDialog1.Title = "Read a popla style wts file using BUNGE angles.";
    if (!form.OpenDialog1.Execute()) return;
    status = texture::ReadWTSFile(form.OpenDialog1.FileName, record).status;
}

void TMainForm::BindTextureEvents() {
    LoadBtn.OnClick = [this] { LoadBtnClick(); };
    UseODFBtn.OnClick = [this] { UseODFBtnClick(); };
    SymEquiPos.OnClick = [this] { SymEquiPosClick(); };
}

void TMainForm::UseODFBtnClick() {
    ORTN->UseODF = UseODFBtn.Checked();
    // With texture only the Fij notation is offered.
    if (UseODFBtn.Checked()) UseFij.SetChecked(true);
    UseFij.SetEnabled(!UseODFBtn.Checked());
}

// A read that fails leaves the ODF, the grain list and the "Use ODF" tick as they
// were; only the message tells of it.
void TMainForm::LoadBtnClick() {
    OpenDialog1.FilterIndex = MTEXFilter;
    if (!LastODFDir.empty()) OpenDialog1.InitialDir = LastODFDir;
    OpenDialog1.Title = "Load ODF txt file from popla or MTEX.";
    OpenDialog1.SetFilter(LoadODFFilter);
    ORTN->error = 1;
    std::string detail;
    const std::string statusBefore = StatusBar1.PanelText(0);
    const auto restoreDialog = [this] { OpenDialog1.SetFilter(LoadODFFilter); };

    if (OpenDialog1.Execute()) {
        const std::string file = OpenDialog1.FileName;
        const int mode =
            CompleteODFRulesBtn.Checked() ? texture::ExpandModeRules : texture::ExpandModeOperators;
        const auto askYesNo = [this](const std::string& text) {
            return Ui().AskYesNo(text) == forms::Answer::Yes;
        };
        const auto askCheck = [this](const std::string& text) {
            return ToTextureAnswer(Ui().AskYesNoNoToAll(text));
        };
        texture::ODFReadResult result;
        const int filter = OpenDialog1.FilterIndex;
        if (filter == PopLAFilter || filter == MTEXFilter) {
            StatusBar1.SetPanelText(0, "Expanding the ODF to360x180x360 deg. Please wait ...");
            Repaint();
            result = filter == PopLAFilter ? texture::ReadPopLAODF(file, *ORTN, mode)
                                           : texture::LoadODFMTEX(file, *ORTN, mode, askYesNo);
            ORTN->error = result.status;
            detail = result.detail;
            if (result.Succeeded()) {
                if (filter == MTEXFilter) ShowMTEXSampleSymmetry(*this);
                UseODFBtn.SetChecked(true); // its click handler sets UseODF
                if (texture::CheckODF(*ORTN, askCheck) == texture::Answer::Yes) {
                    StatusBar1.SetPanelText(0, statusBefore);
                    return;
                }
            }
        } else if (filter == GrainsFilter) {
            readwtsfile(*this, *ORTN, ORTN->error);
            if (ORTN->error == 0) ORTN->UseGrains = true;
        }
        if (ORTN->error == 0) {
            ORTN->TaylorFactor.SetLength(static_cast<std::size_t>(ORTN->ODFNUMP));
            StatusBar1.SetPanelText(0, "Expanding the ODF to360x180x360 deg. Please wait ...");
            Repaint();
        }
    }

    if (ORTN->error != 0 || ORTN->ODFNUMP == 0) {
        StatusBar1.SetPanelText(0, statusBefore);
        if (!detail.empty()) Ui().Error(detail);
        Ui().Inform(texture::ODFNotReadMessage);
        restoreDialog();
        return;
    }
    if (CrystalSymmetryBox.ItemIndex() != ORTN->Cryst.SYS)
        Ui().Inform("ODF symmetry does not agree with crystal symmetry. Make sure that the "
                    "correct material is loaded!");
    SetListIndexfromSS();
    StatusBar1.SetPanelText(0, "ODF loaded: " + OpenDialog1.FileName);
    OpenDialog1.Title.clear();
    restoreDialog();
    LastODFDir = std::filesystem::path(OpenDialog1.FileName).parent_path().string();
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
