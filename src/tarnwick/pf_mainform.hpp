// TPFMainForm: the logic of Tarnwick's one window without a windowing toolkit. The
// drawing area PaintBox2 shows the pole figure; a top bar holds the open, save and
// reload buttons; a side panel the plot settings and the pole figure operations.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "forms/forms.hpp"
#include "forms/picture.hpp"
#include "tarnwick/epf_file.hpp"
#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

class TPFMainForm : public forms::Form {
public:
    // Creates the window (FormCreate) and opens the pole figure files among `args`.
    TPFMainForm(forms::UiServices& ui, const std::vector<std::string>& args = {});
    ~TPFMainForm() override;

    // Window layout: the top bar and the side panel take these; PaintBox2 the rest.
    static constexpr int TopBarHeight = 34;
    static constexpr int SidePanelWidth = 176;
    static constexpr int DefaultWidth = 517, DefaultHeight = 418;

    // Controls.
    forms::Panel TopBar;
    forms::Button OpenButton, SaveButton, ReloadButton, UndoButton, RedoButton;
    forms::PaintBox PaintBox2;
    forms::PopupMenu PopupMenu1;
    forms::MenuItem Copytoclipboard1, FullView1, SavePicture1;
    forms::Panel SidePanel;
    forms::Label FileLabel;
    forms::DropDownList FileBox; // the files named on the command line
    std::vector<std::string> CommandLineFiles;
    forms::Label PoleFigureLabel;
    forms::DropDownList PoleFigureBox;
    forms::Label PlotResLabel;
    forms::DropDownList PlotResBox;
    forms::Label SymbolSizeLabel;
    forms::DropDownList SymbolSizeBox;
    forms::GroupBox RotatePFBox;
    forms::Label AzimuthLabel, TiltLabel, PhiIncLabel, PhiAbsLabel;
    forms::TextField RotatePFPhiInc, RotatePFChiInc, RotatePFPhi, RotatePFChi;
    forms::Label SymmetryLabel;
    forms::Button CylSymBtn, YDiadBtn, XDiadBtn, OrthoBtn;
    forms::Label SmoothLabel, PhiSmoothLabel, PsiSmoothLabel;
    forms::Button SmoothBtn;
    forms::DropDownList PhiSmooth, PsiSmooth;
    forms::GroupBox Panel1;
    forms::Label MisAngLabel;
    forms::TextField MisAngEdit;
    forms::RadioButton AddBtn, SubtractBtn;
    forms::Label ScaleLabel;
    forms::DropDownList ScaleBox;    // own range, fixed linear, fixed logarithmic
    forms::TextField ScaleRangeEdit; // "min max" of a fixed range, m.r.d.
    forms::Label ContourLabel;
    forms::TextField ContourEdit; // contour levels, m.r.d. ("1 2 4"); empty: none
    forms::Label ColourMapLabel;
    forms::DropDownList ColourMapBox; // rainbow, viridis-like, greys
    forms::Label PictureSizeLabel;
    forms::TextField PictureSizeEdit; // side of the exported figure's disc square, pixels
    forms::StatusBar StatusBar1;  // value and (phi, chi) under the pointer; picks
    forms::FileDialog OpenDialog1, SaveDialog1, PictureDialog;

    // Program-wide state.
    PlotterData Data;
    std::vector<std::string> FileList; // entry 0 is on display and is what Reload reads
    int PoleFigureIndex = 1;           // pole figure of the file on display (1-based)
    bool Drawing = false;              // a rubber-band rectangle is being dragged (the view
                                       // draws it over the picture)
    TPoint Origin, MovePt;             // its fixed and moving corners
    Extended PhiAbs = 0, ChiAbs = 0;   // total azimuth turn and tilt, degrees
    Extended PhiInc = 0, ChiInc = 0;   // last increments entered, degrees

    int PaintWidth() const { return PaintBox2.Width(); }
    int PaintHeight() const { return PaintBox2.Height(); }

    // The text drawn in the plot's top-left corner: the file name without folder.
    std::string PlotLabel() const;
    // Resolution selected in PlotResBox, degrees.
    Extended PlotResolution() const;

    // Events.
    void FormCreate(const std::vector<std::string>& args);
    void FormDestroy();
    void FormResize();
    void LoadFileFromCmdLn(const std::vector<std::string>& args);
    void SetFormDimensions();
    // The drawing area has a new size (PaintBox2's bounds, set by FormResize or by
    // a view that lays the window out itself): plot area and layout follow.
    void PaintAreaResized();
    void OpenButtonClick();
    void ReloadButtonClick();
    void SaveButtonClick();
    void PoleFigureBoxChange();
    void FileBoxChange();
    void PlotResBoxChange();
    void SymbolSizeBoxChange();
    void PaintBox2MouseDown(const forms::MouseEvent& m);
    void PaintBox2MouseMove(const forms::MouseEvent& m);
    void PaintBox2MouseUp(const forms::MouseEvent& m);
    void Copytoclipboard1Click();
    void SavePicture1Click();
    void ScaleBoxChange();
    void ScaleRangeEditKeyPress(char& key);
    void ContourEditKeyPress(char& key);
    void ColourMapBoxChange();
    void FullView1Click();
    void RotatePFPhiIncKeyPress(char& key);
    void RotatePFPhiKeyPress(char& key);
    void RotatePFChiIncKeyPress(char& key);
    void RotatePFChiKeyPress(char& key);
    void XDiadBtnClick();
    void YDiadBtnClick();
    void OrthoBtnClick();
    void CylSymBtnClick();
    void SmoothBtnClick();
    // Undo and redo of the operations on the figure (Ctrl+Z and Ctrl+Y in the window).
    void UndoButtonClick();
    void RedoButtonClick();
    // Whether the window may close: asks when the figure holds unsaved changes.
    bool FormCloseQuery();
    // The figure differs from the one read or saved last (undoing back to it counts
    // as no change).
    bool Modified() const { return undo_.size() != savedDepth_; }

    // The picture of the drawing area as it stands (toolkit-free; the Qt layer
    // renders it onto the window, into PNG and SVG files and onto the clipboard).
    forms::Picture CurrentPicture() const;
    // The figure alone for export: its square of `size` pixels and the colour bar
    // beside it, nothing of the window around.
    forms::Picture FigurePicture(int size) const;
    static constexpr int DefaultPictureSize = 800;
    // The 5-degree figure as shown: the data turned by PhiAbs, then tilted by ChiAbs.
    RawArray ShownFigure() const;
    // Which points of ShownFigure were measured (RawPoleFigure::Coverage turned alike).
    RawArray ShownCoverage() const;
    // The reflection of the figure on display as its header states it ("110").
    std::string Reflection() const;

    // UpdatePlot on the paint area, then asks the view to show it.
    void RedrawPlot();
    // The name the save chooser proposes: never the source itself, but the source's
    // name with the reflection of the figure on display (popla_110.epf).
    std::string ProposedSaveName() const;
    // Whether the view is restricted to a region chosen with a Ctrl-drag.
    bool RestrictedView() const;

private:
    void CreateControls();
    void ConnectEvents();
    // Reads pole figure `index` of every file of `files` into the plotter (the first
    // as FirstPF, combined with the last when there are several). Nothing changes
    // when a file cannot be read; the message names it. True on success.
    bool LoadPoleFigures(const std::vector<std::string>& files, int index);
    // Before Add or Subtract: the figures must show one reflection (else a message
    // and false), and for Subtract each must have an m.r.d. scale (a mean above 0);
    // for Add, when their intensities per m.r.d. differ by more than
    // NormalisationTolerance, `scale` brings the last to the first's and the user is
    // told so.
    bool CheckCombination(const std::vector<std::string>& files,
                          const std::vector<EPFContents>& contents, int index, Extended& scale);
    static constexpr Extended NormalisationTolerance = 0.02L;
    void ShowPoleFigureList(const std::vector<std::string>& titles,
                            const std::vector<std::string>& headers);
    // Shows the data turned by phi and tilted by chi (degrees, brought into range)
    // and puts both in the absolute fields. A tilt from the increment field writes
    // its log "rot.dat"; when that fails nothing changes. True when shown.
    bool SetAngles(Extended phi, Extended chi, bool writeLog);
    void ShowAngleFields();
    void ResetAngles();
    // Taking the figure as shown as the data, with both angles 0.
    void TakeShownFigure();
    void Symmetrise(std::initializer_list<void (*)(PlotGrid&)> operations);
    bool Loaded() const { return Data.RecordCount >= 1; }

    // Writes the figure on display to `name`: into the source file (every figure
    // kept, the shown one replaced) when `name` is that file, else alone.
    std::string SavePoleFigure(const std::string& name);
    // Before a save into the file on display: true when the file is as it was read,
    // or the user agrees to replace what another program changed in it.
    bool SourceUnchangedOrAgreed(const std::string& target);
    // Asks before `target`, completed from the name `chosen` (an extension added), is
    // replaced; the chooser itself asked only about `chosen`. True: go on.
    bool MayReplace(const std::string& chosen, const std::string& target);

    // The figure as an operation finds it: the data, which of it was measured, and
    // the angles it is shown turned and tilted by.
    struct FigureState {
        RawArray RawPF, Coverage;
        Extended PhiAbs = 0, ChiAbs = 0;
    };
    FigureState CurrentState() const;
    void RestoreState(const FigureState& state);
    // Runs an operation on the figure (true when it changed it): the figure as it
    // stood goes on the undo stack, and the redo stack is cleared.
    void Operate(const std::function<bool()>& operation);
    // After an operation, undo or redo: the buttons follow the stacks.
    void FigureChanged();
    // A new figure on display (or a save): no history, nothing unsaved.
    void ForgetHistory();
    void ShowHistory();
    // Undo (from the undo stack to the redo stack) or redo (the other way).
    void StepHistory(std::vector<FigureState>& from, std::vector<FigureState>& to);
    // True when nothing unsaved would be lost, or the user agrees to lose it.
    bool MayDiscardChanges();
    std::vector<FigureState> undo_, redo_;
    // Depth of the undo stack at which the figure was read or saved; NeverSaved for a
    // sum or difference that exists only in memory, or once the history left it.
    static constexpr std::size_t NeverSaved = static_cast<std::size_t>(-1);
    std::size_t savedDepth_ = 0;
    void MarkSaved() { savedDepth_ = undo_.size(); }
    // The text of the first file as read, to tell at a save into it whether another
    // program changed it since.
    std::string sourceText_;

    EPFContents source_; // the first file on display as read, all its figures
    char combined_ = 0;  // '+' or '-': the figure is the sum or difference of two files
    int poleFigureCount_ = 0;
};

} // namespace kelvara::tarnwick
