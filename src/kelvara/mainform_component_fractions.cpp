// Volume fractions of texture components (Texture tab): the share of the grain list (when
// grains are used), of the ODF in use, or of a uniform ODF within a misorientation spread
// of each component of the table, cubic crystal symmetry included; written as a file and
// shown.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "texture/component_volume_fractions.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::mainform {

namespace {

// The name is in column 0; the angles fill columns 1 to 3 in the order of AngleTitles.
constexpr int NameCol = 0;
const char* const AngleTitles[] = {"phi1", "PHI", "phi2"};

} // namespace

// The names are typed like the angles; rows without a name are left out, so the empty
// rows below the usual components take components of the user's own.
void TMainForm::SetUpComponentGrid() {
    // With no fixed column, the names can be edited like the angles.
    ComponentGrid.SetFixedCols(0);
    ComponentGrid.SetCells(NameCol, 0, "Component");
    for (int c = 0; c < 3; ++c)
        ComponentGrid.SetCells(c + 1, 0, AngleTitles[c]);
    // Only the rows of the usual components are filled, with angles shown without decimals; the
    // rows below keep whatever they hold.
    const auto usual = texture::RollingComponents();
    for (std::size_t r = 0; r < usual.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        ComponentGrid.SetCells(NameCol, row, usual[r].name);
        const Extended angles[] = {usual[r].phi1, usual[r].PHI, usual[r].phi2};
        for (int c = 0; c < 3; ++c)
            ComponentGrid.SetCells(c + 1, row, core::FormatWidth(angles[c], 0, 0));
    }
}

void TMainForm::ComponentFractionBtnClick() {
    const std::string title = ComponentFractionBtn.Caption();
    Extended spread = 0;
    // `!(spread > 0)` also rejects NaN, so the accepted range is above 0 up to MaxComponentSpread.
    if (!core::TryParseNumber(ComponentSpreadEdit.Text(), spread) || !(spread > 0) ||
        spread > texture::MaxComponentSpread) {
        Ui().Inform("\"" + ComponentSpreadEdit.Text() +
                    "\" is not a spread: a number of degrees above 0 and at most " +
                    core::FormatWidth(texture::MaxComponentSpread, 0, 0) + ".");
        return;
    }
    std::vector<texture::NamedComponent> components;
    // A single angle that does not parse stops the whole run, and the message names the component
    // and the angle.
    for (int r = 1; r < ComponentGrid.RowCount(); ++r) {
        if (ComponentGrid.Cells(NameCol, r).empty()) continue;
        texture::NamedComponent c{ComponentGrid.Cells(NameCol, r)};
        Extended* angles[] = {&c.phi1, &c.PHI, &c.phi2};
        for (int a = 0; a < 3; ++a)
            if (!core::TryParseNumber(ComponentGrid.Cells(a + 1, r), *angles[a])) {
                Ui().Inform("Component " + c.name + ": \"" + ComponentGrid.Cells(a + 1, r) +
                            "\" is not a number (" + AngleTitles[a] + ", degrees).");
                return;
            }
        components.push_back(c);
    }
    if (components.empty()) {
        Ui().Inform("The table holds no component.");
        return;
    }
    std::vector<Extended> percent;
    std::string source;
    const Extended radians = core::DegToRad(spread);
    // Grains are read into a new record, so ORTN is left unchanged; ReadCalcCijGrains has already
    // told the user why it failed.
    if (ReadWtsBox.Checked() || MaConstUseGrains.Checked()) {
        auto grains = std::make_unique<OrientationsRec>();
        if (!ReadCalcCijGrains(*grains)) return;
        percent = texture::GrainComponentFractions(grains->GOrient, components, radians);
        source = std::to_string(grains->GOrient.weight.size()) + " weighted grains";
    } else {
        // The ODF in use counts only when UseODF is set, ODFNUMP is at least 1 and the arrays
        // exist; otherwise a default OrientationsRec is passed, which the source text calls a
        // uniform ODF.
        const bool odf = ORTN->UseODF && ORTN->ODFNUMP >= 1 && texture::HasODFArrays(*ORTN);
        percent =
            texture::OdfComponentFractions(odf ? *ORTN : OrientationsRec{}, components, radians);
        source = odf ? "the ODF in use" : "a uniform ODF (no ODF in use)";
        // An empty result is read as an ODF adding up to 0; the grain path has no such check.
        if (percent.empty()) {
            Ui().Inform("The ODF adds up to 0 over orientation space: no volume fractions.");
            return;
        }
    }
    const std::string text = texture::ComponentFractionsText(components, percent, spread, source);
    StatusBar1.SetPanelText(0, title + " of " + std::to_string(components.size()) +
                                   " components within " + core::FormatWidth(spread, 0, 1) +
                                   " degrees, " + source + ".");
    SaveDialog1.Title = "Volume fractions of texture components";
    SaveDialog1.SetFilter("Volume fractions (*.dat)|*.dat");
    SaveDialog1.FileName = "ComponentFractions.dat";
    // The file is written only when the dialog is accepted; the text is shown either way, even
    // after a write error.
    if (SaveDialog1.Execute()) {
        std::string error;
        if (!files::ReplaceFileContents(SaveDialog1.FileName, text, error))
            Ui().Error("The volume fractions were not written: " + error);
    }
    Ui().Inform(text);
}

} // namespace kelvara::mainform
