// The "Isotropic" tab: the single-crystal constant fields and their symmetry rules,
// the aggregate constants of an untextured polycrystal ("Calculate Macro -
// Constants") and the DECs of one reflection ("Calc DEC").
#include "kelvara/mainform.hpp"
#include "kelvara/singular_stiffness.hpp"

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/cij_fields.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "elasticity/macro_constants.hpp"

namespace kelvara::mainform {

namespace {

// The number in a field; for a text that is not a number the message is shown and
// the value of its leading numeric part is used (0 when there is none).
Extended ReadNumberField(forms::UiServices& ui, const TextField& field, const char* message) {
    Extended value = 0;
    // A nonzero result from ParseNumber marks a bad text. The value is returned either way, so
    // callers carry on with it.
    if (core::ParseNumber(field.Text(), value) != 0) ui.Inform(message);
    return value;
}

// The six cell fields into the cell (angles in radians), one message per bad field.
void ReadCellFields(TMainForm& w, CrystalData& cell) {
    forms::UiServices& ui = w.Ui();
    cell.a = ReadNumberField(ui, w.aEdit, "Not a valid input for a!");
    cell.b = ReadNumberField(ui, w.bEdit, "Not a valid input for b!");
    cell.c = ReadNumberField(ui, w.cEdit, "Not a valid input for c!");
    // The angle fields are typed in degrees and stored in radians; a, b and c are stored as typed.
    cell.alpha = core::DegToRad(ReadNumberField(ui, w.alphaEdit, "Not a valid input for alpha!"));
    cell.beta = core::DegToRad(ReadNumberField(ui, w.betaEdit, "Not a valid input for beta!"));
    cell.gamma = core::DegToRad(ReadNumberField(ui, w.gammaEdit, "Not a valid input for gamma!"));
}

} // namespace

void TMainForm::BindIsotropicEvents() {
    CrystalSymmetryBox.OnChange = [this] { CrystalSymmetryBoxClick(); };
    CrystalSymmetryBox.OnClick = [this] { CrystalSymmetryBoxClick(); };
    CrystalSymmetryBox.OnExit = [this] { CrystalSymmetryBoxClick(); };
    C11Edit.OnExit = [this] { C11EditExit(); };
    C12Edit.OnExit = [this] { C12EditExit(); };
    C13Edit.OnExit = [this] { C13EditExit(); };
    C14Edit.OnExit = [this] { C14EditExit(); };
    C15Edit.OnExit = [this] { C15EditExit(); };
    C16Edit.OnExit = [this] { C16EditExit(); };
    C44Edit.OnExit = [this] { C44EditExit(); };
    C11Edit.OnKeyPress = [this](char& key) { C11EditKeyPress(key); };
    C12Edit.OnKeyPress = [this](char& key) { C12EditKeyPress(key); };
    C13Edit.OnKeyPress = [this](char& key) { C13EditKeyPress(key); };
    C14Edit.OnKeyPress = [this](char& key) { C14EditKeyPress(key); };
    C15Edit.OnKeyPress = [this](char& key) { C15EditKeyPress(key); };
    C16Edit.OnKeyPress = [this](char& key) { C16EditKeyPress(key); };
    C44Edit.OnKeyPress = [this](char& key) { C44EditKeyPress(key); };
    CalcMaConstButton.OnClick = [this] { CalcMaConstButtonClick(); };
    CalcKELVARABtn.OnClick = [this] { CalcKELVARABtnClick(); };
}

// Bound to OnChange, OnClick and OnExit, so it can run several times for one choice. The list
// index is stored as the crystal class. Only the fields whose role is Free are enabled. All texts
// are gathered first, ApplyCijZeroTexts rewrites them for the class, and then every field is set
// again.
void TMainForm::CrystalSymmetryBoxClick() {
    const int cls = CrystalSymmetryBox.ItemIndex();
    ORTN->Cryst.SYS = cls;
    const auto roles = elasticity::CijFieldRoles(cls);
    elasticity::CijTexts texts;
    for (int e = 1; e <= elasticity::CijCount; ++e) {
        CijField(e)->SetEnabled(roles[e] == elasticity::CijRole::Free);
        texts[e] = CijField(e)->Text();
    }
    elasticity::ApplyCijZeroTexts(cls, texts);
    for (int e = 1; e <= elasticity::CijCount; ++e)
        CijField(e)->SetText(texts[e]);
    Repaint();
}

// Works on a copy of all field texts. When the rules for the left field and the current class
// return a message, it is shown and no field changes. Otherwise every field gets the text the
// rules left, so fields other than the one left can change too.
void TMainForm::CijFieldExit(int element) {
    elasticity::CijTexts texts;
    for (int e = 1; e <= elasticity::CijCount; ++e)
        texts[e] = CijField(e)->Text();
    if (auto message =
            elasticity::ApplyCijExitRules(element, CrystalSymmetryBox.ItemIndex(), texts)) {
        Ui().Inform(*message);
        return;
    }
    for (int e = 1; e <= elasticity::CijCount; ++e)
        CijField(e)->SetText(texts[e]);
}

// Enter in a constant field runs the same rules as leaving it.
void TMainForm::CijFieldKeyPress(int element, char& key) {
    if (key == '\r') CijFieldExit(element);
}

// Each field handler turns its two-digit name into the packed element index through CijElementOf.
void TMainForm::C11EditExit() {
    CijFieldExit(elasticity::CijElementOf(11));
}
void TMainForm::C12EditExit() {
    CijFieldExit(elasticity::CijElementOf(12));
}
void TMainForm::C13EditExit() {
    CijFieldExit(elasticity::CijElementOf(13));
}
void TMainForm::C14EditExit() {
    CijFieldExit(elasticity::CijElementOf(14));
}
void TMainForm::C15EditExit() {
    CijFieldExit(elasticity::CijElementOf(15));
}
void TMainForm::C16EditExit() {
    CijFieldExit(elasticity::CijElementOf(16));
}
void TMainForm::C44EditExit() {
    CijFieldExit(elasticity::CijElementOf(44));
}
void TMainForm::C11EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(11), key);
}
void TMainForm::C12EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(12), key);
}
void TMainForm::C13EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(13), key);
}
void TMainForm::C14EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(14), key);
}
void TMainForm::C15EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(15), key);
}
void TMainForm::C16EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(16), key);
}
void TMainForm::C44EditKeyPress(char& key) {
    CijFieldKeyPress(elasticity::CijElementOf(44), key);
}

// Reads the fields in CijFieldOrder. At the first text that is not a number, a message is shown,
// that element keeps its leading numeric part, every later element in the order is set to 0, and
// the result is false. CalcMaConstButtonClick and ORTNInit do not test the result and go on with
// the vector as filled.
bool TMainForm::ReadCij(FloatVec& v) {
    for (int e : elasticity::CijFieldOrder()) {
        Extended value = 0;
        if (core::ParseNumber(CijField(e)->Text(), value) != 0) {
            Ui().Inform(elasticity::CijInvalidInputMessage(e));
            // The fields after the bad one are not read: they count as 0.
            bool after = false;
            // after turns true only once the loop has passed e. Example: with the order A, B, C
            // and B bad, only C is set to 0; A keeps its value.
            for (int later : elasticity::CijFieldOrder()) {
                if (after) v[later] = 0;
                after = after || later == e;
            }
            v[e] = value;
            return false;
        }
        v[e] = value;
    }
    return true;
}

void TMainForm::WriteCij(const FloatVec& v) {
    for (int e = 1; e <= elasticity::CijCount; ++e)
        CijField(e)->SetText(core::FormatWidth(v[e], 9, 4));
}

// Walks the list in the order given, and the last checked button wins. With none checked, the code
// stays Kroener.
Integer TMainForm::FCode() {
    namespace model = elasticity::model;
    const std::pair<const RadioButton*, Integer> buttons[] = {
        {&KroenerBtn, model::Kroener},  {&InvKroener, model::InverseKroener},
        {&ReussBtn, model::Reuss},      {&MVoigtBtn, model::ModifiedVoigt},
        {&VoigtBttn, model::Voigt},     {&HillBtn, model::Hill},
        {&VookWittBtn, model::VookWitt}};
    Integer code = model::Kroener;
    for (const auto& [button, c] : buttons)
        if (button->Checked()) code = c;
    return code;
}

void TMainForm::CalcIsoMaConst(FloatVec& v) {
    // Only the singular-crystal flag of the result is looked at here.
    if (elasticity::CalcIsoMaConst(*ORTN, v, FCode()).singularCrystal)
        Ui().Inform(SingularStiffnessMessage(SingleCrystalConstants));
}

void TMainForm::CalcMaConstButtonClick() {
    FloatVec v;
    ReadCij(v);
    // Axes 1 1 1 and isotropic symmetry are set before the calculation so that it works with them.
    // L is then expanded from v as it stands after CalcIsoMaConst.
    ORTN->AxisLength = {1, 1, 1};
    ORTN->SYMMETRY = core::symmetry::Isotropic;
    CalcIsoMaConst(v);
    ORTN->L = core::ExpandCijkl(v);
    const elasticity::IsotropicModuli m = elasticity::AggregateModuli(v);
    // K, E and G are shown 9 wide with 5 decimals, nu 8 wide with 6.
    BulkEdit.SetText(core::FormatWidth(m.K, 9, 5));
    YoungEdit.SetText(core::FormatWidth(m.E, 9, 5));
    ShearEdit.SetText(core::FormatWidth(m.G, 9, 5));
    PoissonEdit.SetText(core::FormatWidth(m.nu, 8, 6));
}

void TMainForm::InitCrystalData(CrystalData&) {
    ReadCellFields(*this, ORTN->Cryst);
    ORTN->Cryst.SYS = CrystalSymmetryBox.ItemIndex();
    crystallography::BuildCrystalData(ORTN->Cryst);
}

bool TMainForm::ORTNInit() {
    OrientationsRec& o = *ORTN;
    FloatVec v;
    // Lr comes from the constant fields even if one of them was bad.
    ReadCij(v);
    o.Lr = core::ExpandCijkl(v);
    o.hkl(1) = ReadNumberField(Ui(), HEdit, "Not a valid input for H!");
    o.hkl(2) = ReadNumberField(Ui(), KEdit, "Not a valid input for K!");
    o.hkl(3) = ReadNumberField(Ui(), LEdit, "Not a valid input for L!");
    ReadCellFields(*this, o.Cryst);
    o.Cryst.SYS = CrystalSymmetryBox.ItemIndex();
    // Lr, hkl and the cell are already written when an invalid cell ends the call with false, and
    // AxisSetting is set to 1 in that case too.
    const auto cellStatus = crystallography::BuildCrystalData(o.Cryst);
    o.Cryst.AxisSetting = 1;
    if (cellStatus != crystallography::CellStatus::Valid) {
        Ui().Inform(crystallography::CellStatusText(cellStatus));
        return false;
    }
    // Mr starts as a copy of Lr and is inverted in place, with the crystal class passed to the
    // inversion.
    o.Mr = o.Lr;
    InvertUserStiffness(Ui(), o.Mr, o.Cryst.SYS, SingleCrystalConstants);
    // Both pairs of angles need the cell built and checked above, which is why they come after the
    // test.
    crystallography::HKLAxisAngles(o.Cryst, o.hkl(1), o.hkl(2), o.hkl(3), o.SamplePolAngles.phi,
                                   o.SamplePolAngles.psi);
    crystallography::PlaneNormalAngles(o.Cryst, o.hkl(1), o.hkl(2), o.hkl(3), o.CrystPolAngles.phi,
                                       o.CrystPolAngles.psi);
    SetSSFromList();
    o.E = ReadNumberField(Ui(), YoungEdit, "Not a valid input for E!");
    o.nu = ReadNumberField(Ui(), PoissonEdit, "Not a valid input for nu!");
    // G and K are read only so that a bad text shows its message; their values are dropped, and L
    // and M come from E and nu alone.
    ReadNumberField(Ui(), ShearEdit, "Not a valid input for G!");
    ReadNumberField(Ui(), BulkEdit, "Not a valid input for K!");
    o.L = elasticity::IsotropicStiffness(o.E, o.nu);
    o.M = o.L;
    // M starts as a copy of L and is inverted in place, with the current sample symmetry passed to
    // the inversion.
    InvertUserStiffness(Ui(), o.M, o.SYMMETRY, "aggregate constants of E and nu");
    // Grain shape: no message for a word that is not a number.
    Extended axes[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        core::ParseWordNumber(GrainshapeEdit.Text(), i + 1, axes[i]);
    o.AxisLength = {axes[0], axes[1], axes[2]};
    // The branch follows SYMMETRY as it was before this call. CalcKELVARABtnClick sets it to
    // isotropic only after ORTNInit has returned.
    if (o.SYMMETRY != core::symmetry::Isotropic) {
        elasticity::UpdateEshelby(o);
    } else {
        // Sphere in the isotropic aggregate of Poisson ratio nu (Eshelby 1957).
        o.S = elasticity::SphereEshelbyOfPoisson(o.nu);
        o.W = o.S;
        // W is the inverse of S, computed in the isotropic inversion mode.
        core::InvertOrPseudoInvert(o.W, core::inversion::Isotropic);
    }
    // The ODF stays: the DECs of this tab never use it, and the worksheet's Calc DEC
    // after them must still see the texture that "Use ODF" and the status bar show.
    return true;
}

void TMainForm::CalcKELVARABtnClick() {
    if (!ORTNInit()) return;
    OrientationsRec& o = *ORTN;
    // The test comes after ORTNInit, because that is where hkl is read from the H, K and L fields.
    if (o.hkl(1) == 0 && o.hkl(2) == 0 && o.hkl(3) == 0) {
        Ui().Inform("The reflection 0 0 0 has no lattice planes!");
        return;
    }
    const Extended d = crystallography::DSpacing(o.Cryst, o.hkl(1), o.hkl(2), o.hkl(3));
    // The d-spacing is shown in fixed format, 8 wide with 5 decimals.
    dEdit.SetText(core::FloatToStrF(d, core::FloatFormat::Fixed, 8, 5));
    o.SYMMETRY = core::symmetry::Isotropic;
    // This tab always uses the Kroener model, whatever is selected on the other tab.
    FloatVec v;
    const elasticity::DecResult result =
        elasticity::CalcIsotropicDEC(o, v, elasticity::model::Kroener);
    if (!result.ok()) {
        Ui().Inform(result.message);
        return;
    }
    // s1 and 1/2 s2 are shown multiplied by 1000, 10 wide with 6 decimals.
    s1Edit.SetText(core::FormatWidth(1000 * o.s1, 10, 6));
    s2Edit.SetText(core::FormatWidth(1000 * o.s2, 10, 6));
}

} // namespace kelvara::mainform
