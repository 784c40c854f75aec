// Construction, start-up, settings file, layout and close-down of the main window.
#include "kelvara/mainform.hpp"

#include <cstdint>

#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
#include "core/text_lines.hpp"
#include "elasticity/macro_constants.hpp"
#include "files/material_database.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform_calcdec.hpp"
#include "kelvara/mainform_texture_output.hpp"
#include "kelvara/mainform_texture_tools.hpp"
#include "kelvara/sample_symmetry_items.hpp"

namespace kelvara::mainform {

namespace fs = std::filesystem;

namespace {

// Whole number from the leading numeric part of a text (0 when there is none), as
// kelvara.ini gives the selection index.
Integer LeadingInteger(const std::string& text) {
    // The return value of ParseInteger is not looked at; the function returns whatever value holds
    // once ParseInteger is done.
    Integer value = 0;
    core::ParseInteger(text, value);
    return value;
}

// A settings file is two lines; a damaged one may be anything, so the selection loop
// looks at no more lines than this.
constexpr int MaxSettingsLines = 100;
// ReadIniFile keeps the defaults for a settings file larger than this, 64 * 1024 = 65536 bytes.
constexpr std::uintmax_t MaxSettingsBytes = 64 * 1024;

} // namespace

// Members are built in the header's declaration order, not the order of this list; that order puts
// each parent control ahead of every control that receives it as its first argument. programDir_
// and arguments_ are built last, but only the body below reads them.
TMainForm::TMainForm(forms::UiServices& ui, fs::path programDir, std::vector<std::string> arguments)
    : Form(ui), PageControl1(*this, "PageControl1"),
      TabSheet1(PageControl1, "TabSheet1", "Isotropic"),
      TabSheet2(PageControl1, "TabSheet2", "DEC/Stress/Strain"),
      TabSheet3(PageControl1, "TabSheet3", "Settings"),
      TabSheet4(PageControl1, "TabSheet4", "Texture"), StatusBar1(*this, "StatusBar1"),
      OpenDialog1(*this, FileDialog::Kind::Open), SaveDialog1(*this, FileDialog::Kind::Save),
      StrainGridPopupMenu(*this, "StrainGridPopupMenu"),
      Copy1(StrainGridPopupMenu, "Copy1", "Copy"), Cut1(StrainGridPopupMenu, "Cut1", "Cut"),
      Paste1(StrainGridPopupMenu, "Paste1", "Paste"), Memo1(*this, "Memo1"),
      // Tab "Isotropic"
      CompoundGroupBox(TabSheet1, "CompoundGroupBox", "Compound"),
      CompoundNameBox(CompoundGroupBox, "CompoundNameBox"),
      CrystalSymmetryBox(CompoundGroupBox, "CrystalSymmetryBox"),
      UnitCellGroupBox(CompoundGroupBox, "UnitCellGroupBox", "Unit Cell Parameters"),
      aEdit(UnitCellGroupBox, "aEdit"), bEdit(UnitCellGroupBox, "bEdit"),
      cEdit(UnitCellGroupBox, "cEdit"), alphaEdit(UnitCellGroupBox, "alphaEdit"),
      betaEdit(UnitCellGroupBox, "betaEdit"), gammaEdit(UnitCellGroupBox, "gammaEdit"),
      ReferenceMemo(CompoundGroupBox, "ReferenceMemo"),
      AddDBButton(CompoundGroupBox, "AddDBButton", "Add to Database"),
      MacroConstGroupBox(TabSheet1, "MacroConstGroupBox", "Calculated Aggregate Properties"),
      CalcMaConstButton(MacroConstGroupBox, "CalcMaConstButton", "Calculate Macro - Constants"),
      YoungEdit(MacroConstGroupBox, "YoungEdit"), ShearEdit(MacroConstGroupBox, "ShearEdit"),
      PoissonEdit(MacroConstGroupBox, "PoissonEdit"), BulkEdit(MacroConstGroupBox, "BulkEdit"),
      CijGroupBox(TabSheet1, "CijGroupBox", "Single Crystal Elastic Constants [GPa]"),
      C11Edit(CijGroupBox, "C11Edit"), C12Edit(CijGroupBox, "C12Edit"),
      C13Edit(CijGroupBox, "C13Edit"), C14Edit(CijGroupBox, "C14Edit"),
      C15Edit(CijGroupBox, "C15Edit"), C16Edit(CijGroupBox, "C16Edit"),
      C22Edit(CijGroupBox, "C22Edit"), C23Edit(CijGroupBox, "C23Edit"),
      C24Edit(CijGroupBox, "C24Edit"), C25Edit(CijGroupBox, "C25Edit"),
      C26Edit(CijGroupBox, "C26Edit"), C33Edit(CijGroupBox, "C33Edit"),
      C34Edit(CijGroupBox, "C34Edit"), C35Edit(CijGroupBox, "C35Edit"),
      C36Edit(CijGroupBox, "C36Edit"), C44Edit(CijGroupBox, "C44Edit"),
      C45Edit(CijGroupBox, "C45Edit"), C46Edit(CijGroupBox, "C46Edit"),
      C55Edit(CijGroupBox, "C55Edit"), C56Edit(CijGroupBox, "C56Edit"),
      C66Edit(CijGroupBox, "C66Edit"),
      DECGroupBox(TabSheet1, "DECGroupBox", "Diffraction Elastic Constants"),
      HEdit(DECGroupBox, "HEdit"), KEdit(DECGroupBox, "KEdit"), LEdit(DECGroupBox, "LEdit"),
      CalcKELVARABtn(DECGroupBox, "CalcKELVARABtn", "Calc DEC"), s1Edit(DECGroupBox, "s1Edit"),
      s2Edit(DECGroupBox, "s2Edit"), dEdit(DECGroupBox, "dEdit"),
      DECUnitLabel(DECGroupBox, "DECUnitLabel", "MPa^-1*10^-6"),
      // Tab "DEC/Stress/Strain"
      AnElConstBox(TabSheet2, "AnElConstBox", "Elastic Constants"),
      LoadBtn(AnElConstBox, "LoadBtn", "Load ODF"), SampleSymmetry(AnElConstBox, "SampleSymmetry"),
      IsoTensor(AnElConstBox, "IsoTensor", "Make Cij isotropic"),
      CalcMaConstBtn(AnElConstBox, "CalcMaConstBtn", "Calc Cij (ODF)"),
      CijBulk(AnElConstBox, "CijBulk", "Cij-->E,nu"),
      BulkToCijBtn(AnElConstBox, "BulkToCijBtn", "E,nu-->Cij"),
      GrainshapeEdit(AnElConstBox, "GrainshapeEdit"),
      RotationGrid(AnElConstBox, "RotationGrid", 7, 18),
      UseODFBtn(AnElConstBox, "UseODFBtn", "Use ODF for calculations"),
      ReussBtn(AnElConstBox, "ReussBtn", "Reuss"), MVoigtBtn(AnElConstBox, "MVoigtBtn", "MVoigt"),
      KroenerBtn(AnElConstBox, "KroenerBtn", "Kroener {=S+t}"),
      InvKroener(AnElConstBox, "InvKroener", "Inv. Kroener =(C+r)-\u00b9}"),
      HillBtn(AnElConstBox, "HillBtn", "Hill"), VoigtBttn(AnElConstBox, "VoigtBttn", "Voigt"),
      VookWittBtn(AnElConstBox, "VookWittBtn", "Vook-Witt"),
      SpecialFunctionsGroupBox(AnElConstBox, "SpecialFunctionsGroupBox", "Special Functions"),
      zhkl(SpecialFunctionsGroupBox, "zhkl"), xhkl(SpecialFunctionsGroupBox, "xhkl"),
      cphi(SpecialFunctionsGroupBox, "cphi"),
      CalcSCTensorBtn(SpecialFunctionsGroupBox, "CalcSCTensorBtn", "Calc SC Tensor"),
      lamdaODFBtn(SpecialFunctionsGroupBox, "lamdaODFBtn", "lamda-ODF"),
      DirConstHKLEdit(SpecialFunctionsGroupBox, "DirConstHKLEdit"),
      Button2(SpecialFunctionsGroupBox, "Button2", "Load SC Constants Fit Input"),
      FitSCConstantsBtn(SpecialFunctionsGroupBox, "FitSCConstantsBtn", "Fit SC constants"),
      MakeTransIso(SpecialFunctionsGroupBox, "MakeTransIso", "Make transverse isotropic about z"),
      Splitter1(TabSheet2, "Splitter1"), GroupBox3(TabSheet2, "GroupBox3"),
      LoadGridDataBtn(GroupBox3, "LoadGridDataBtn", "Load"),
      SaveGridDataBtn(GroupBox3, "SaveGridDataBtn", "Save"),
      StrainBtn(GroupBox3, "StrainBtn", "Calc Strain"),
      StressBtn(GroupBox3, "StressBtn", "Calc Stress"), FijBtn(GroupBox3, "FijBtn", "Calc DEC"),
      czhkl(GroupBox3, "czhkl"), CalcPFBtn(GroupBox3, "CalcPFBtn", "{hkl} Pole Figure"),
      UseFij(GroupBox3, "UseFij", "Fij notation"),
      GroupBox4(GroupBox3, "GroupBox4", "Fix/free stresses, d0"),
      sig11box(GroupBox4, "sig11box", "sig_xx"), sig22box(GroupBox4, "sig22box", "sig_yy"),
      sig33box(GroupBox4, "sig33box", "sig_zz"), sig23box(GroupBox4, "sig23box", "sig_yz"),
      sig13box(GroupBox4, "sig13box", "sig_xz"), sig12box(GroupBox4, "sig12box", "sig_xy"),
      d0box(GroupBox4, "d0box", "d0"), eps0box(GroupBox4, "eps0box", "subtract eps0"),
      LoadFijGroupBox(GroupBox3, "LoadFijGroupBox", "Load meas. Fij"),
      LoadFij(LoadFijGroupBox, "LoadFij", "Load Fij"), strainedit(LoadFijGroupBox, "strainedit"),
      StrainGrid(GroupBox3, "StrainGrid", 34, 400),
      StressResultGrid(GroupBox3, "StressResultGrid", 24, 2),
      CopyResultsBtn(GroupBox3, "CopyResultsBtn", "Copy results"),
      ExportResultsBtn(GroupBox3, "ExportResultsBtn", "Export results (CSV) ..."),
      PlotGroupBox(TabSheet2, "PlotGroupBox", "sin²ψ plot"), Sin2PsiBox(PlotGroupBox, "Sin2PsiBox"),
      ExportPlotBtn(PlotGroupBox, "ExportPlotBtn", "Export plot ..."),
      CopyPlotBtn(PlotGroupBox, "CopyPlotBtn", "Copy plot"),
      // Tab "Settings"
      OrtDistBox(TabSheet3, "OrtDistBox"),
      MaConstUseGrains(TabSheet3, "MaConstUseGrains",
                       "calc. Cij using weighted grains (uncheck this for using ODF integration - "
                       "slower but more accurate)"),
      ReadWtsBox(TabSheet3, "ReadWtsBox", "Read WTS file for weighted grains"),
      IterNumEdit(TabSheet3, "IterNumEdit"),
      InvSymBox(TabSheet3, "InvSymBox", "Allow fast tensor inversion"),
      IntegIntervals(TabSheet3, "IntegIntervals"),
      DiscreteGrainsLabel(TabSheet3, "DiscreteGrainsLabel",
                          "When using discrete grain orientation file instead of "
                          "quasi-continuous ODFs:"),
      OrientationDistEdit(TabSheet3, "OrientationDistEdit"), CartAxesBox(TabSheet3, "CartAxesBox"),
      ShowHiddenFunctions(TabSheet3, "ShowHiddenFunctions", "Show hidden functions"),
      SpecialSettingsGroupBox(TabSheet3, "SpecialSettingsGroupBox", "Special Settings"),
      TaylorFactorBtn(SpecialSettingsGroupBox, "TaylorFactorBtn", "Calc Taylor Factor"),
      SchmidtFactorBtn(SpecialSettingsGroupBox, "SchmidtFactorBtn",
                       "Calc Schmidt Factors and Slip Sys"),
      Button5(SpecialSettingsGroupBox, "Button5", "Calc grain elongation"),
      SymEquiPos(SpecialSettingsGroupBox, "SymEquiPos", "Sym-Equi Positions"),
      SymEquiEdit(SpecialSettingsGroupBox, "SymEquiEdit"),
      PlasticityFactorBox(SpecialSettingsGroupBox, "PlasticityFactorBox"),
      LoadingDirectionEdit(SpecialSettingsGroupBox, "LoadingDirectionEdit"),
      TexturedFactorBtn(SpecialSettingsGroupBox, "TexturedFactorBtn", "Factor of the texture"),
      RaiseFon(SpecialSettingsGroupBox, "RaiseFon", "if ODF contains '0' then raise Fon by"),
      FonEdit(SpecialSettingsGroupBox, "FonEdit"),
      TexCompWindowEdit(SpecialSettingsGroupBox, "TexCompWindowEdit"),
      CompoundODFGroupBox(SpecialSettingsGroupBox, "CompoundODFGroupBox",
                          "Construct a compond ODF from single ODFs"),
      CompleteODFSymBtn(CompoundODFGroupBox, "CompleteODFSymBtn",
                        "Complete ODF using symmetry operators"),
      CompleteODFRulesBtn(CompoundODFGroupBox, "CompleteODFRulesBtn", "Complete ODF using rules"),
      ODFGrid(CompoundODFGroupBox, "ODFGrid", 3, 6),
      CalcCompoundODF(CompoundODFGroupBox, "CalcCompoundODF", "Calculate ODF"),
      MultiPhaseBox(TabSheet3, "MultiPhaseBox",
                    "Overall elastic constants of a multiphase material"),
      MultiphaseGrid(MultiPhaseBox, "MultiphaseGrid", 3, 4),
      // Tab "Texture"
      TextureGroupBox(TabSheet4, "TextureGroupBox", "Twin fraction determination"),
      TwinFractionGrid(TextureGroupBox, "TwinFractionGrid", 7, 10),
      CalcTwinFracBtn(TextureGroupBox, "CalcTwinFracBtn", "Calculate"),
      WtsFileBtn(TextureGroupBox, "WtsFileBtn", "Write WTS"),
      WriteSymEquiPosBtn(TextureGroupBox, "WriteSymEquiPosBtn", "Write Sym Eq. Pos"),
      WriteODFBtn(TextureGroupBox, "WriteODFBtn", "Write ODF"),
      TexCompBtn(TextureGroupBox, "TexCompBtn", "I(Tex. comp)"),
      GrainsFileBtn(TextureGroupBox, "GrainsFileBtn", "Read grains file "),
      Button1(TextureGroupBox, "Button1", "Helming PF"),
      FijODFBtn(TextureGroupBox, "FijODFBtn", "lamda-ODF-Fij"),
      EulerAnglesBtn(TextureGroupBox, "EulerAnglesBtn", "Euler angles"),
      ComponentGroupBox(TabSheet4, "ComponentGroupBox", "Volume fractions of texture components"),
      ComponentGrid(ComponentGroupBox, "ComponentGrid", 4, 9),
      ComponentSpreadEdit(ComponentGroupBox, "ComponentSpreadEdit"),
      ComponentFractionBtn(ComponentGroupBox, "ComponentFractionBtn", "Volume fractions"),
      programDir_(std::move(programDir)), arguments_(std::move(arguments)) {
    // Captions, items and defaults are set before any event is bound or handler is run, so
    // FormCreate reads the designed values.
    DesignControls();
    BindWindowEvents();
    BindIsotropicEvents();
    BindAggregateEvents();
    BindMaterialEvents();
    BindTextureEvents();
    BindWorksheetEvents();
    BindStressEvents();
    BindToolsEvents();
    BindGridEditingEvents();
    BindResultsEvents();
    BindPlotEvents();
    // These three concerns bind through free functions that take the form, not through member
    // Bind*Events().
    BindCalcDecEvents(*this);
    BindTextureOutputEvents(*this);
    BindTextureToolsEvents(*this);
    // Start-up runs last, once every control exists and every event is bound.
    RunHandler([this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    // MaterialList needs an explicit release; ORTN and FitRec are unique_ptr members and release
    // themselves.
    files::FreeMaterialList(MaterialList);
}

// Maps a packed-vector element to its constant field through a 22-entry table whose slot 0 is
// empty, so element numbers index it directly: CijField(4) gives C12Edit and CijField(21) gives
// C33Edit.
TextField* TMainForm::CijField(int element) {
    // Element order of the packed vector: C11 C16 C15 C12 C14 C13 C66 C56 C26 C46 C36
    // C55 C25 C45 C35 C22 C24 C23 C44 C34 C33.
    TextField* const fields[22] = {nullptr,  &C11Edit, &C16Edit, &C15Edit, &C12Edit, &C14Edit,
                                   &C13Edit, &C66Edit, &C56Edit, &C26Edit, &C46Edit, &C36Edit,
                                   &C55Edit, &C25Edit, &C45Edit, &C35Edit, &C22Edit, &C24Edit,
                                   &C23Edit, &C44Edit, &C34Edit, &C33Edit};
    // An element outside 1..21 (0, negative, or 22 and up) gives nullptr instead of reading past
    // the table, so callers must check the result before using it.
    return element >= 1 && element <= 21 ? fields[element] : nullptr;
}

void TMainForm::BindWindowEvents() {
    // Moving the splitter runs FormResize too, so the grids are refitted to the new widths of
    // their group boxes.
    OnClose = [this] { FormClose(); };
    OnResize = [this] { FormResize(); };
    Splitter1.OnMoved = [this] { FormResize(); };
    PageControl1.OnChange = [this] { PageControl1Change(); };
    ShowHiddenFunctions.OnClick = [this] { ShowHiddenFunctionsClick(); };
    SampleSymmetry.OnChange = [this] { SampleSymmetryChange(); };
    IntegIntervals.OnExit = [this] { IntegIntervalsExit(); };
    CartAxesBox.OnClick = [this] { CartAxesBoxClick(); };
    // Bound to a handler that does nothing.
    MultiphaseGrid.OnMouseDown = [this](const forms::MouseEvent& m) { MultiphaseGridMouseDown(m); };
}

void TMainForm::FormCreate() {
    // Visibility of the hidden boxes, the Texture tab and VookWittBtn follows the checkbox's
    // designed state before anything else is set.
    ShowHiddenFunctionsClick();
    // Expert mode only when the first argument after the program name equals ExpertWord exactly;
    // with no arguments both fit buttons stay hidden.
    const bool expert = !arguments_.empty() && arguments_[0] == ExpertWord;
    Button2.SetVisible(expert);
    FitSCConstantsBtn.SetVisible(expert);
    // Enabled once a fit input is loaded.
    FitSCConstantsBtn.SetEnabled(false);

    // The working records must exist before PageControl1Change below, whose "DEC/Stress/Strain"
    // case reads ORTN->L, and before the material loading that fills ORTN.
    FitRec = std::make_unique<FitRecord>();
    ORTN = std::make_unique<OrientationsRec>();
    ORTN->UseODF = false;
    ORTN->HKLODFNUMP = 144;

    CrystalSymmetryBox.SetItemIndex(0);
    CompoundNameBox.SetText("a-Iron1");
    PageControl1Change();

    // Fills MaterialList and CompoundNameBox; ReadIniFile later selects an item of that list, so
    // it has to come after this call.
    LoadMaterialListAtStart();

    SetUpRotationGrid();
    SetUpODFGrid();
    SetUpTwinFractionGrid();
    SetUpComponentGrid();
    SetUpMultiphaseGrid();

    // The aggregate stiffness: the isotropic tensor of the material's E and nu.
    OrientationsRec& o = *ORTN;
    // The aggregate block (first row 8) shows the isotropic stiffness built from E and nu, and
    // CalcBulkConst derives rows 14 to 17 from that block.
    o.L = elasticity::IsotropicStiffness(o.E, o.nu);
    o.a = core::PackCijkl(o.L);
    InitRotationGrid(o.a, 8);
    CalcBulkConst();
    // The scratch vector is then reused for Lr, shown in the single-crystal block (first row 1),
    // so `a` ends up holding that block's constants.
    o.a = core::PackCijkl(o.Lr);
    InitRotationGrid(o.a, 1);

    SetUpStrainGrid();
    // The class of the material loaded above (cubic for the built-in iron), so that
    // the list and the enabled fields agree with ORTN.
    CrystalSymmetryBox.SetItemIndex(o.Cryst.SYS);
    core::ParseWordInteger(IntegIntervals.Text(), 1, o.IIntervls);
    // The settings may select another material, which replaces the values set above.
    ReadIniFile();
    // Set again after the material loading and the settings, so the button still follows the
    // hidden-functions box.
    VookWittBtn.SetVisible(ShowHiddenFunctions.Checked());
}

void TMainForm::FormClose() {
    // The settings are written only when the window closes, never while it is open.
    writeIniFile();
}

// The page control fills the client area less 10 pixels; the worksheet fills its group box to 7
// pixels from the right and stops 40 pixels above the page control's bottom. Example: client
// 1000x700 gives a 990x690 page control, and with StrainGrid.Top() at 200 the worksheet gets 690 -
// 200 - 40 = 450 pixels of height.
void TMainForm::FormResize() {
    PageControl1.SetBounds(PageControl1.Left(), PageControl1.Top(), ClientWidth() - 10,
                           ClientHeight() - 10);
    StrainGrid.SetHeight(PageControl1.Height() - StrainGrid.Top() - 40);
    StrainGrid.SetWidth(GroupBox3.Width() - StrainGrid.Left() - 7);
    RotationGrid.SetWidth(AnElConstBox.Width() - RotationGrid.Left() - 7);
    // Column widths depend on the RotationGrid width just set, so they are sized after it.
    SizeRotationGridColumns();
}

// The one CompoundNameBox is moved between the "Isotropic" and "DEC/Stress/Strain" tabs by
// reparenting it, keeping its size; the coordinates are relative to the new parent.
void TMainForm::PageControl1Change() {
    switch (PageControl1.ActivePageIndex()) {
    case 0: // "Isotropic": the name box sits with the compound inputs
        CompoundNameBox.SetParent(&CompoundGroupBox);
        CompoundNameBox.SetBounds(216, 35, CompoundNameBox.Width(), CompoundNameBox.Height());
        break;
    case 1: { // "DEC/Stress/Strain": one material list serves both tabs
        // The aggregate block shows the aggregate stiffness L. The scratch vector `a`
        // holds the single-crystal constants after start-up and after choosing a
        // material; shown here, Calc DEC would read them back as the aggregate and
        // every self-consistent model would silently collapse onto Reuss.
        InitRotationGrid(core::PackCijkl(ORTN->L), 8);
        CompoundNameBox.SetParent(&AnElConstBox);
        CompoundNameBox.SetBounds(3, 26, CompoundNameBox.Width(), CompoundNameBox.Height());
        break;
    }
    // The "Settings" and "Texture" tabs leave the name box where it last was.
    default:
        break;
    }
}

void TMainForm::ShowHiddenFunctionsClick() {
    const bool t = ShowHiddenFunctions.Checked();
    // These four boxes are both shown and enabled with the tick; the two texture boxes below are
    // only shown or hidden.
    for (forms::Control* box : {static_cast<forms::Control*>(&LoadFijGroupBox),
                                static_cast<forms::Control*>(&SpecialFunctionsGroupBox),
                                static_cast<forms::Control*>(&SpecialSettingsGroupBox),
                                static_cast<forms::Control*>(&MultiPhaseBox)}) {
        box->SetVisible(t);
        box->SetEnabled(t);
    }
    TextureGroupBox.SetVisible(t);
    ComponentGroupBox.SetVisible(t);
    // The "Texture" tab holds nothing but the hidden box: it comes and goes with it.
    TabSheet4.SetVisible(t);
    // Hiding the Texture tab while it is active would leave a hidden page open, so the Settings
    // tab is activated instead.
    if (!t && PageControl1.ActivePage() == &TabSheet4)
        PageControl1.SetActivePageIndex(TabSheet3.PageIndex());
    VookWittBtn.SetVisible(t);
}

void TMainForm::SampleSymmetryChange() {
    SetSSFromList();
}

Integer TMainForm::SetSSFromList() {
    // The selected item is translated through SampleClassOfItem, so list position and SYMMETRY
    // code need not be equal.
    ORTN->SYMMETRY = SampleClassOfItem(SampleSymmetry.ItemIndex());
    return ORTN->SYMMETRY;
}

void TMainForm::SetListIndexfromSS() {
    // A SYMMETRY value with no list item leaves the current selection as it is.
    if (const std::optional<int> item = ItemOfSampleClass(ORTN->SYMMETRY))
        SampleSymmetry.SetItemIndex(*item);
}

void TMainForm::IntegIntervalsExit() {
    Integer n = 0;
    // Text that is not a number falls back to 20 intervals: "35" gives 35 and "abc" gives 20.
    // FormCreate reads the same field through ParseWordInteger instead.
    ORTN->IIntervls = core::TryParseInteger(IntegIntervals.Text(), n) ? n : 20;
}

void TMainForm::CartAxesBoxClick() {
    // The list index is stored as the axis setting unchanged, so the item order defines the codes.
    ORTN->Cryst.AxisSetting = CartAxesBox.ItemIndex();
}

void TMainForm::MultiphaseGridMouseDown(const forms::MouseEvent&) {
    // The grid only displays its texts.
}

// Reads the file writeIniFile produces: first line the ODF folder, then lines of the form
// "CompoundNameBox <index>".
void TMainForm::ReadIniFile() {
    const fs::path ini = programDir_ / SettingsFile;
    std::error_code ec;
    // Without the file, InitialDir keeps the value it had and no material is reselected.
    if (!fs::is_regular_file(ini, ec)) return;
    // Two short lines; anything much longer is not this program's settings file, and
    // the defaults stay.
    if (fs::file_size(ini, ec) > MaxSettingsBytes) {
        OpenDialog1.InitialDir = programDir_.string();
        return;
    }
    core::TextLineReader in(ini.string());
    if (!in.IsOpen()) return;
    const std::string folder = in.ReadLine();
    // The folder is used only when it is not empty and still exists as a directory; otherwise the
    // dialog starts in the program folder and LastODFDir stays as it was.
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        OpenDialog1.InitialDir = folder;
        // Kept, so that a run that loads no ODF writes the folder back unchanged.
        LastODFDir = folder;
    } else {
        OpenDialog1.InitialDir = programDir_.string();
    }
    int lines = 0;
    // Each line after the first reselects a material, so the last line read decides. Example:
    // "CompoundNameBox 3" becomes "3", selects item 3, and CompoundNameBoxClick loads entry 3 of
    // MaterialList. Even a file with only the folder line runs the loop once, and MaxSettingsLines
    // caps the number of rounds.
    do {
        std::string line = in.ReadLine();
        // A line without the key is parsed as a whole, so a bare number selects too.
        if (line.find("CompoundNameBox") != std::string::npos) line = core::ExtractWord(line, 2);
        CompoundNameBox.SetItemIndex(LeadingInteger(line));
        CompoundNameBoxClick();
    } while (!in.AtEnd() && ++lines < MaxSettingsLines);
}

void TMainForm::writeIniFile() {
    // Same layout ReadIniFile expects. An empty LastODFDir writes an empty first line, which makes
    // the next start fall back to the program folder.
    const std::string contents =
        LastODFDir + "\nCompoundNameBox " + std::to_string(CompoundNameBox.ItemIndex()) + "\n";
    std::string error;
    // A failed replacement only warns; the window still closes.
    if (!files::ReplaceFileContents(programDir_ / SettingsFile, contents, error))
        Ui().Warn("The settings were not saved (the old ones stay): " + error);
}

} // namespace kelvara::mainform
