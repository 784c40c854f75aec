// The compound ODF of the Special Settings: a press on a row's "Load... " cell of
// ODFGrid loads a single ODF and keeps a copy of it; "Calculate ODF" replaces the
// working ODF by the weighted mean of the single ODFs.
#include <string>
#include <vector>

#include "core/number_parse.hpp"
#include "kelvara/mainform.hpp"
#include "texture/compound_odf.hpp"

namespace kelvara::mainform {

namespace {

constexpr int FileNameCol = 2;
constexpr int WeightCol = 1;

} // namespace

// Rows are filled from the top. Only a load that put a new ODF into the working store
// (not a cancelled chooser, a refused file or a grain list) names the row and keeps
// its copy; otherwise the row stays as it was.
void TMainForm::ODFGridMouseDown(const forms::MouseEvent& mouse) {
    const int r = mouse.Row;
    if (mouse.Col != 0 || r < 1 || r > texture::MaxSingleODFs) return;
    if (r > 1 && ODFGrid.Cells(FileNameCol, r - 1).empty()) return;
    const DataVector before = ORTN->ODF;
    LoadBtnClick();
    const bool loaded =
        !ORTN->ODF.empty() && !ORTN->ODF.SharesWith(before) && ORTN->ODFNUMP >= 1 && ORTN->UseODF;
    if (!loaded || !texture::KeepSingleODF(*ORTN, r - 1)) return;
    ODFGrid.SetCells(FileNameCol, r, OpenDialog1.FileName);
}

void TMainForm::CalcCompoundODFClick() {
    std::vector<Extended> weights;
    for (int r = 1; r <= texture::MaxSingleODFs && !ODFGrid.Cells(FileNameCol, r).empty(); ++r) {
        Extended w = 0;
        if (!core::TryParseNumber(ODFGrid.Cells(WeightCol, r), w)) {
            Ui().Inform("Weight is missing.");
            return;
        }
        weights.push_back(w);
    }
    if (weights.empty()) return;
    const texture::CompoundResult result = texture::BuildCompoundODF(*ORTN, weights);
    if (!result.built()) {
        Ui().Inform(result.message);
        return;
    }
    StatusBar1.SetPanelText(0, "Compound ODF built successfully.");
}

} // namespace kelvara::mainform
