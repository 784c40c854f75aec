// Kelvara's main window without a toolkit: every control of the four tabs, the
// window-wide working state (ORTN, the fit state, MaterialList) and the event
// handlers of all commands. The handlers are split by concern over the
// mainform_*.cpp files; each concern binds its events in its Bind*Events().
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/declare.hpp"
#include "forms/button.hpp"
#include "forms/check_box.hpp"
#include "forms/drop_down_list.hpp"
#include "forms/file_dialog.hpp"
#include "forms/form.hpp"
#include "forms/label.hpp"
#include "forms/memo.hpp"
#include "forms/page_control.hpp"
#include "forms/paint_box.hpp"
#include "forms/panel.hpp"
#include "forms/picture.hpp"
#include "forms/popup_menu.hpp"
#include "forms/radio_button.hpp"
#include "forms/splitter.hpp"
#include "forms/status_bar.hpp"
#include "forms/text_field.hpp"
#include "forms/text_grid.hpp"
#include "stress/fix_free_flags.hpp"

namespace kelvara::stress {
class FitModel;
}

namespace kelvara::mainform {

using forms::Button;
using forms::CheckBox;
using forms::DropDownList;
using forms::EditableList;
using forms::FileDialog;
using forms::GroupBox;
using forms::Label;
using forms::Memo;
using forms::MenuItem;
using forms::PageControl;
using forms::PaintBox;
using forms::Panel;
using forms::PopupMenu;
using forms::RadioButton;
using forms::Splitter;
using forms::StatusBar;
using forms::TabSheet;
using forms::TextField;
using forms::TextGrid;

// The first command-line argument that shows the single-crystal fit buttons.
inline constexpr const char* ExpertWord = "Nelo";
// Files of the program's folder.
inline constexpr const char* MaterialDatabaseFile = "dravelle.dat";
inline constexpr const char* SettingsFile = "kelvara.ini";

class TMainForm : public forms::Form {
public:
    // programDir: the program's own folder (material database, kelvara.ini, random
    // orientation files); arguments: the command-line arguments after the program
    // name. Builds every control with its default and runs the start-up (FormCreate).
    TMainForm(forms::UiServices& ui, std::filesystem::path programDir,
              std::vector<std::string> arguments);
    ~TMainForm() override;

    const std::filesystem::path& ProgramDir() const { return programDir_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // The sin^2(psi) plot of the dataset of the worksheet's current row, on a picture
    // of the given size (the window paints it at the size of Sin2PsiBox).
    forms::Picture Sin2PsiPlotPicture(int width, int height) const;

    // ---- Window-wide working state -------------------------------------------------
    std::unique_ptr<OrientationsRec> ORTN; // the working record of every calculation
    std::unique_ptr<FitRecord> FitRec;     // state of the single-crystal constant fit
    std::string FitInputFile;              // the fit input (.dec) loaded last
    ORTN_Array MaterialList;               // database entries; entry i = item i of CompoundNameBox
    std::string LastODFDir;                // folder of the last ODF loaded
    std::string ODFFile;                   // the ODF or grain list in the store; empty: none
    std::string ODFChecksum;               // CRC-32 of that file as it was read
    std::string LastCellText;              // text of the grid cell selected last

    // ---- Controls ----------------------------------------------------------------
    PageControl PageControl1;
    TabSheet TabSheet1; // "Isotropic"
    TabSheet TabSheet2; // "DEC/Stress/Strain"
    TabSheet TabSheet3; // "Settings"
    TabSheet TabSheet4; // "Texture"
    StatusBar StatusBar1;
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;
    PopupMenu StrainGridPopupMenu;
    MenuItem Copy1, Cut1, Paste1;
    Memo Memo1; // clipboard buffer of the grid editing, never shown

    // Tab "Isotropic"
    GroupBox CompoundGroupBox;
    EditableList CompoundNameBox;
    DropDownList CrystalSymmetryBox;
    GroupBox UnitCellGroupBox;
    TextField aEdit, bEdit, cEdit, alphaEdit, betaEdit, gammaEdit;
    Memo ReferenceMemo;
    Button AddDBButton;
    GroupBox MacroConstGroupBox;
    Button CalcMaConstButton;
    TextField YoungEdit, ShearEdit, PoissonEdit, BulkEdit;
    GroupBox CijGroupBox;
    TextField C11Edit, C12Edit, C13Edit, C14Edit, C15Edit, C16Edit;
    TextField C22Edit, C23Edit, C24Edit, C25Edit, C26Edit;
    TextField C33Edit, C34Edit, C35Edit, C36Edit;
    TextField C44Edit, C45Edit, C46Edit;
    TextField C55Edit, C56Edit;
    TextField C66Edit;
    GroupBox DECGroupBox;
    TextField HEdit, KEdit, LEdit;
    Button CalcKELVARABtn;
    TextField s1Edit, s2Edit, dEdit;
    Label DECUnitLabel;

    // Tab "DEC/Stress/Strain"
    GroupBox AnElConstBox;
    Button LoadBtn;
    DropDownList SampleSymmetry;
    Button IsoTensor, CalcMaConstBtn, CijBulk, BulkToCijBtn;
    TextField GrainshapeEdit;
    TextGrid RotationGrid;
    CheckBox UseODFBtn;
    RadioButton ReussBtn, MVoigtBtn, KroenerBtn, InvKroener, HillBtn, VoigtBttn, VookWittBtn;
    GroupBox SpecialFunctionsGroupBox;
    TextField zhkl, xhkl, cphi;
    Button CalcSCTensorBtn, lamdaODFBtn;
    TextField DirConstHKLEdit;
    Button Button2, FitSCConstantsBtn;
    CheckBox MakeTransIso;
    Splitter Splitter1;
    GroupBox GroupBox3;
    Button LoadGridDataBtn, SaveGridDataBtn, StrainBtn, StressBtn, FijBtn;
    TextField czhkl;
    Button CalcPFBtn;
    CheckBox UseFij;
    GroupBox GroupBox4;
    CheckBox sig11box, sig22box, sig33box, sig23box, sig13box, sig12box, d0box, eps0box;
    GroupBox LoadFijGroupBox;
    Button LoadFij;
    TextField strainedit;
    TextGrid StrainGrid;
    // The results of Calc Stress per dataset, with units (mainform_results.cpp).
    TextGrid StressResultGrid;
    Button CopyResultsBtn, ExportResultsBtn;
    // The sin^2(psi) plot of the dataset of the worksheet's current row (mainform_plot.cpp).
    GroupBox PlotGroupBox;
    PaintBox Sin2PsiBox;
    Button ExportPlotBtn, CopyPlotBtn;

    // Tab "Settings"
    DropDownList OrtDistBox;
    CheckBox MaConstUseGrains, ReadWtsBox;
    TextField IterNumEdit;
    CheckBox InvSymBox;
    TextField IntegIntervals;
    Label DiscreteGrainsLabel;
    TextField OrientationDistEdit;
    DropDownList CartAxesBox;
    CheckBox ShowHiddenFunctions;
    GroupBox SpecialSettingsGroupBox;
    Button TaylorFactorBtn, SchmidtFactorBtn, Button5, SymEquiPos;
    TextField SymEquiEdit;
    DropDownList PlasticityFactorBox;
    TextField LoadingDirectionEdit;
    Button TexturedFactorBtn;
    CheckBox RaiseFon;
    TextField FonEdit, TexCompWindowEdit;
    GroupBox CompoundODFGroupBox;
    RadioButton CompleteODFSymBtn, CompleteODFRulesBtn;
    TextGrid ODFGrid;
    Button CalcCompoundODF;
    GroupBox MultiPhaseBox;
    TextGrid MultiphaseGrid;

    // Tab "Texture"
    GroupBox TextureGroupBox;
    TextGrid TwinFractionGrid;
    Button CalcTwinFracBtn, WtsFileBtn, WriteSymEquiPosBtn, WriteODFBtn, TexCompBtn, GrainsFileBtn,
        Button1, FijODFBtn, EulerAnglesBtn;
    GroupBox ComponentGroupBox;
    TextGrid ComponentGrid;
    TextField ComponentSpreadEdit;
    Button ComponentFractionBtn;

    // The 21 constant fields by their element (1..21) of the packed vector; 0 unused.
    TextField* CijField(int element);

    // ---- Window life, layout, settings (mainform.cpp) ------------------------------
    void FormCreate();
    void FormClose();
    void FormResize();
    void PageControl1Change();
    void ShowHiddenFunctionsClick();
    void SampleSymmetryChange();
    void IntegIntervalsExit();
    void CartAxesBoxClick();
    void MultiphaseGridMouseDown(const forms::MouseEvent& mouse);
    void ReadIniFile();
    void writeIniFile();
    // SYMMETRY of ORTN from the selected sample symmetry item; returns it.
    Integer SetSSFromList();
    // Selects the sample symmetry item of SYMMETRY of ORTN (unknown values: no change).
    void SetListIndexfromSS();

    // ---- Grids (mainform_grids.cpp) -------------------------------------------------
    // The 21-vector a (elements 1..21) as the upper triangle of the 6x6 block of
    // RotationGrid whose first row is rowpos (1: single crystal, 8: aggregate).
    void InitRotationGrid(const FloatVec& a, int rowpos);
    void ReadRotationGrid(FloatVec& a, int rowpos);
    void SetUpRotationGrid();
    void SetUpODFGrid();
    void SetUpTwinFractionGrid();
    void SetUpMultiphaseGrid();
    void SetUpStrainGrid();
    // Column widths of RotationGrid from its width (column 0 keeps 85 pixels).
    void SizeRotationGridColumns();
    // Worksheet column titles: Fij layout (useFij) or DEC layout; clears the cells
    // from the first constant column on.
    void NameStrainGridCols(bool useFij);
    // First column whose title contains `title`; the last column when none does.
    int GetStringGridColNum(const std::string& title);

    // ---- Single-crystal constants, "Isotropic" tab (mainform_isotropic.cpp) -------
    void CrystalSymmetryBoxClick();
    void C11EditExit();
    void C12EditExit();
    void C13EditExit();
    void C14EditExit();
    void C15EditExit();
    void C16EditExit();
    void C44EditExit();
    void C11EditKeyPress(char& key);
    void C12EditKeyPress(char& key);
    void C13EditKeyPress(char& key);
    void C14EditKeyPress(char& key);
    void C15EditKeyPress(char& key);
    void C16EditKeyPress(char& key);
    void C44EditKeyPress(char& key);
    void CalcMaConstButtonClick();
    void CalcKELVARABtnClick();
    // Reads the 21 fields into elements 1..21 of v; false after the message for the
    // first field that is not a number (the later fields are not read).
    bool ReadCij(FloatVec& v);
    void WriteCij(const FloatVec& v);
    // Model code of the selected grain-interaction button.
    Integer FCode();
    // The inputs of the "Isotropic" tab into ORTN; false (after its message) when the
    // cell fields describe no unit cell.
    bool ORTNInit();
    // The cell of ORTN from the six cell fields; the argument is not used.
    void InitCrystalData(CrystalData& unused);
    // Aggregate constants of an untextured polycrystal with the selected model.
    void CalcIsoMaConst(FloatVec& v);

    // ---- Elastic-constant grid tools, "DEC/Stress/Strain" tab (mainform_aggregate.cpp)
    void CijBulkClick();
    void BulkToCijBtnClick();
    void IsoTensorClick();
    void CalcSCTensorBtnClick();
    // Directional moduli and Poisson ratios (rows 14 to 17) of the aggregate block.
    void CalcBulkConst();
    // The aggregate block from the moduli and Poisson ratios of rows 14 to 17.
    void ReCalcMacroConst();

    // ---- Material database (mainform_material.cpp) ---------------------------------
    void CompoundNameBoxClick();
    void AddDBButtonClick();
    // Loads entry j of MaterialList into ORTN and into the inputs.
    void SetCijklValues(int j);
    std::filesystem::path MaterialDatabasePath() const;
    // True when dravelle.dat holds an entry of this name.
    bool DatabaseHoldsMaterial(const std::string& name);
    // Appends the entry to MaterialList, dravelle.dat and the name list; false with the
    // reason when the file could not take it (the list is then as before).
    bool AppendToMaterialList(std::unique_ptr<OrientationsRec> entry, std::string& error);

    // ---- Texture (mainform_texture.cpp) ---------------------------------------------
    void LoadBtnClick();
    void UseODFBtnClick();
    // "Use ODF" and the status bar follow the texture store: when it holds neither an
    // ODF nor a grain list, the box is unticked and the status bar names no ODF file.
    void ShowTextureState();
    void CalcMaConstBtnClick();
    // Steps of "Calc Cij (ODF)" (mainform_calccij.cpp).
    bool ReadCalcCijGrains(OrientationsRec& record);
    bool CalcCijAverage(OrientationsRec& grains, bool reuss, Tensor4& result);
    bool CalcCijKroener(OrientationsRec& tmp);
    void SymEquiPosClick();
    void ODFGridMouseDown(const forms::MouseEvent& mouse);
    void CalcCompoundODFClick();
    void CalcTwinFracBtnClick();
    void TexCompBtnClick();
    void EulerAnglesBtnClick();
    void WtsFileBtnClick();
    void WriteSymEquiPosBtnClick();
    void WriteODFBtnClick();
    void Button1Click();
    void FijODFBtnClick();
    void lamdaODFBtnClick();
    void CalcPFBtnClick();
    void GrainsFileBtnClick();

    // ---- Worksheet (mainform_worksheet.cpp) -----------------------------------------
    void UseFijClick();
    void LoadGridDataBtnClick();
    void SaveGridDataBtnClick();
    // What Calc DEC and Calc Stress compute with now, as "key: value" texts: the phase
    // (name, class, cell, constants), aggregate constants, model, grain shape, ODF,
    // sample symmetry, intervals and the fixed components.
    std::vector<std::pair<std::string, std::string>> CalculationProvenance();
    void LoadFijClick();
    // The ticks of the boxes "Fix/free stresses, d0", and setting them.
    stress::FixFreeFlags FixFreeBoxes() const;
    void SetFixFreeBoxes(const stress::FixFreeFlags& flags);

    // ---- DEC, stress and strain (mainform_stress.cpp) -------------------------------
    // The inputs of the "DEC/Stress/Strain" tab into ORTN.
    void CalcInit();
    void FijBtnClick();
    void StressBtnClick();
    // Ticking the box of stress component i (0..5, sig_xx ... sig_xy).
    void FixStressBoxClick(int component);
    void StrainBtnClick();
    void Button2Click();
    void FitSCConstantsBtnClick();

    // ---- Fit of single-crystal constants (mainform_scfit.cpp) ---------------------
    // The loaded fit input in the constants grid and the worksheet.
    void ShowFitInput();
    // Row 7 of the constants grid, the calculated column of the worksheet, the
    // status bar and the current constants after a step.
    void ShowFitProgress(int counter, const std::string& note);
    bool ReadFitStart();
    void RunFitPass(stress::FitModel& model);

    // ---- Results at a glance (mainform_results.cpp) -------------------------------
    void CopyResultsBtnClick();
    void ExportPlotBtnClick();
    void CopyPlotBtnClick();
    void ExportResultsBtnClick();
    // Column widths of the worksheet that show every title and number in full.
    void SizeStrainGridColumns();

    // ---- Plasticity tools (mainform_tools.cpp) --------------------------------------
    void TaylorFactorBtnClick();
    void SchmidtFactorBtnClick();
    void Button5Click();
    // ---- Plasticity factor of the texture (mainform_textured_factor.cpp) -------------
    void TexturedFactorBtnClick();
    // ---- Volume fractions of texture components (mainform_component_fractions.cpp) ---
    void SetUpComponentGrid();
    void ComponentFractionBtnClick();

    // ---- Grid editing (mainform_gridedit.cpp) ---------------------------------------
    void StrainGridKeyDown(forms::KeyStroke& key);
    void StrainGridKeyPress(char& key);
    void StrainGridMouseDown(const forms::MouseEvent& mouse);
    void StrainGridSelectCell(int col, int row, bool& canSelect);
    void RotationGridKeyDown(forms::KeyStroke& key);
    void RotationGridKeyPress(char& key);
    void RotationGridMouseDown(const forms::MouseEvent& mouse);
    void RotationGridSelectCell(int col, int row, bool& canSelect);
    void TwinFractionGridKeyDown(forms::KeyStroke& key);
    void TwinFractionGridKeyPress(char& key);
    void TwinFractionGridMouseDown(const forms::MouseEvent& mouse);
    void TwinFractionGridSelectCell(int col, int row, bool& canSelect);
    void StringGridKeyDown(TextGrid& grid, forms::KeyStroke& key);
    void StringGridKeyPress(TextGrid& grid, char& key);
    void StringGridSelectCell(TextGrid& grid, int col, int row);
    void StringGridCopyToClipBoard(TextGrid& grid, int Left, int Bottom, int Top, int Right);
    void StringGridPasteFromClipBoard(TextGrid& grid);
    // Ctrl+Enter: the formula typed after "=" into the current cell over `selection`.
    void StringGridFormula(TextGrid& grid, const forms::GridRect& selection);
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();

private:
    // Captions, items, defaults and positions of the controls (mainform_layout.cpp).
    void DesignControls();
    // Event binding per concern; each lives in the file of its handlers.
    void BindWindowEvents();
    void BindIsotropicEvents();
    void BindAggregateEvents();
    void BindMaterialEvents();
    void BindTextureEvents();
    void BindWorksheetEvents();
    void BindStressEvents();
    void BindToolsEvents();
    void BindGridEditingEvents();
    void BindResultsEvents();
    void BindPlotEvents();

    // At start-up: the material database into MaterialList and CompoundNameBox, its
    // first entry (or the built-in iron) into ORTN and the inputs.
    void LoadMaterialListAtStart();
    // Leaving a constant field (or Enter in it): the fields derived from it.
    void CijFieldExit(int element);
    void CijFieldKeyPress(int element, char& key);

    std::filesystem::path programDir_;
    std::vector<std::string> arguments_;
    // The stress cells of result rows that hold what the last Calc Stress fitted (a
    // free component), so that fixing that component does not fix it at a stale result.
    struct FittedStressCell {
        int row, component;
        std::string text;
    };
    std::vector<FittedStressCell> fittedStressCells_;
};

} // namespace kelvara::mainform
