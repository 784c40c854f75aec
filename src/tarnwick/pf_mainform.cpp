/*
 * The main window of the pole figure plotter: it builds its controls, wires their events to
 * handlers, and turns the user's choices of resolution, symbol size, colour scale, colour map,
 * contour levels and picture size into changes of Data followed by a redraw. Handlers share Data
 * (plot record, scale, map, contour levels), FileList (the files opened; the first and last are
 * used in labels), source_ (the parsed file), PoleFigureIndex, poleFigureCount_ and combined_. The
 * plot area's size flows from FormResize through SetFormDimensions and LayoutPlot. Handlers that
 * need a figure check Loaded(); several settings are stored in Data even when nothing is loaded.
 */
#include "tarnwick/pf_mainform.hpp"

#include <cmath>
#include <filesystem>

#include "core/number_parse.hpp"
#include "tarnwick/pf_contours.hpp"
#include "tarnwick/pf_picture.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"

namespace kelvara::tarnwick {

using forms::Answer;

namespace {

// Returns the decimal texts from `from` to `to` inclusive; Range(1, 9) gives "1" to "9", and the
// result is empty when from > to.
std::vector<std::string> Range(int from, int to) {
    std::vector<std::string> items;
    for (int i = from; i <= to; ++i)
        items.push_back(std::to_string(i));
    return items;
}

} // namespace

// The body's order matters. CreateControls fills the boxes before ConnectEvents, so filling them
// calls no handler. FormCreate runs last, so a file named on the command line is loaded with all
// handlers wired and every box holding its items.
TPFMainForm::TPFMainForm(forms::UiServices& ui, const std::vector<std::string>& args)
    : Form(ui), TopBar(*this, "TopBar"), OpenButton(TopBar, "OpenButton"),
      SaveButton(TopBar, "SaveButton"), ReloadButton(TopBar, "ReloadButton"),
      UndoButton(TopBar, "UndoButton"), RedoButton(TopBar, "RedoButton"),
      PaintBox2(*this, "PaintBox2"), PopupMenu1(*this, "PopupMenu1"),
      Copytoclipboard1(PopupMenu1, "Copytoclipboard1", "Copy to clipboard"),
      FullView1(PopupMenu1, "FullView1", "Full view"),
      SavePicture1(PopupMenu1, "SavePicture1", "Save picture..."), SidePanel(*this, "SidePanel"),
      FileLabel(SidePanel, "FileLabel", "File"), FileBox(SidePanel, "FileBox"),
      PoleFigureLabel(SidePanel, "PoleFigureLabel", "Pole figure"),
      PoleFigureBox(SidePanel, "PoleFigureBox"),
      PlotResLabel(SidePanel, "PlotResLabel", "Plot resolution (deg)"),
      PlotResBox(SidePanel, "PlotResBox"),
      SymbolSizeLabel(SidePanel, "SymbolSizeLabel", "Symbol size X,Y"),
      SymbolSizeBox(SidePanel, "SymbolSizeBox"),
      RotatePFBox(SidePanel, "RotatePFBox", "Pole figure options"),
      AzimuthLabel(RotatePFBox, "AzimuthLabel", "phi"), TiltLabel(RotatePFBox, "TiltLabel", "chi"),
      PhiIncLabel(RotatePFBox, "PhiIncLabel", "phi_inc"),
      PhiAbsLabel(RotatePFBox, "PhiAbsLabel", "phi_abs"),
      RotatePFPhiInc(RotatePFBox, "RotatePFPhiInc"), RotatePFChiInc(RotatePFBox, "RotatePFChiInc"),
      RotatePFPhi(RotatePFBox, "RotatePFPhi"), RotatePFChi(RotatePFBox, "RotatePFChi"),
      SymmetryLabel(RotatePFBox, "SymmetryLabel", "Symmetrise"),
      CylSymBtn(RotatePFBox, "CylSymBtn", "*"), YDiadBtn(RotatePFBox, "YDiadBtn", "Y"),
      XDiadBtn(RotatePFBox, "XDiadBtn", "X"), OrthoBtn(RotatePFBox, "OrthoBtn", "XY"),
      SmoothLabel(RotatePFBox, "SmoothLabel", "Gaussian filter width"),
      PhiSmoothLabel(RotatePFBox, "PhiSmoothLabel", "phi"),
      PsiSmoothLabel(RotatePFBox, "PsiSmoothLabel", "chi"),
      SmoothBtn(RotatePFBox, "SmoothBtn", "S"), PhiSmooth(RotatePFBox, "PhiSmooth"),
      PsiSmooth(RotatePFBox, "PsiSmooth"), Panel1(SidePanel, "Panel1", "Combine and compare"),
      MisAngLabel(Panel1, "MisAngLabel", "Misorient. relative to"),
      MisAngEdit(Panel1, "MisAngEdit"), AddBtn(Panel1, "AddBtn", "Add"),
      SubtractBtn(Panel1, "SubtractBtn", "Subtract"),
      ScaleLabel(SidePanel, "ScaleLabel", "Colour scale (m.r.d.)"), ScaleBox(SidePanel, "ScaleBox"),
      ScaleRangeEdit(SidePanel, "ScaleRangeEdit"),
      ContourLabel(SidePanel, "ContourLabel", "Contour lines (m.r.d.)"),
      ContourEdit(SidePanel, "ContourEdit"),
      ColourMapLabel(SidePanel, "ColourMapLabel", "Colour map"),
      ColourMapBox(SidePanel, "ColourMapBox"),
      PictureSizeLabel(SidePanel, "PictureSizeLabel", "Picture size (px)"),
      PictureSizeEdit(SidePanel, "PictureSizeEdit"), StatusBar1(*this, "StatusBar1"),
      OpenDialog1(*this, forms::FileDialog::Kind::Open),
      SaveDialog1(*this, forms::FileDialog::Kind::Save),
      PictureDialog(*this, forms::FileDialog::Kind::Save) {
    CreateControls();
    ConnectEvents();
    FormCreate(args);
}

// FormDestroy is also bound to OnClose, so it can run twice; it only clears FileList.
TPFMainForm::~TPFMainForm() {
    FormDestroy();
}

void TPFMainForm::CreateControls() {
    SetCaption("Tarnwick - Pole Figure Plotting");
    OpenButton.SetCaption("Open");
    OpenButton.SetHint("Load files of various types");
    SaveButton.SetCaption("Save");
    SaveButton.SetHint("Save data in various formats");
    ReloadButton.SetCaption("Reload");
    ReloadButton.SetHint("Reload last opened data files");
    UndoButton.SetCaption("Undo");
    UndoButton.SetHint("Undo the last operation on the pole figure (Ctrl+Z)");
    RedoButton.SetCaption("Redo");
    RedoButton.SetHint("Redo the operation undone last (Ctrl+Y)");
    UndoButton.SetEnabled(false);
    RedoButton.SetEnabled(false);
    PaintBox2.SetPopupMenu(&PopupMenu1);
    FullView1.SetHint("Show the whole pole figure again after a Ctrl-drag zoom");

    FileBox.SetHint("The files named on the command line");
    FileLabel.SetVisible(false);
    FileBox.SetVisible(false);
    PoleFigureBox.SetHint("Pole figures of the file on display");
    PoleFigureLabel.SetVisible(false);
    PoleFigureBox.SetVisible(false);
    PlotResBox.SetItems({"6", "5", "4", "3", "2", "1"});
    // Item 4 is "2", the same value PlotResolution falls back to.
    PlotResBox.SetItemIndex(4);
    SymbolSizeBox.SetItems(Range(1, 9));
    // Item 2 is "3". Because events are connected afterwards, this selection does not run
    // SymbolSizeBoxChange, so Data keeps its own initial symbol size until the box is changed.
    SymbolSizeBox.SetItemIndex(2);

    RotatePFBox.SetHint("automatic background correction");
    for (forms::TextField* f : {&RotatePFPhiInc, &RotatePFChiInc, &RotatePFPhi, &RotatePFChi})
        f->SetText("0");
    RotatePFPhiInc.SetHint("Azimuth increment (degrees), Enter turns the figure");
    RotatePFChiInc.SetHint("Tilt increment (degrees), Enter tilts the figure");
    RotatePFPhi.SetHint("Absolute azimuth (degrees), Enter turns the figure");
    RotatePFChi.SetHint("Absolute tilt (degrees), Enter tilts the figure");
    CylSymBtn.SetHint("Cylindrical symmetry about the centre");
    YDiadBtn.SetHint("Mirror across the y line");
    XDiadBtn.SetHint("Mirror across the x line");
    OrthoBtn.SetHint("Orthorhombic symmetry (both mirrors)");
    SmoothBtn.SetHint("Smooth data");
    const std::vector<std::string> widths = {"2", "2.5", "3", "3.5", "4", "4.5", "5"};
    PhiSmooth.SetItems(widths);
    // Item 1 is "2.5" for both widths; the chi list is the phi list with one empty item added.
    PhiSmooth.SetItemIndex(1);
    std::vector<std::string> chiWidths = widths;
    chiWidths.push_back("");
    PsiSmooth.SetItems(chiWidths);
    PsiSmooth.SetItemIndex(1);

    // These are two words, azimuth then polar angle, which MisorientationText reads as words 1 and
    // 2.
    MisAngEdit.SetText("0 0");
    MisAngEdit.SetHint("Reference direction: azimuth and polar angle (degrees)");
    AddBtn.SetHint("Opening two files shows the first plus the last");
    SubtractBtn.SetHint("Opening two files shows the first minus the last, a signed difference in "
                        "m.r.d.");
    AddBtn.SetChecked(true);

    // Filters are "label|patterns" pairs separated by "|", and the patterns within one filter are
    // separated by ";".
    OpenDialog1.SetFilter("All files|*|Pole figure files|*.epf;*.cpf;*.EPF;*.gpf;*.wpf");
    OpenDialog1.MultiSelect = true;
    OpenDialog1.MustExist = true;
    SaveDialog1.Title = "Save";
    SaveDialog1.SetFilter("Popla pole figure format|*.epf;*.cpf|misorientation file|*.dat");
    SaveDialog1.FilterIndex = 1;
    SaveDialog1.OverwritePrompt = true;

    SavePicture1.SetHint("Write the picture as PNG or SVG");
    ScaleBox.SetItems({"Own range", "Fixed, linear", "Fixed, logarithmic"});
    ScaleBox.SetItemIndex(0);
    ScaleBox.SetHint("Colours from the figure's own smallest to largest value, or over a "
                     "fixed range shared by several figures");
    ScaleRangeEdit.SetText("0.5 5");
    ScaleRangeEdit.SetHint("Smallest and largest m.r.d. of a fixed range; Enter applies it");
    ContourEdit.SetHint("Levels of contour lines in m.r.d., e.g. \"1 2 4\"; Enter draws them, "
                        "an empty field removes them");
    ColourMapBox.SetItems({"Rainbow", "Viridis", "Greyscale"});
    ColourMapBox.SetItemIndex(0);
    ColourMapBox.SetHint("Colours of the m.r.d. scale: viridis and greyscale rise evenly in "
                         "lightness and print in grey; a difference is always drawn blue-white-red");
    PictureSizeEdit.SetText(std::to_string(DefaultPictureSize));
    PictureSizeEdit.SetHint("Side of the figure's square in a saved picture, pixels (the colour "
                            "bar is added beside it)");
    StatusBar1.SetPanelWidths({220, 100});
    PictureDialog.Title = "Save picture";
    PictureDialog.SetFilter("PNG picture|*.png|SVG picture|*.svg|PDF document|*.pdf");
    // FilterIndex is 1-based; SavePicture1Click maps 2 to SVG, 3 to PDF and anything else to PNG.
    PictureDialog.FilterIndex = 1;
    PictureDialog.OverwritePrompt = true;
}

void TPFMainForm::ConnectEvents() {
    OnResize = [this] { FormResize(); };
    OnClose = [this] { FormDestroy(); };
    OpenButton.OnClick = [this] { OpenButtonClick(); };
    SaveButton.OnClick = [this] { SaveButtonClick(); };
    ReloadButton.OnClick = [this] { ReloadButtonClick(); };
    UndoButton.OnClick = [this] { UndoButtonClick(); };
    RedoButton.OnClick = [this] { RedoButtonClick(); };
    PoleFigureBox.OnChange = [this] { PoleFigureBoxChange(); };
    FileBox.OnChange = [this] { FileBoxChange(); };
    PlotResBox.OnChange = [this] { PlotResBoxChange(); };
    SymbolSizeBox.OnChange = [this] { SymbolSizeBoxChange(); };
    PaintBox2.OnMouseDown = [this](const forms::MouseEvent& m) { PaintBox2MouseDown(m); };
    PaintBox2.OnMouseMove = [this](const forms::MouseEvent& m) { PaintBox2MouseMove(m); };
    PaintBox2.OnMouseUp = [this](const forms::MouseEvent& m) { PaintBox2MouseUp(m); };
    Copytoclipboard1.OnClick = [this] { Copytoclipboard1Click(); };
    FullView1.OnClick = [this] { FullView1Click(); };
    SavePicture1.OnClick = [this] { SavePicture1Click(); };
    ScaleBox.OnChange = [this] { ScaleBoxChange(); };
    // The key handlers receive the key by reference and act only on '\r', the Enter key.
    ScaleRangeEdit.OnKeyPress = [this](char& key) { ScaleRangeEditKeyPress(key); };
    ContourEdit.OnKeyPress = [this](char& key) { ContourEditKeyPress(key); };
    ColourMapBox.OnChange = [this] { ColourMapBoxChange(); };
    RotatePFPhiInc.OnKeyPress = [this](char& key) { RotatePFPhiIncKeyPress(key); };
    RotatePFPhi.OnKeyPress = [this](char& key) { RotatePFPhiKeyPress(key); };
    RotatePFChiInc.OnKeyPress = [this](char& key) { RotatePFChiIncKeyPress(key); };
    RotatePFChi.OnKeyPress = [this](char& key) { RotatePFChiKeyPress(key); };
    XDiadBtn.OnClick = [this] { XDiadBtnClick(); };
    YDiadBtn.OnClick = [this] { YDiadBtnClick(); };
    OrthoBtn.OnClick = [this] { OrthoBtnClick(); };
    CylSymBtn.OnClick = [this] { CylSymBtnClick(); };
    SmoothBtn.OnClick = [this] { SmoothBtnClick(); };
}

void TPFMainForm::FormCreate(const std::vector<std::string>& args) {
    Data = PlotterData{};
    FileList.clear();
    // The first size of the window raises a resize, which sizes the plot area.
    SetClientSize(DefaultWidth, DefaultHeight);
    UserResize(DefaultWidth + 1, DefaultHeight);
    // Files are loaded only after the resize above has set the plot area, so the first figure is
    // laid out at the real paint size.
    if (!args.empty()) RunHandler([&] { LoadFileFromCmdLn(args); });
}

void TPFMainForm::FormDestroy() {
    FileList.clear();
}

void TPFMainForm::SetFormDimensions() {
    Plot_Record& rec = Data.Plot();
    // Left and right margins are taken as equal. For example, paint 600x500 with MarginLeft 20,
    // MarginTop 30 and MarginBottom 40 gives 560x430. Nothing stops the result from going below 0.
    rec.Width = PaintWidth() - 2 * rec.MarginLeft;
    rec.Height = PaintHeight() - rec.MarginTop - rec.MarginBottom;
}

void TPFMainForm::FormResize() {
    // The side panel keeps a fixed width on the right and the top bar a fixed height above; the
    // paint box gets the rest, clamped at 0. For example, client 1000x700 with SidePanelWidth 250
    // and TopBarHeight 40 gives a 750x660 paint box, with the panel starting at x 750.
    const int w = std::max(ClientWidth() - SidePanelWidth, 0);
    const int h = std::max(ClientHeight() - TopBarHeight, 0);
    TopBar.SetBounds(0, 0, ClientWidth(), TopBarHeight);
    PaintBox2.SetBounds(0, TopBarHeight, w, h);
    SidePanel.SetBounds(w, TopBarHeight, SidePanelWidth, h);
    PaintAreaResized();
}

void TPFMainForm::PaintAreaResized() {
    // The record's Width and Height must be updated before LayoutPlot, which lays out from the new
    // paint size.
    SetFormDimensions();
    LayoutPlot(PaintWidth(), PaintHeight(), Data);
    PaintBox2.Invalidate();
}

std::string TPFMainForm::PlotLabel() const {
    if (FileList.empty()) return {};
    auto base = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    // The label uses the first file's name without its folder, followed by "(k of n)" only when
    // the file holds more than one pole figure. When combined_ is set and at least two files are
    // open, combined_ and the last file's name are added.
    std::string label = base(FileList.front());
    if (poleFigureCount_ > 1)
        label += " (" + std::to_string(PoleFigureIndex) + " of " +
                 std::to_string(poleFigureCount_) + ")";
    if (combined_ && FileList.size() >= 2)
        label += std::string(" ") + combined_ + " " + base(FileList.back());
    return label;
}

Extended TPFMainForm::PlotResolution() const {
    Extended rho = 2;
    // Text that is not a number, or lies outside 1..6, gives 2.
    if (!core::TryParseNumber(PlotResBox.Text(), rho) || rho < 1 || rho > 6) rho = 2;
    return rho;
}

void TPFMainForm::RedrawPlot() {
    UpdatePlot(Data, PaintWidth(), PaintHeight());
    PaintBox2.Invalidate();
}

void TPFMainForm::PlotResBoxChange() {
    if (!Loaded()) return;
    // With nothing loaded, the choice only stays in the box. Otherwise SetAngles runs again with
    // the current PhiAbs and ChiAbs.
    SetAngles(PhiAbs, ChiAbs, false);
}

void TPFMainForm::SymbolSizeBoxChange() {
    Extended size = 0;
    // Text that is not a number leaves the size unchanged. The value is cut to an int and used for
    // both X and Y, and the plot is redrawn even when nothing is loaded.
    if (!core::TryParseNumber(SymbolSizeBox.Text(), size)) return;
    Data.Plot().SymbolSize = {static_cast<int>(size), static_cast<int>(size)};
    RedrawPlot();
}

std::string TPFMainForm::Reflection() const {
    // The result is empty when PoleFigureIndex is outside 1..the number of figures parsed into
    // source_, e.g. before any file has been read.
    if (PoleFigureIndex < 1 || PoleFigureIndex > static_cast<int>(source_.PoleFigures.size()))
        return {};
    return HeaderReflection(source_.PoleFigures[PoleFigureIndex - 1].Header);
}

namespace {

PoleFigureLabels Labels(const std::string& hkl, const std::string& plotLabel) {
    PoleFigureLabels labels;
    // For hkl "110" and label "a.epf", the title is "(110)  a.epf", with two blanks. With no
    // reflection it is the label alone. The axis names are always RD and TD.
    labels.Title = (hkl.empty() ? std::string() : "(" + hkl + ")  ") + plotLabel;
    labels.Horizontal = "RD";
    labels.Vertical = "TD";
    return labels;
}

} // namespace

forms::Picture TPFMainForm::CurrentPicture() const {
    // The picture is drawn at the on-screen paint size, so it matches what the window shows.
    return PoleFigurePicture(Data, PaintWidth(), PaintHeight(), Labels(Reflection(), PlotLabel()));
}

forms::Picture TPFMainForm::FigurePicture(int size) const {
    // The width adds ColorBarSpace, so the figure keeps a square of side `size` with the colour
    // bar beside it.
    return PoleFigurePicture(Data, size + ColorBarSpace, size, Labels(Reflection(), PlotLabel()));
}

void TPFMainForm::ColourMapBoxChange() {
    const int k = ColourMapBox.ItemIndex();
    // Index 1 is Viridis, 2 is Greyscale, and any other index is Rainbow.
    Data.Map = k == 1 ? ColourMap::Viridis : k == 2 ? ColourMap::Greyscale : ColourMap::Rainbow;
    if (Loaded()) RedrawPlot();
}

void TPFMainForm::Copytoclipboard1Click() {
    if (!Ui().CopyPicture(CurrentPicture()))
        Ui().Error("Cannot copy the picture: this program has no picture renderer.");
}

void TPFMainForm::SavePicture1Click() {
    if (!Loaded()) {
        Ui().Inform("There is no pole figure to save.");
        return;
    }
    Extended size = 0;
    // The size is checked before the dialog opens, so a bad size never asks for a file name.
    if (!core::TryParseNumber(PictureSizeEdit.Text(), size) || size < 100 || size > 10000) {
        Ui().Error("The picture size \"" + PictureSizeEdit.Text() +
                   "\" is not a number of pixels from 100 to 10000.");
        return;
    }
    // The lambda reads FilterIndex each time it is called, so after Execute it follows the filter
    // chosen in the dialog.
    auto extension = [this] {
        return PictureDialog.FilterIndex == 2   ? ".svg"
               : PictureDialog.FilterIndex == 3 ? ".pdf"
                                                : ".png";
    };
    PictureDialog.FileName = std::filesystem::path(ProposedSaveName()).stem().string() + extension();
    if (!PictureDialog.Execute()) return;
    const std::string chosen = PictureDialog.FileName;
    std::string name = chosen;
    // The extension is added only when the chosen name has none. A name such as "fig.png" is kept
    // as typed even under the SVG filter.
    if (std::filesystem::path(name).extension().empty()) name += extension();
    if (!MayReplace(chosen, name)) return;
    // The size is rounded to the nearest pixel, e.g. 799.6 gives 800.
    const forms::Picture picture = FigurePicture(static_cast<int>(std::lround(size)));
    if (const std::string error = Ui().WritePicture(picture, name); !error.empty())
        Ui().Error(error);
}

void TPFMainForm::ScaleBoxChange() {
    ColorScale& scale = Data.Scale;
    // Item 0 is the figure's own range, 1 a fixed linear scale and 2 a fixed logarithmic scale.
    scale.Fixed = ScaleBox.ItemIndex() >= 1;
    scale.Logarithmic = ScaleBox.ItemIndex() == 2;
    if (scale.Fixed) {
        // For a fixed scale, the range field is applied through a simulated Enter so that it is
        // checked against the new scale, e.g. "0 5" is refused for a logarithmic one. That handler
        // also redraws. Fixed and Logarithmic are already set, so when the check fails the
        // previous Min and Max stay.
        char enter = '\r';
        ScaleRangeEditKeyPress(enter);
        return;
    }
    if (Loaded()) RedrawPlot();
}

void TPFMainForm::ScaleRangeEditKeyPress(char& key) {
    if (key != '\r') return;
    Extended lo = 0, hi = 0;
    const std::string text = ScaleRangeEdit.Text();
    const bool read =
        core::ParseWordNumber(text, 1, lo) == 0 && core::ParseWordNumber(text, 2, hi) == 0;
    const bool logarithmic = ScaleBox.ItemIndex() == 2;
    // For example, "0.5 5" is accepted; "5 0.5" is refused; "0 5" is accepted only for a linear
    // scale.
    if (!read || !(hi > lo) || (logarithmic && lo <= 0)) {
        Ui().Error("The colour range \"" + text + "\" is not two m.r.d. values, the smaller first" +
                   std::string(logarithmic ? ", both above 0 for a logarithmic scale." : "."));
        return;
    }
    Data.Scale.Min = lo;
    Data.Scale.Max = hi;
    if (Loaded()) RedrawPlot();
}

void TPFMainForm::ContourEditKeyPress(char& key) {
    if (key != '\r') return;
    const std::string text = ContourEdit.Text();
    // ParseContourLevels leaves Data.ContourLevels untouched when it fails, so the lines already
    // drawn stay. An empty field gives no levels and removes them.
    if (!ParseContourLevels(text, Data.ContourLevels)) {
        Ui().Error("The contour levels \"" + text + "\" are not m.r.d. values above 0 (at most " +
                   std::to_string(MaxContourLevels) + ").");
        return;
    }
    if (Loaded()) RedrawPlot();
}

} // namespace kelvara::tarnwick
