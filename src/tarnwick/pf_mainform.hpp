// TPFMainForm: the logic of Tarnwick's one window without a windowing toolkit. The
// drawing area PaintBox2 shows the pole figure; a top bar holds the open, save and
// reload buttons; a side panel the plot settings and the pole figure operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/forms.hpp"
#include "tarnwick/canvas.hpp"
#include "tarnwick/plotter_data.hpp"
#include "tarnwick/raster_canvas.hpp"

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
    forms::Button OpenButton, SaveButton, ReloadButton;
    forms::PaintBox PaintBox2;
    forms::PopupMenu PopupMenu1;
    forms::MenuItem Copytoclipboard1, FullView1;
    forms::Panel SidePanel;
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
    forms::FileDialog OpenDialog1, SaveDialog1;

    // Program-wide state.
    PlotterData Data;
    std::vector<std::string> FileList; // entry 0 is on display and is what Reload reads
    int PoleFigureIndex = 1;           // pole figure of the file on display (1-based)
    bool Drawing = false;              // a rubber-band rectangle is being dragged
    TPoint Origin, MovePt;             // its fixed and moving corners
    Extended PhiAbs = 0, ChiAbs = 0;   // total azimuth turn and tilt, degrees
    Extended PhiInc = 0, ChiInc = 0;   // last increments entered, degrees

    // The surface of PaintBox2. The window draws into its own pixel buffer unless a
    // view attaches another (the Qt layer's double buffer); nullptr detaches.
    void AttachCanvas(Canvas* canvas);
    Canvas& PaintCanvas() { return canvas_ ? *canvas_ : *ownCanvas_; }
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
    void PlotResBoxChange();
    void SymbolSizeBoxChange();
    void PaintBox2Paint();
    void PaintBox2MouseDown(const forms::MouseEvent& m);
    void PaintBox2MouseMove(const forms::MouseEvent& m);
    void PaintBox2MouseUp(const forms::MouseEvent& m);
    void Copytoclipboard1Click();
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

    // Draws an unfilled rectangle with the inverting pen (drawn twice it vanishes).
    void DrawShape(TPoint topLeft, TPoint bottomRight);
    // UpdatePlot on the paint area, then asks the view to show it.
    void RedrawPlot();
    // Whether the view is restricted to a region chosen with a Ctrl-drag.
    bool RestrictedView() const;

private:
    void CreateControls();
    void ConnectEvents();
    // Reads pole figure `index` of every file of `files` into the plotter (the first
    // as FirstPF, combined with the last when there are several). Nothing changes
    // when a file cannot be read; the message names it. True on success.
    bool LoadPoleFigures(const std::vector<std::string>& files, int index);
    void ShowPoleFigureList(const std::vector<std::string>& titles,
                            const std::vector<std::string>& headers);
    void RebuildFromRaw();
    void ApplyTilt(Extended chi, bool writeLog);
    bool Loaded() const { return Data.RecordCount >= 1; }

    std::unique_ptr<RasterCanvas> ownCanvas_;
    Canvas* canvas_ = nullptr;
    int poleFigureCount_ = 0;
};

} // namespace kelvara::tarnwick
