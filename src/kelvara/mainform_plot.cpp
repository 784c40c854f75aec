// The sin^2(psi) plot beside the worksheet: the dataset of the current row, drawn from
// the worksheet's cells each time the window paints (so it follows Calc Stress, loads,
// edits and the selection), exported as PNG or SVG and copied to the clipboard.
#include "kelvara/mainform.hpp"
#include "kelvara/sin2psi_picture.hpp"
#include "kelvara/sin2psi_plot.hpp"

namespace kelvara::mainform {

namespace {

// Exported plots have a fixed size, independent of the window's.
constexpr int ExportWidth = 800;
constexpr int ExportHeight = 600;

} // namespace

void TMainForm::BindPlotEvents() {
    ExportPlotBtn.OnClick = [this] { ExportPlotBtnClick(); };
    CopyPlotBtn.OnClick = [this] { CopyPlotBtnClick(); };
}

forms::Picture TMainForm::Sin2PsiPlotPicture(int width, int height) const {
    return Sin2PsiPicture(Sin2PsiDataOfRow(StrainGrid, StrainGrid.Row()), width, height);
}

void TMainForm::ExportPlotBtnClick() {
    SaveDialog1.Title = "Export the sin²ψ plot as ..";
    SaveDialog1.SetFilter("PNG image|*.png|SVG drawing|*.svg");
    SaveDialog1.FilterIndex = 1;
    SaveDialog1.FileName = "*.png";
    if (!SaveDialog1.Execute()) return;
    std::string path = SaveDialog1.FileName;
    // A name without an extension takes that of the chosen kind.
    if (std::filesystem::path(path).extension().empty())
        path += SaveDialog1.FilterIndex == 2 ? ".svg" : ".png";
    const std::string error =
        Ui().WritePicture(Sin2PsiPlotPicture(ExportWidth, ExportHeight), path);
    if (!error.empty()) {
        Ui().Error("The plot was not written: " + error);
        return;
    }
    StatusBar1.SetPanelText(0, "Plot exported: " + path);
}

void TMainForm::CopyPlotBtnClick() {
    if (!Ui().CopyPicture(Sin2PsiPlotPicture(ExportWidth, ExportHeight)))
        Ui().Error("The plot cannot be copied here: there is no picture renderer.");
}

} // namespace kelvara::mainform
