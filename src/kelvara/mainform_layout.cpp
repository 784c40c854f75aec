// Design-time state of the main window: captions of the fields, list items, default
// texts and tick states, the file choosers, and the positions of the controls.
#include "kelvara/mainform.hpp"

#include <string>
#include <vector>

#include "elasticity/cij_fields.hpp"
#include "kelvara/sample_symmetry_items.hpp"
#include "plasticity/textured_plasticity_factors.hpp"

namespace kelvara::mainform {

namespace {

// Every field is 24 pixels high; the width defaults to 70.
void Field(TextField& field, const std::string& caption, const std::string& text, int left, int top,
           int width = 70) {
    field.SetCaption(caption);
    field.SetText(text);
    field.SetBounds(left, top, width, 24);
}

void Place(forms::Control& control, int left, int top, int width, int height) {
    control.SetBounds(left, top, width, height);
}

} // namespace

void TMainForm::DesignControls() {
    SetCaption("Kelvara");
    // The status bar at 695 with a height of 25 ends exactly at the client height of 720.
    SetClientSize(1000, 720);
    Place(PageControl1, 5, 5, 990, 680);
    Place(StatusBar1, 0, 695, 1000, 25);
    // Three panels. The compound ODF reports in panel 0, and the grains batch shows its progress
    // in panel 1 and clears it afterwards.
    StatusBar1.SetPanelWidths({350, 350, 150});
    Memo1.SetVisible(false);
    StrainGrid.SetPopupMenu(&StrainGridPopupMenu);

    // Several entries share the pattern *.*; those filter nothing and differ only by the name
    // shown in the chooser.
    OpenDialog1.Filters = {{"popla ODF", "*.*"},
                           {"MTEX ODF file (generic 5x5)", "*.*"},
                           {"SC constant fit input file", "*.dec"},
                           {"grains file", "*.grn"},
                           {"Stress Factor File", "*.sff"},
                           {"Worksheet data", "*.tsd"}};
    OpenDialog1.MustExist = true;
    SaveDialog1.Filters = {{"ODF in 4 columns, Bunge", "*.*"},
                           {"SOD in Matlab format, 90x90x90", "*.*"},
                           {"SOD in Matlab format, 180x90x90", "*.*"},
                           {"SOD in Matlab format, 360x90x90", "*.*"},
                           {"lamda-odf with all (hkl) permutations", "*.*"},
                           {"CubeOrth ODF w equiv. positions", "*.*"},
                           {"Worksheet data", "*.tsd"}};

    // Tab "Isotropic"
    Place(CompoundGroupBox, 8, 8, 440, 330);
    CompoundNameBox.SetCaption("Compound");
    Place(CompoundNameBox, 216, 35, 200, 24);
    CrystalSymmetryBox.SetCaption("Crystal Symmetry");
    // The position of an item is the class number that CrystalSymmetryBoxClick and ORTNInit take
    // from ItemIndex, so reordering the items changes the class meant.
    CrystalSymmetryBox.SetItems({"isotropic", "cubic", "hexagonal", "tetragonal1", "tetragonal2",
                                 "trigonal1", "trigonal2", "orthorhombic", "monoclinic1",
                                 "monoclinic2", "triclinic"});
    // Index 1 is "cubic".
    CrystalSymmetryBox.SetItemIndex(1);
    Place(CrystalSymmetryBox, 216, 75, 200, 24);
    Place(UnitCellGroupBox, 8, 110, 424, 80);
    const char* cellCaptions[] = {"a", "b", "c", "alpha", "beta", "gamma"};
    TextField* cell[] = {&aEdit, &bEdit, &cEdit, &alphaEdit, &betaEdit, &gammaEdit};
    for (int i = 0; i < 6; ++i)
        Field(*cell[i], cellCaptions[i], i < 3 ? "2.868" : "90", 10 + 68 * i, 40, 62);
    ReferenceMemo.SetCaption("Reference");
    ReferenceMemo.SetLines({""});
    Place(ReferenceMemo, 8, 220, 300, 90);
    Place(AddDBButton, 316, 250, 116, 28);

    Place(MacroConstGroupBox, 8, 346, 440, 200);
    Place(CalcMaConstButton, 10, 24, 220, 28);
    Field(YoungEdit, "Young's Modulus", "0", 160, 62, 100);
    Field(ShearEdit, "Shear Modulus", "0", 160, 94, 100);
    Field(PoissonEdit, "Poisson's Ratio", "0", 160, 126, 100);
    Field(BulkEdit, "Bulk Modulus", "0", 160, 158, 100);

    // The 21 constants as the upper triangle of the 6x6 matrix, Cij in row i, column j.
    Place(CijGroupBox, 460, 8, 516, 250);
    // Field (i,j) sits in column j−1 and row i−1 of the group box, 84 pixels apart across and 36
    // down. Example: C44 has i = j = 4, so left = 10 + 84·3 = 262 and top = 28 + 36·3 = 136.
    for (int i = 1; i <= 6; ++i)
        for (int j = i; j <= 6; ++j) {
            const int element = elasticity::CijElement(i, j);
            const bool diagonal = i == j;
            const bool c12Group = (i == 1 && j == 2) || (i == 1 && j == 3) || (i == 2 && j == 3);
            // Defaults: 237 on the first three diagonal places, 116 on the last three, 141 for
            // C12, C13 and C23, and 0 everywhere else.
            const char* text = diagonal ? (i <= 3 ? "237" : "116") : (c12Group ? "141" : "0");
            Field(*CijField(element), std::string(elasticity::CijFieldName(element)), text,
                  10 + 84 * (j - 1), 28 + 36 * (i - 1), 78);
        }

    Place(DECGroupBox, 460, 266, 516, 150);
    Field(HEdit, "H", "1", 10, 40, 40);
    Field(KEdit, "K", "1", 60, 40, 40);
    Field(LEdit, "L", "1", 110, 40, 40);
    Place(CalcKELVARABtn, 170, 38, 110, 28);
    Field(s1Edit, "s1", "0", 10, 100, 100);
    Field(s2Edit, "1/2s2", "0", 120, 100, 100);
    Place(DECUnitLabel, 230, 104, 100, 20);
    Field(dEdit, "d-spacing", "", 350, 100, 100);

    // Tab "DEC/Stress/Strain"
    Place(AnElConstBox, 0, 0, 480, 650);
    Place(LoadBtn, 210, 22, 100, 28);
    SampleSymmetry.SetCaption("Sample symmetry");
    SampleSymmetry.SetItems(SampleSymmetryTexts());
    SampleSymmetry.SetItemIndex(0);
    Place(SampleSymmetry, 318, 24, 155, 24);
    Place(IsoTensor, 3, 60, 140, 28);
    Place(CalcMaConstBtn, 148, 60, 120, 28);
    Place(CijBulk, 273, 60, 96, 28);
    Place(BulkToCijBtn, 374, 60, 96, 28);
    Field(GrainshapeEdit, "Grain shape (ellipsoid axes)", "1 1 1", 180, 96, 100);
    // 18 rows of 18 pixels plus 20, the same height SetUpRotationGrid computes.
    Place(RotationGrid, 3, 128, 470, 18 * 18 + 20);
    Place(UseODFBtn, 3, 476, 220, 22);
    RadioButton* models[] = {&ReussBtn, &MVoigtBtn, &KroenerBtn, &InvKroener,
                             &HillBtn,  &VoigtBttn, &VookWittBtn};
    // Three buttons per row: i % 3 picks the column and i / 3 the row. Example: VookWittBtn has i
    // = 6, so it goes to column 0, row 2, at left 3 and top 546.
    for (int i = 0; i < 7; ++i)
        Place(*models[i], 3 + 155 * (i % 3), 502 + 22 * (i / 3), 150, 20);
    // Kroener is also what FCode returns when no model button is checked.
    KroenerBtn.SetChecked(true);
    Place(SpecialFunctionsGroupBox, 3, 570, 470, 75);
    Field(zhkl, "<hkl> || z-axis", "0 0 1", 8, 20, 60);
    Field(xhkl, "<uvw> || x-axis", "1 0 0", 72, 20, 60);
    Field(cphi, "rotation about z-axis", "0", 136, 20, 40);
    Place(CalcSCTensorBtn, 180, 18, 100, 26);
    Place(lamdaODFBtn, 284, 18, 80, 26);
    Field(DirConstHKLEdit, "phi,psi, hkl", "0 0 1 0 0", 368, 20, 96);
    Place(Button2, 8, 48, 170, 24);
    Place(FitSCConstantsBtn, 182, 48, 110, 24);
    Place(MakeTransIso, 296, 48, 170, 22);

    Place(Splitter1, 480, 0, 5, 650);
    Splitter1.SetPosition(480);
    Place(GroupBox3, 485, 0, 495, 650);
    Place(LoadGridDataBtn, 7, 18, 60, 26);
    Place(SaveGridDataBtn, 70, 18, 60, 26);
    Place(StrainBtn, 133, 18, 80, 26);
    Place(StressBtn, 216, 18, 80, 26);
    Place(FijBtn, 299, 18, 70, 26);
    Field(czhkl, "", "2 1 1", 372, 20, 60);
    Place(CalcPFBtn, 7, 48, 120, 26);
    Place(UseFij, 132, 50, 100, 22);
    UseFij.SetCheckedWithoutClick(true);
    Place(GroupBox4, 7, 78, 300, 70);
    CheckBox* flags[] = {&sig11box, &sig22box, &sig33box, &sig23box,
                         &sig13box, &sig12box, &d0box,    &eps0box};
    // Four boxes per row, 72 pixels apart, in two rows 24 pixels apart.
    for (int i = 0; i < 8; ++i)
        Place(*flags[i], 6 + 72 * (i % 4), 18 + 24 * (i / 4), 70, 22);
    // Of the eight boxes, only sig33, sig23, sig13 and sig12 start ticked.
    sig33box.SetCheckedWithoutClick(true);
    sig23box.SetCheckedWithoutClick(true);
    sig13box.SetCheckedWithoutClick(true);
    sig12box.SetCheckedWithoutClick(true);
    Place(LoadFijGroupBox, 312, 78, 176, 70);
    Place(LoadFij, 6, 18, 70, 26);
    Field(strainedit, "plastic strain", "0", 80, 20, 60);
    Place(StrainGrid, 7, 156, 481, 480);
    Place(StressResultGrid, 7, 640, 481, 70);
    Place(CopyResultsBtn, 7, 714, 110, 25);
    Place(ExportResultsBtn, 121, 714, 170, 25);
    Place(PlotGroupBox, 985, 0, 480, 650);
    Place(Sin2PsiBox, 7, 18, 466, 590);
    Place(ExportPlotBtn, 7, 614, 110, 26);
    Place(CopyPlotBtn, 121, 614, 90, 26);

    // Tab "Settings"
    OrtDistBox.SetCaption("Calculation of Matrix Constants:Number of grain orientations");
    OrtDistBox.SetItems({"228", "666", "1464", "4572", "10416", "19860", "33768", "64890"});
    OrtDistBox.SetItemIndex(0);
    Place(OrtDistBox, 8, 24, 100, 24);
    Place(MaConstUseGrains, 8, 56, 600, 22);
    Place(ReadWtsBox, 8, 80, 300, 22);
    Field(IterNumEdit, "Number of iterations for calculating the matrix constants Cij", "1", 8, 112,
          50);
    Place(InvSymBox, 8, 144, 250, 22);
    InvSymBox.SetCheckedWithoutClick(true);
    // GrainsFileBtnClick parses this field as an integer and refuses any value below 1.
    Field(IntegIntervals, "# of integration intervals", "10", 8, 176, 50);
    Place(DiscreteGrainsLabel, 8, 208, 500, 20);
    Field(OrientationDistEdit, "Acceptable misorientation [deg]:", "5", 8, 232, 50);
    CartAxesBox.SetCaption("Alignment of the cartesian frame (XYZ) in which the ODF or elastic "
                           "constants are expressed");
    CartAxesBox.SetItems(
        {"X || a, Y || b*, Z=X x Y", "X || a*, Y || b, Z=X x Y", "X=Y x Z, Y || b*, Z || a"});
    CartAxesBox.SetItemIndex(0);
    Place(CartAxesBox, 8, 280, 250, 24);
    Place(ShowHiddenFunctions, 8, 316, 250, 22);
    Place(SpecialSettingsGroupBox, 520, 8, 460, 420);
    Place(TaylorFactorBtn, 8, 20, 200, 26);
    Place(SchmidtFactorBtn, 8, 50, 200, 26);
    Place(Button5, 8, 80, 200, 26);
    Place(SymEquiPos, 8, 110, 130, 26);
    Field(SymEquiEdit, "", "0 0 0", 142, 112, 80);
    {
        std::vector<std::string> factors;
        // The items follow the order of PlasticityFactors, so index 0 selects its first factor.
        for (const plasticity::PlasticityFactor f : plasticity::PlasticityFactors)
            factors.push_back(plasticity::PlasticityFactorName(f));
        PlasticityFactorBox.SetItems(factors);
    }
    PlasticityFactorBox.SetItemIndex(0);
    Place(PlasticityFactorBox, 216, 20, 236, 24);
    Field(LoadingDirectionEdit, "Loading direction (RD TD ND)", "1 0 0", 382, 50, 70);
    Place(TexturedFactorBtn, 216, 80, 236, 26);
    Place(RaiseFon, 8, 142, 260, 22);
    RaiseFon.SetCheckedWithoutClick(true);
    Field(FonEdit, "", "0.01", 272, 142, 60);
    Field(TexCompWindowEdit, "Search window (degrees) for I(TexComp)", "5", 8, 172, 60);
    Place(CompoundODFGroupBox, 8, 204, 444, 208);
    Place(CompleteODFSymBtn, 8, 20, 260, 20);
    Place(CompleteODFRulesBtn, 8, 42, 260, 20);
    CompleteODFSymBtn.SetChecked(true);
    Place(ODFGrid, 8, 66, 350, 130);
    Place(CalcCompoundODF, 362, 66, 76, 26);
    Place(MultiPhaseBox, 520, 436, 460, 130);
    Place(MultiphaseGrid, 8, 20, 310, 90);
    MultiphaseGrid.SetReadOnly(true);

    // Tab "Texture"
    Place(TextureGroupBox, 8, 8, 970, 320);
    Place(TwinFractionGrid, 8, 20, 900, 210);
    // Nine buttons in one row, 105 pixels apart. The last one starts at 8 + 105·8 = 848 and ends
    // at 948, inside the 970-pixel group box.
    Button* textureButtons[] = {&CalcTwinFracBtn, &WtsFileBtn, &WriteSymEquiPosBtn,
                                &WriteODFBtn,     &TexCompBtn, &GrainsFileBtn,
                                &Button1,         &FijODFBtn,  &EulerAnglesBtn};
    for (int i = 0; i < 9; ++i)
        Place(*textureButtons[i], 8 + 105 * i, 240, 100, 26);
    Place(ComponentGroupBox, 8, 336, 970, 180);
    Place(ComponentGrid, 8, 20, 330, 150);
    Field(ComponentSpreadEdit, "Spread (degrees)", "15", 460, 20, 60);
    Place(ComponentFractionBtn, 350, 50, 170, 26);
}

} // namespace kelvara::mainform
