// "I(Tex. comp)", "Euler angles" and the twin fractions' "Calculate": analyses of the
// fibre of a reflection on the loaded ODF.
#include "kelvara/mainform_texture_tools.hpp"

#include <optional>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "crystallography/twin_orientation.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "texture/fibre_listing.hpp"
#include "texture/texture_components.hpp"
#include "texture/twin_fraction.hpp"

namespace kelvara::mainform {

namespace {

constexpr const char* DataMissing = "Data for hkl,phi,psi missing!";
constexpr int TwinRows = 9;

// The five words of "phi,psi, hkl"; the message names the first one that is no number.
std::optional<texture::ComponentSearch> ReadComponentSearch(const std::string& text,
                                                            std::string& message) {
    constexpr const char* names[5] = {"phi", "psi", "h", "k", "l"};
    Extended v[5] = {};
    for (int w = 0; w < 5; ++w)
        if (core::ParseWordNumber(text, w + 1, v[w]) != 0) {
            const std::string word = core::ExtractWord(text, w + 1);
            message =
                std::string(DataMissing) + "\nWord " + std::to_string(w + 1) + " (" + names[w] +
                ") of \"" + text + "\" " +
                (word.empty() ? std::string("is missing.") : "is not a number: \"" + word + "\".");
            return std::nullopt;
        }
    if (v[2] == 0 && v[3] == 0 && v[4] == 0) {
        message = std::string(DataMissing) + "\nThe reflection (0 0 0) has no lattice planes.";
        return std::nullopt;
    }
    texture::ComponentSearch s;
    s.phi = core::DegToRad(v[0]);
    s.psi = core::DegToRad(v[1]);
    s.hkl = {{v[2], v[3], v[4]}};
    return s;
}

// Writes `text` to the file; false after the message when it could not be written.
bool WriteResultFile(TMainForm& w, const std::string& file, const std::string& text) {
    std::string error;
    if (files::ReplaceFileContents(file, text, error)) return true;
    w.Ui().Error(error);
    return false;
}

// Words `count` of a twin grid cell; false at the first that is no number.
bool ReadWords(const std::string& text, int count, Extended* values) {
    for (int i = 0; i < count; ++i)
        if (core::ParseWordNumber(text, i + 1, values[i]) != 0) return false;
    return true;
}

std::string FractionText(Extended value) {
    return core::FloatToStrF(value, core::FloatFormat::Fixed, 5, 3);
}

} // namespace

void BindTextureToolsEvents(TMainForm& form) {
    form.TexCompBtn.OnClick = [&form] { form.TexCompBtnClick(); };
    form.EulerAnglesBtn.OnClick = [&form] { form.EulerAnglesBtnClick(); };
    form.CalcTwinFracBtn.OnClick = [&form] { form.CalcTwinFracBtnClick(); };
    form.CalcCompoundODF.OnClick = [&form] { form.CalcCompoundODFClick(); };
    form.ODFGrid.OnMouseDown = [&form](const forms::MouseEvent& m) { form.ODFGridMouseDown(m); };
    form.GrainsFileBtn.OnClick = [&form] { form.GrainsFileBtnClick(); };
}

// The list is complete: every turn of 2.5 degrees about the measurement direction. The
// inputs are checked before anything is written, so a bad entry leaves the file as it was.
void TMainForm::TexCompBtnClick() {
    SaveDialog1.Title = "Write the texture components on the fibre of phi,psi, hkl.";
    if (!SaveDialog1.Execute()) return;
    const std::string file = SaveDialog1.FileName;
    OrientationsRec& o = *ORTN;
    Integer intervals = 0;
    core::ParseInteger(IntegIntervals.Text(), intervals);
    o.IIntervls = intervals;
    Extended window = 0;
    if (!core::TryParseNumber(TexCompWindowEdit.Text(), window) || !(window > 0)) {
        Ui().Inform("The search window for I(TexComp) must be a number of degrees above 0.");
        return;
    }
    std::string message;
    std::optional<texture::ComponentSearch> search =
        ReadComponentSearch(DirConstHKLEdit.Text(), message);
    if (!search) {
        Ui().Inform(message);
        return;
    }
    search->window = window;
    o.SamplePolAngles = {search->phi, search->psi};
    o.hkl = search->hkl;
    WriteResultFile(*this, file, texture::TextureComponentList(o, *search));
}

void TMainForm::EulerAnglesBtnClick() {
    SaveDialog1.Title = "Write Euler angles for phi,psi,hkl from worksheet.";
    SaveDialog1.SetFilter("Euler angle file|*.*|");
    SaveDialog1.FileName = "Euler.dat";
    if (!SaveDialog1.Execute()) return;
    const std::string file = SaveDialog1.FileName;
    const std::string hklText = czhkl.Text();
    const hklarray hkl{
        {core::WordValue(hklText, 1), core::WordValue(hklText, 2), core::WordValue(hklText, 3)}};
    ORTN->hkl = hkl;
    const int phiCol = GetStringGridColNum("phi");
    const int psiCol = GetStringGridColNum("psi");
    // Row 1 always (unreadable numbers count as their leading numeric part); each
    // further row while its phi reads.
    std::vector<texture::DirectionDeg> directions;
    for (int r = 1; r < StrainGrid.RowCount(); ++r) {
        Extended phi = 0, psi = 0;
        if (core::ParseNumber(StrainGrid.Cells(phiCol, r), phi) != 0 && r > 1) break;
        core::ParseNumber(StrainGrid.Cells(psiCol, r), psi);
        directions.push_back({phi, psi});
    }
    WriteResultFile(*this, file, texture::FibreListing(*ORTN, hkl, directions));
}

// Fractions relative to the ODF of the whole grid: without an ODF in use there is no
// such sum, and the fraction columns show "n/a" after one message.
void TMainForm::CalcTwinFracBtnClick() {
    TextGrid& g = TwinFractionGrid;
    OrientationsRec& o = *ORTN;
    const Extended total = texture::ODFGridSum(o);
    bool anyRow = false;
    std::vector<int> noNormal;
    for (int r = 1; r <= TwinRows && r < g.RowCount(); ++r) {
        Extended reflection[5], habit[6], window[4];
        if (!ReadWords(g.Cells(1, r), 5, reflection) || !ReadWords(g.Cells(2, r), 6, habit) ||
            !ReadWords(g.Cells(3, r), 4, window))
            break;
        o.hkl = {{reflection[2], reflection[3], reflection[4]}};
        const crystallography::TwinRotation twin =
            crystallography::HabitPlaneRotation(o.Cryst, {{habit[0], habit[1], habit[2]}});
        if (!twin.valid) {
            for (int c = 4; c <= 6; ++c)
                g.SetCells(c, r, "n/a");
            noNormal.push_back(r);
            continue;
        }
        const texture::TwinSums sums =
            texture::TwinFractionSums(o, o.hkl, twin, {window[0], window[1], window[2], window[3]});
        g.SetCells(4, r, FractionText(core::RadToDeg(twin.zAngle)));
        g.SetCells(5, r, total > 0 ? FractionText(sums.parent / total) : "n/a");
        g.SetCells(6, r, total > 0 ? FractionText(sums.twin / total) : "n/a");
        anyRow = true;
        Repaint();
    }
    for (int r : noNormal)
        Ui().Inform("Row " + std::to_string(r) + ": the habit plane has no normal.");
    if (anyRow && !(total > 0))
        Ui().Inform("No ODF in use: the fractions are relative to the ODF of the whole grid, so "
                    "they need a loaded ODF with \"Use ODF\" ticked.");
}

} // namespace kelvara::mainform
