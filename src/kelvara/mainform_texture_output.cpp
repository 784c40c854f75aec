// Every writer asks for its file with SaveDialog1, does nothing when the chooser is
// cancelled, and replaces the file as a whole (ReplaceFileContents): a write that fails
// leaves an earlier file of that name as it was and says so. Loops that take longer
// than a moment show how far they are in the status bar.
#include "kelvara/mainform_texture_output.hpp"

#include <memory>
#include <optional>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "crystallography/plane_normal.hpp"
#include "files/grain_list_file.hpp"
#include "files/lamda_fij_file.hpp"
#include "files/lamda_odf_file.hpp"
#include "files/odf_output_file.hpp"
#include "files/pole_figure_output.hpp"
#include "files/replace_file.hpp"
#include "files/worksheet_columns.hpp"
#include "kelvara/mainform.hpp"
#include "texture/odf_pole_figure.hpp"
#include "texture/odf_store.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/random_orientations_reader.hpp"

namespace kelvara::mainform {

namespace {

// Shown by WriteODFBtnClick when HasODFStore fails, before any chooser opens, so no file is
// touched.
constexpr const char* NoODFMessage =
    "There is no ODF to write: load one with \"Load ODF\" (choosing a material clears the ODF).";
// The seven-entry filter that WtsFileBtnClick puts back on SaveDialog1 after it has cleared the
// filters. Writers that set no filter of their own, such as WriteSymEquiPosBtnClick, then show
// this list.
constexpr const char* SaveFilterAfterWTS =
    "ODF in 4 columns, Bunge|*.*|SOD in Matlab format, 90x90x90|*.*|SOD in Matlab format, "
    "180x90x90|*.*|SOD in Matlab format, 360x90x90|*.*|lamda-odf with all (hkl) "
    "permutations|*.*|CubeOrth ODF w equiv. positions|*.*|Worksheet data|*.tsd";
// Shared by lamdaODFBtnClick and FijODFBtnClick. Only lamdaODFBtnClick reads the chosen index: 2
// selects the cube-orthorhombic region, and any other index selects all variants.
constexpr const char* LamdaFilter =
    "all permut. hkl fiber-ODF file|*.*|cube-orth. hkl fiber-ODF file|*.*|";

// Both conditions must hold: at least one ODF point, and the ODF arrays present in the record.
bool HasODFStore(const OrientationsRec& record) {
    return record.ODFNUMP >= 1 && texture::HasODFArrays(record);
}

// Shows the save chooser with the given settings; true when a file was chosen.
bool ChooseTarget(TMainForm& form, const std::string& title, const std::string& filter,
                  const std::string& proposed) {
    // Title, filter and proposed name are set on every call because all writers share SaveDialog1,
    // which otherwise keeps the previous writer's settings.
    form.SaveDialog1.Title = title;
    form.SaveDialog1.SetFilter(filter);
    form.SaveDialog1.FileName = proposed;
    return form.SaveDialog1.Execute();
}

// Replaces `file` by `text`; the status bar says what was written, a message why not.
void WriteOutput(TMainForm& form, const std::string& what, const std::string& file,
                 const std::string& text) {
    std::string error;
    // On failure ReplaceFileContents leaves `error` with the reason, which the message passes on
    // after the status bar notes the failure.
    if (!files::ReplaceFileContents(file, text, error)) {
        form.StatusBar1.SetPanelText(0, what + " not written.");
        form.Ui().Error(what + " was not written: " + error +
                        ". An earlier file of that name keeps its contents.");
        return;
    }
    // Panel 0 reports the outcome either way, so a stale progress text from the writer's loop does
    // not stay behind.
    form.StatusBar1.SetPanelText(0, what + " written: " + file);
}

void ShowProgress(TMainForm& form, const std::string& text) {
    form.StatusBar1.SetPanelText(0, text);
    // Repaint makes the new text visible while the calling loop still holds control.
    form.Repaint();
}

// The reflection of the "{hkl}" field in ORTN.hkl.
void ReadPoleFigureReflection(TMainForm& form) {
    // Words 1 to 3 of the field are h, k and l; any further words are ignored.
    const std::string text = form.czhkl.Text();
    form.ORTN->hkl = {
        {core::WordValue(text, 1), core::WordValue(text, 2), core::WordValue(text, 3)}};
}

// The pole figure of ORTN.hkl with the sample symmetry of its list; no value (after
// the message) for a reflection without lattice planes.
std::optional<texture::ODFPoleFigure> PoleFigureOfReflection(TMainForm& form) {
    OrientationsRec& o = *form.ORTN;
    // SetSSFromList runs before the calculation so that the record's sample symmetry matches the
    // list's current choice.
    form.SetSSFromList();
    Extended phi_c = 0, psi_c = 0;
    // When no plane normal exists the message is shown and no value is returned. Callers then
    // write nothing, and an earlier file stays as it was.
    if (!crystallography::PlaneNormalAngles(o.Cryst, o.hkl(1), o.hkl(2), o.hkl(3), phi_c, psi_c)) {
        form.Ui().Inform("The reflection " + form.czhkl.Text() + " has no lattice planes!");
        return std::nullopt;
    }
    const std::string label = "Pole figure " + files::ReflectionField(o.hkl);
    // The callback gets the number of rings done, shown as "ring k of PoleFigureRings".
    return texture::CalcODFPoleFigure(o, psi_c, phi_c, [&](int rings) {
        ShowProgress(form, label + ": ring " + std::to_string(rings) + " of " +
                               std::to_string(texture::PoleFigureRings));
    });
}

// The measurements of the worksheet: rows 1 .. n whose phi cell is a number.
std::vector<files::FibreMeasurement> WorksheetMeasurements(TMainForm& form) {
    const TextGrid& grid = form.StrainGrid;
    const int phiCol = files::GetStringGridColNum(grid, "phi");
    const int psiCol = files::GetStringGridColNum(grid, "psi");
    const int hklCol = files::GetStringGridColNum(grid, "h k l");
    std::vector<files::FibreMeasurement> rows;
    // Reading stops at the first row whose phi cell is not a number. Rows below such a gap are
    // ignored even if they hold numbers.
    for (int r = 1; r < grid.RowCount(); ++r) {
        files::FibreMeasurement m;
        m.phiText = grid.Cells(phiCol, r);
        m.psiText = grid.Cells(psiCol, r);
        if (!core::TryParseNumber(m.phiText, m.phi)) break;
        m.psi = core::WordValue(m.psiText, 1);
        const std::string hkl = grid.Cells(hklCol, r);
        m.hkl = {{core::WordValue(hkl, 1), core::WordValue(hkl, 2), core::WordValue(hkl, 3)}};
        // Word 4 of the "h k l" cell is the code. When it does not give an integer (a nonzero
        // return), form.FCode() is used instead. Example: "1 1 0" takes FCode(), while "1 1 0 3"
        // takes 3.
        if (core::ParseWordInteger(hkl, 4, m.code) != 0) m.code = form.FCode();
        rows.push_back(m);
    }
    return rows;
}

} // namespace

// The handlers capture `form` by reference, so the form must outlive its buttons.
void BindTextureOutputEvents(TMainForm& form) {
    form.WriteODFBtn.OnClick = [&form] { form.WriteODFBtnClick(); };
    form.WtsFileBtn.OnClick = [&form] { form.WtsFileBtnClick(); };
    form.CalcPFBtn.OnClick = [&form] { form.CalcPFBtnClick(); };
    form.Button1.OnClick = [&form] { form.Button1Click(); };
    form.lamdaODFBtn.OnClick = [&form] { form.lamdaODFBtnClick(); };
    form.FijODFBtn.OnClick = [&form] { form.FijODFBtnClick(); };
    form.WriteSymEquiPosBtn.OnClick = [&form] { form.WriteSymEquiPosBtnClick(); };
}

void TMainForm::WriteODFBtnClick() {
    if (!HasODFStore(*ORTN)) {
        Ui().Inform(NoODFMessage);
        return;
    }
    if (!ChooseTarget(*this, "Write lamda fiber-ODF file.",
                      "ODF in 360x180x360|*.*|ODF in 90x90x90|*.*|ODF in 180x90x90|*.*|ODF in "
                      "cube-orth fund. region|*.*|",
                      "ODF.dat"))
        return;
    const int kind = SaveDialog1.FilterIndex;
    // Filter indices 1 to 4 are cast directly to ODFLayout, so the enum's values must follow the
    // filter's order. Any other index falls back to Columns.
    const auto layout =
        kind >= 1 && kind <= 4 ? static_cast<files::ODFLayout>(kind) : files::ODFLayout::Columns;
    const std::string text = files::ODFFileText(*ORTN, layout, [this](Extended fraction) {
        // The writer reports a fraction from 0 to 1, shown as a whole percent. For example, 0.25
        // shows "25 %".
        ShowProgress(*this, "Writing the ODF: " + core::FormatWidth(100 * fraction, 0, 0) + " %");
    });
    WriteOutput(*this, "ODF", SaveDialog1.FileName, text);
}

void TMainForm::WtsFileBtnClick() {
    const std::string count = OrtDistBox.Text();
    Integer n = 0;
    // A grain count that is not an integer stops here, before any file is read or chooser shown.
    if (!core::TryParseInteger(count, n)) {
        Ui().Error("'" + count + "' is not a valid integer value");
        return;
    }
    // The grains are read into a copy of the record, so that a grain list the user
    // loaded stays in ORTN.
    auto grains = std::make_unique<OrientationsRec>();
    CopyOrientations(*ORTN, *grains);
    const std::string file =
        (ProgramDir() / texture::RandomOrientationFileName(static_cast<int>(n))).string();
    const std::string error = texture::ReadRandomOrientations(*grains, file, static_cast<int>(n));
    if (!error.empty()) {
        Ui().Error(error);
        return;
    }
    // The filters are cleared, so this chooser offers no file kinds.
    SaveDialog1.Filters.clear();
    SaveDialog1.Title =
        "Write a grains file with " + std::to_string(n) + " orientations for VPSC or similar";
    if (SaveDialog1.Execute())
        WriteOutput(*this, "Grain list", SaveDialog1.FileName,
                    files::GrainListText(grains->GOrient, static_cast<int>(n)));
    // The filter and title are restored whether or not the user saved, so later choosers see the
    // usual list.
    SaveDialog1.SetFilter(SaveFilterAfterWTS);
    SaveDialog1.Title.clear();
}

void TMainForm::CalcPFBtnClick() {
    if (!ChooseTarget(*this, "Write a popla pole figure file.",
                      "calculated popla pole figure|*.cpf|", "*.cpf"))
        return;
    const std::string file = SaveDialog1.FileName;
    // The reflection is read only after a file was chosen, so cancelling leaves ORTN->hkl as it
    // was.
    ReadPoleFigureReflection(*this);
    if (const auto pf = PoleFigureOfReflection(*this))
        WriteOutput(*this, "Pole figure", file, files::PopLAPoleFigureText(*pf, ORTN->hkl));
}

void TMainForm::Button1Click() {
    if (!ChooseTarget(*this, "Write Helming pole figure file.", "Helming PF|*.hlm|", "*.hlm"))
        return;
    const std::string file = SaveDialog1.FileName;
    ReadPoleFigureReflection(*this);
    const auto pf = PoleFigureOfReflection(*this);
    if (!pf) return;
    WriteOutput(*this, "Pole figure", file, files::HelmingPoleFigureText(*pf));
    // The Helming layout has no title to carry the scale of a figure too sharp for 100
    // per m.r.d.: the status bar says it.
    const files::PoleFigureScale scale = files::ScaleForFields(*pf);
    StatusBar1.SetPanelText(1, scale.scaled ? "1 m.r.d. = " + std::to_string(scale.perMRD) +
                                                  (scale.clipped ? ", clipped at 9999" : "")
                                            : "");
}

void TMainForm::lamdaODFBtnClick() {
    if (!ChooseTarget(*this, "Write lamda fiber-ODF file.", LamdaFilter, "lamdaODF.dat")) return;
    const std::string text = DirConstHKLEdit.Text();
    // DirConstHKLEdit holds phi and psi in degrees, then h k l. Note that LamdaODFText takes psi
    // before phi.
    const Extended phi_s = core::DegToRad(core::WordValue(text, 1));
    const Extended psi_s = core::DegToRad(core::WordValue(text, 2));
    // The reflection is also stored in ORTN->hkl, where later commands find it.
    ORTN->hkl = {{core::WordValue(text, 3), core::WordValue(text, 4), core::WordValue(text, 5)}};
    const auto layout = SaveDialog1.FilterIndex == 2 ? files::LamdaLayout::CubeOrthoRegion
                                                     : files::LamdaLayout::AllVariants;
    WriteOutput(*this, "Fibre ODF", SaveDialog1.FileName,
                files::LamdaODFText(*ORTN, psi_s, phi_s, ORTN->hkl, ORTN->HKLODFNUMP, layout));
}

void TMainForm::FijODFBtnClick() {
    if (!ChooseTarget(*this, "Write lamda fiber-Fij_ODF file.", LamdaFilter, "lamdaODF_Fij.dat"))
        return;
    const std::string file = SaveDialog1.FileName;
    // CalcInit runs before the worksheet is read, and IIntervls is taken from IntegIntervals.
    CalcInit();
    Integer intervals = 0;
    core::ParseInteger(IntegIntervals.Text(), intervals);
    ORTN->IIntervls = intervals;
    const std::vector<files::FibreMeasurement> rows = WorksheetMeasurements(*this);
    // An empty list means row 1's phi is not a number, because WorksheetMeasurements stops at the
    // first such row.
    if (rows.empty()) {
        Ui().Inform("The worksheet holds no measurement (row 1 has no phi), so there is no "
                    "fibre to write.");
        return;
    }
    const int total = static_cast<int>(rows.size());
    const files::LamdaFijText out =
        files::LamdaFijFileText(*ORTN, rows, ORTN->HKLODFNUMP, [&](int done) {
            ShowProgress(*this, "Fibre stress factors: measurement " + std::to_string(done) +
                                    " of " + std::to_string(total));
        });
    // A non-empty error means no text is written and an earlier file keeps its contents.
    if (!out.error.empty()) {
        StatusBar1.SetPanelText(0, "Fibre file not written.");
        Ui().Inform(out.error);
    } else {
        WriteOutput(*this, "Fibre file", file, out.text);
    }
    // Panel 1 is cleared after every computation, whether or not a file was written. The
    // empty-worksheet return above skips this.
    StatusBar1.SetPanelText(1, "");
}

void TMainForm::WriteSymEquiPosBtnClick() {
    // No title, filter or name is set, so the chooser shows whatever settings the previous writer
    // left.
    if (!SaveDialog1.Execute()) return;
    const OrientationsRec& record = *ORTN;
    const auto value = [&record](Extended phi1, Extended PHI, Extended phi2) {
        return texture::ODFValue(record, phi1, PHI, phi2);
    };
    // Unlike the "Sym-Equi Positions" command, this writes the fixed orientation given by these
    // arguments and uses the Record layout.
    WriteOutput(*this, "Equivalent positions", SaveDialog1.FileName,
                crystallography::SymmetricEquivalentsText(
                    crystallography::EquivalentsLayout::Record, 2, 10, 255, 90, 90, value));
}

} // namespace kelvara::mainform
