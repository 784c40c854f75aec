// The material database in the window: the material list at start-up, choosing a
// material (CompoundNameBox) and adding the current inputs ("Add to Database").
#include "kelvara/mainform.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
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
        ORTN->a = core::PackCijkl(ORTN->L);
        InitRotationGrid(ORTN->a, 8);
        CalcBulkConst();
    }
    StatusBar1.SetPanelText(0, "NO ODF loaded.");
}

void TMainForm::AddDBButtonClick() {
    auto entry = std::make_unique<OrientationsRec>();
    OrientationsRec& e = *entry;
    e.Name = CompoundNameBox.Text();
    if (!ReadCij(e.a)) return;
    e.Lr = core::ExpandCijkl(e.a);
    const std::pair<const TextField*, Extended*> inputs[] = {
        {&YoungEdit, &e.E},          {&PoissonEdit, &e.nu},        {&ShearEdit, &e.G},
        {&BulkEdit, &e.K},           {&aEdit, &e.Cryst.a},         {&bEdit, &e.Cryst.b},
        {&cEdit, &e.Cryst.c},        {&alphaEdit, &e.Cryst.alpha}, {&betaEdit, &e.Cryst.beta},
        {&gammaEdit, &e.Cryst.gamma}};
    const char* messages[] = {"Not a valid input for E!",    "Not a valid input for nu!",
                              "Not a valid input for G!",    "Not a valid input for K!",
                              "Not a valid input for a!",    "Not a valid input for b!",
                              "Not a valid input for c!",    "Not a valid input for alpha!",
                              "Not a valid input for beta!", "Not a valid input for gamma!"};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        if (core::ParseNumber(inputs[i].first->Text(), *inputs[i].second) != 0) {
            Ui().Inform(messages[i]);
            return;
        }
    }
    // The angles stay in degrees as typed: the file holds degrees, and every later
    // choice reads the file again.
    e.Cryst.SYS = CrystalSymmetryBox.ItemIndex();
    const auto& lines = ReferenceMemo.Lines();
    for (std::size_t r = 0; r < 3; ++r)
        e.Reference[r] = r < lines.size() ? lines[r] : std::string();

    const std::string name = e.Name;
    const std::size_t n = MaterialList.size();
    files::SetMaterialListLength(MaterialList, n + 1);
    MaterialList[n] = entry.release();
    std::string error;
    if (!files::AppendMaterialDB(MaterialList, static_cast<Integer>(n), MaterialDatabasePath(),
                                 &error)) {
        files::SetMaterialListLength(MaterialList, n);
        Ui().Warn("\"" + name + "\" was not added to the material database: " + error + ".");
        return;
    }
    CompoundNameBox.AddItem(name);
}

} // namespace kelvara::mainform
