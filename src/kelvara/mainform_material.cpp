// The material database in the window: the material list at start-up, choosing a
// material (CompoundNameBox) and adding the current inputs ("Add to Database").
#include "kelvara/mainform.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/macro_constants.hpp"
#include "elasticity/stiffness_stability.hpp"
#include "files/material_database.hpp"

namespace kelvara::mainform {

namespace {

// The message for a database that could not be read to its end.
std::string DamagedDatabaseMessage(const std::filesystem::path& path,
                                   const files::MaterialDBStatus& status, std::size_t kept) {
    std::string text = "The material database " + path.string();
    if (status.Line > 0)
        text += " is damaged in line " + std::to_string(status.Line) + ": " + status.Problem + ".";
    else
        text += " cannot be used: " + status.Problem + ".";
    if (kept == 1)
        text += "\nOnly the material before that line is listed.";
    else if (kept > 1)
        text += "\nOnly the " + std::to_string(kept) + " materials before that line are listed.";
    else
        text += "\nThe built-in material \"iron\" is used instead.";
    return text;
}

} // namespace

void TMainForm::BindMaterialEvents() {
    // A choice from the list and every edit of the name raise OnChange.
    CompoundNameBox.OnChange = [this] { CompoundNameBoxClick(); };
    AddDBButton.OnClick = [this] { AddDBButtonClick(); };
}

std::filesystem::path TMainForm::MaterialDatabasePath() const {
    return programDir_ / MaterialDatabaseFile;
}

void TMainForm::LoadMaterialListAtStart() {
    files::MaterialDBStatus status;
    Integer n = files::ReadMaterialDB(MaterialList, MaterialDatabasePath(), &status);
    if (n == -1) {
        // The complete entries before a damaged line stay usable.
        const std::size_t kept = MaterialList.size();
        if (!status.FileMissing)
            Ui().Warn(DamagedDatabaseMessage(MaterialDatabasePath(), status, kept));
        if (kept > 0) {
            n = static_cast<Integer>(kept) - 1;
        } else {
            n = 0;
            files::SetDefaultMaterial(*ORTN);
            files::SetMaterialListLength(MaterialList, 1);
            MaterialList[0] = new OrientationsRec;
            CopyOrientationsScalars(*ORTN, *MaterialList[0]);
        }
    }
    for (Integer i = 0; i <= n; ++i)
        CompoundNameBox.AddItem(MaterialList[i]->Name);
    SetCijklValues(0);
}

void TMainForm::SetCijklValues(int j) {
    OrientationsRec& o = *ORTN;
    CopyOrientationsScalars(*MaterialList[j], o);
    o.UseODF = UseODFBtn.Checked();
    CompoundNameBox.SetText(o.Name);
    o.a = core::PackCijkl(o.Lr);
    Integer intervals = 0;
    core::ParseInteger(IntegIntervals.Text(), intervals);
    o.IIntervls = intervals;
    WriteCij(o.a);
    InitRotationGrid(o.a, 1);
    InitRotationGrid(core::PackCijkl(o.L), 8);
    CrystalSymmetryBox.SetItemIndex(o.Cryst.SYS);
    YoungEdit.SetText(core::FloatToStr(o.E));
    PoissonEdit.SetText(core::FloatToStr(o.nu));
    ShearEdit.SetText(core::FloatToStr(o.G));
    BulkEdit.SetText(core::FloatToStr(o.K));
    aEdit.SetText(core::FloatToStr(o.Cryst.a));
    bEdit.SetText(core::FloatToStr(o.Cryst.b));
    cEdit.SetText(core::FloatToStr(o.Cryst.c));
    alphaEdit.SetText(core::FloatToStr(core::RadToDeg(o.Cryst.alpha)));
    betaEdit.SetText(core::FloatToStr(core::RadToDeg(o.Cryst.beta)));
    gammaEdit.SetText(core::FloatToStr(core::RadToDeg(o.Cryst.gamma)));
    ReferenceMemo.SetLines({o.Reference[0], o.Reference[1], o.Reference[2]});
    CrystalSymmetryBoxClick();
}

void TMainForm::CompoundNameBoxClick() {
    // The file is read again, so that entries added by other means become loadable.
    files::ReadMaterialDB(MaterialList, MaterialDatabasePath());
    const std::string name = CompoundNameBox.Text();
    for (std::size_t i = 0; i < MaterialList.size(); ++i) {
        if (!MaterialList[i] || MaterialList[i]->Name != name) continue;
        SetCijklValues(static_cast<int>(i));
        CrystalSymmetryBoxClick();
        ORTNInit();
        // Another material: the ODF of the last one is dropped.
        ORTN->ODFNUMP = 0;
        ORTN->a = core::PackCijkl(ORTN->L);
        InitRotationGrid(ORTN->a, 8);
        CalcBulkConst();
        // The DECs and the spacing shown were those of the material before.
        for (TextField* derived : {&s1Edit, &s2Edit, &dEdit})
            derived->SetText("");
    }
    // Choosing a material empties the texture store: "Use ODF" is unticked with it. A
    // name that is no material (while it is typed) leaves the ODF loaded and named.
    if (ORTN->ODFNUMP == 0 && !ORTN->UseGrains) StatusBar1.SetPanelText(0, "NO ODF loaded.");
    ShowTextureState();
}

// Adds the inputs as a database entry. E, nu, K and G are not taken from their
// fields, which may still show another material's values: they are computed from the
// constants being stored with the selected grain-interaction model (as "Calculate
// Macro - Constants" does) and shown. Constants that no stable crystal can have are
// refused; a name the database holds already is replaced only when the user says so.
void TMainForm::AddDBButtonClick() {
    auto entry = std::make_unique<OrientationsRec>();
    OrientationsRec& e = *entry;
    e.Name = CompoundNameBox.Text();
    if (!ReadCij(e.a)) return;
    e.Lr = core::ExpandCijkl(e.a);
    e.Cryst.SYS = CrystalSymmetryBox.ItemIndex();
    const std::string notAdded = "\"" + e.Name + "\" was not added to the material database: ";
    if (const std::string problem = elasticity::StiffnessStabilityProblem(e.a, e.Cryst.SYS);
        !problem.empty()) {
        Ui().Inform(notAdded + "its elastic constants are not positive definite, " + problem +
                    " does not hold.");
        return;
    }
    const std::pair<const TextField*, Extended*> inputs[] = {
        {&aEdit, &e.Cryst.a},         {&bEdit, &e.Cryst.b},       {&cEdit, &e.Cryst.c},
        {&alphaEdit, &e.Cryst.alpha}, {&betaEdit, &e.Cryst.beta}, {&gammaEdit, &e.Cryst.gamma}};
    const char* messages[] = {"Not a valid input for a!",    "Not a valid input for b!",
                              "Not a valid input for c!",    "Not a valid input for alpha!",
                              "Not a valid input for beta!", "Not a valid input for gamma!"};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        if (core::ParseNumber(inputs[i].first->Text(), *inputs[i].second) != 0) {
            Ui().Inform(messages[i]);
            return;
        }
    }
    FloatVec aggregate = e.a;
    elasticity::CalcIsoMaConst(e, aggregate, FCode());
    const elasticity::IsotropicModuli m = elasticity::AggregateModuli(aggregate);
    e.E = m.E;
    e.nu = m.nu;
    e.K = m.K;
    e.G = m.G;
    // The angles stay in degrees as typed: the file holds degrees, and every later
    // choice reads the file again.
    const auto& lines = ReferenceMemo.Lines();
    for (std::size_t r = 0; r < 3; ++r)
        e.Reference[r] = r < lines.size() ? lines[r] : std::string();

    const bool exists = DatabaseHoldsMaterial(e.Name);
    if (exists && Ui().AskYesNo("The material database holds a material named \"" + e.Name +
                                    "\" already. Replace it with these constants?",
                                forms::Answer::No) != forms::Answer::Yes)
        return;
    std::string error;
    if (!(exists ? files::ReplaceMaterialDB(e, MaterialDatabasePath(), &error)
                 : AppendToMaterialList(std::move(entry), error))) {
        Ui().Warn(notAdded + error + ".");
        return;
    }
    YoungEdit.SetText(core::FormatWidth(m.E, 9, 5));
    ShearEdit.SetText(core::FormatWidth(m.G, 9, 5));
    PoissonEdit.SetText(core::FormatWidth(m.nu, 8, 6));
    BulkEdit.SetText(core::FormatWidth(m.K, 9, 5));
}

bool TMainForm::DatabaseHoldsMaterial(const std::string& name) {
    ORTN_Array stored;
    files::ReadMaterialDB(stored, MaterialDatabasePath());
    bool found = false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        found = found || (stored[i] && stored[i]->Name == name);
    files::FreeMaterialList(stored);
    return found;
}

bool TMainForm::AppendToMaterialList(std::unique_ptr<OrientationsRec> entry, std::string& error) {
    const std::string name = entry->Name;
    const std::size_t n = MaterialList.size();
    files::SetMaterialListLength(MaterialList, n + 1);
    MaterialList[n] = entry.release();
    if (!files::AppendMaterialDB(MaterialList, static_cast<Integer>(n), MaterialDatabasePath(),
                                 &error)) {
        files::SetMaterialListLength(MaterialList, n);
        return false;
    }
    CompoundNameBox.AddItem(name);
    return true;
}

} // namespace kelvara::mainform
