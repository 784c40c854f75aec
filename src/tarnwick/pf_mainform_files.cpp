// Opening, reloading and saving pole figure files, and the choice among the pole
// figures of one file.
#include <filesystem>

#include "tarnwick/epf_file.hpp"
#include "tarnwick/misorientation_file.hpp"
#include "tarnwick/pf_combination.hpp"
#include "tarnwick/pf_mainform.hpp"

namespace kelvara::tarnwick {

namespace {

// The extensions the command line accepts, compared case-sensitively.
bool CommandLineExtension(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return ext == ".epf" || ext == ".EPF" || ext == ".cpf";
}

// List entry of a pole figure: number, reflection from the header, title.
std::string PoleFigureItem(int k, const EPFPoleFigure& pf) {
    std::string hkl = pf.Header.substr(0, std::min<std::size_t>(pf.Header.size(), 5));
    while (!hkl.empty() && hkl.front() == ' ')
        hkl.erase(hkl.begin());
    while (!hkl.empty() && hkl.back() == ' ')
        hkl.pop_back();
    std::string title = pf.Title;
    if (title.size() > 28) title = title.substr(0, 28);
    return std::to_string(k) + ": " + hkl + (title.empty() ? "" : "  " + title);
}

} // namespace

bool TPFMainForm::LoadPoleFigures(const std::vector<std::string>& files, int index) {
    if (files.empty()) return false;
    // Every file is read and checked before anything on display changes.
    std::vector<EPFContents> contents;
    for (const std::string& name : files) {
        contents.push_back(ReadEPFContents(name));
        const EPFContents& c = contents.back();
        if (!c.Ok()) {
            Ui().Error(c.Error);
            return false;
        }
        if (index > static_cast<int>(c.PoleFigures.size())) {
            Ui().Error("Cannot read pole figure " + std::to_string(index) + " of " + name +
                       ": the file holds " + std::to_string(c.PoleFigures.size()) + ".");
            return false;
        }
    }
    const Extended rho = PlotResolution();
    for (std::size_t f = 0; f < contents.size(); ++f) {
        StorePoleFigure(contents[f].PoleFigures[index - 1], Data, rho);
        if (f == 0) Data.FirstPF = Data.Raw.RawPF;
    }
    if (contents.size() >= 2) {
        CombinePoleFigures(Data.Raw.RawPF, Data.FirstPF, AddBtn.Checked());
        RebuildPlotGrid(Data, Data.Raw.RawPF, rho);
    }
    FileList = files;
    PoleFigureIndex = index;
    const auto& first = contents.front().PoleFigures;
    poleFigureCount_ = static_cast<int>(first.size());
    std::vector<std::string> items;
    for (std::size_t k = 0; k < first.size(); ++k)
        items.push_back(PoleFigureItem(static_cast<int>(k) + 1, first[k]));
    PoleFigureBox.SetItems(items);
    PoleFigureBox.SetItemIndex(index - 1);
    PoleFigureBox.SetVisible(items.size() > 1);
    PoleFigureLabel.SetVisible(items.size() > 1);
    // A new pole figure is shown whole, whatever region the last one was zoomed to.
    Data.Plot().AutoX = Data.Plot().AutoY = true;
    RedrawPlot();
    return true;
}

void TPFMainForm::LoadFileFromCmdLn(const std::vector<std::string>& args) {
    std::error_code ec;
    for (const std::string& arg : args) {
        if (!std::filesystem::is_regular_file(arg, ec)) continue;
        OpenDialog1.InitialDir = std::filesystem::path(arg).parent_path().string();
        if (!CommandLineExtension(arg)) continue;
        // The first file that reads stays on display; later ones join the list.
        if (FileList.empty())
            LoadPoleFigures({arg}, 1);
        else
            FileList.push_back(arg);
    }
}

void TPFMainForm::OpenButtonClick() {
    if (!OpenDialog1.Execute()) return;
    const std::vector<std::string> files = OpenDialog1.Files;
    if (!files.empty())
        OpenDialog1.InitialDir = std::filesystem::path(files.front()).parent_path().string();
    LoadPoleFigures(files, 1);
}

void TPFMainForm::ReloadButtonClick() {
    if (FileList.empty()) return;
    LoadPoleFigures({FileList.front()}, PoleFigureIndex);
}

void TPFMainForm::PoleFigureBoxChange() {
    const int k = PoleFigureBox.ItemIndex() + 1;
    if (FileList.empty() || k < 1) return;
    if (!LoadPoleFigures({FileList.front()}, k)) PoleFigureBox.SetItemIndex(PoleFigureIndex - 1);
}

void TPFMainForm::SaveButtonClick() {
    if (!Loaded()) {
        Ui().Inform("There is no pole figure to save.");
        return;
    }
    SaveDialog1.FileName = std::filesystem::path(FileList.front()).filename().string();
    if (!SaveDialog1.Execute()) return;
    const std::string name = SaveDialog1.FileName;
    std::string error;
    if (SaveDialog1.FilterIndex == 2)
        error = WriteMisorientationFile(name, Data.Grid, MisAngEdit.Text());
    else
        error = WritePoleFigureFile(name, "Using " + PlotLabel(), Data.Raw.RawPF, RawPFCount);
    if (!error.empty()) Ui().Error(error);
}

} // namespace kelvara::tarnwick
