#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/crc32.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
#include "files/material_database.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/window_fixture.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
using namespace kelvara::core::voigt;
namespace fs = std::filesystem;

namespace {

// Cubic constants (GPa) into the 21 fields.
void TypeCubic(TMainForm& w, const char* c11, const char* c12, const char* c44) {
    for (int e = 1; e <= 21; ++e)
        w.CijField(e)->SetText("0");
    for (int e : {C11, C22, C33})
        w.CijField(e)->SetText(c11);
    for (int e : {C12, C13, C23})
        w.CijField(e)->SetText(c12);
    for (int e : {C44, C55, C66})
        w.CijField(e)->SetText(c44);
}

class AddToDatabase : public ::testing::Test {
protected:
    kelvara::testing::ProgramFolder folder_;
    const fs::path dir_ = folder_.Path();
};

} // namespace

// Every case starts from the shipped database and a window whose E, nu, K, G fields
// show stale numbers (999), which must never be stored.
TEST_F(AddToDatabase, TableOfCases) {
    const std::string shipped = kelvara::testing::ReadFile(dir_ / "dravelle.dat");
    ORTN_Array shippedList;
    const Integer shippedLast = files::ReadMaterialDB(shippedList, dir_ / "dravelle.dat");
    files::FreeMaterialList(shippedList);
    const struct Case {
        const char* name;
        const char* material;
        const char *c11, *c12, *c44;
        std::vector<forms::Answer> answers;
        const char* message; // part of the message shown, "" when none
        int entriesAdded;    // entries of the file afterwards minus those before
        bool fileChanged;
    } cases[] = {
        {"new name", "Fe test", "237", "141", "116", {}, "", 1, true},
        {"existing name, replace",
         "Ni",
         "237",
         "141",
         "116",
         {forms::Answer::Yes},
         "already. Replace it with these constants?",
         0,
         true},
        {"existing name, keep",
         "Ni",
         "237",
         "141",
         "116",
         {forms::Answer::No},
         "already. Replace it with these constants?",
         0,
         false},
        {"C44 = 0",
         "Fe test",
         "237",
         "141",
         "0",
         {},
         "not positive definite, C44 > 0 (C44 = 0) does not hold.",
         0,
         false},
        {"C11 = C12",
         "Fe test",
         "141",
         "141",
         "116",
         {},
         "not positive definite, C11 > |C12| (C11 = 141, C12 = 141) does not hold.",
         0,
         false},
        {"C11 + 2 C12 < 0", "Fe test", "100", "-60", "50", {}, "C11 + 2 C12 > 0", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(fs::path(KELVARA_DATA) / "dravelle.dat", dir_ / "dravelle.dat",
                      fs::copy_options::overwrite_existing);
        std::ostringstream out;
        forms::BatchUiServices ui(out);
        TMainForm w(ui, dir_, {});
        const std::size_t items = w.CompoundNameBox.Items().size();
        w.CompoundNameBox.SetText(c.material);
        w.CrystalSymmetryBox.SetItemIndex(1);
        TypeCubic(w, c.c11, c.c12, c.c44);
        for (forms::TextField* f : {&w.YoungEdit, &w.PoissonEdit, &w.ShearEdit, &w.BulkEdit})
            f->SetText("999");
        w.VoigtBttn.UserClick();
        for (forms::Answer a : c.answers)
            ui.QueueAnswer(a);
        w.AddDBButton.UserClick();

        if (*c.message) {
            EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        }
        const std::string after = kelvara::testing::ReadFile(dir_ / "dravelle.dat");
        EXPECT_EQ(after != shipped, c.fileChanged);
        ORTN_Array list;
        const Integer last = files::ReadMaterialDB(list, dir_ / "dravelle.dat");
        EXPECT_EQ(last, shippedLast + c.entriesAdded);
        EXPECT_EQ(w.CompoundNameBox.Items().size(), items + c.entriesAdded);
        if (c.fileChanged) {
            // The stored entry: the constants typed and the Voigt average of them,
            // K = (C11 + 2 C12)/3 = 173, G = (C11 - C12 + 3 C44)/5 = 88.8 GPa,
            // E = 9 K G / (3 K + G), nu = (3 K - 2 G) / (2 (3 K + G)) (closed forms).
            const OrientationsRec* stored = nullptr;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i]->Name == c.material) stored = list[i];
            ASSERT_NE(stored, nullptr);
            const FloatVec a = core::PackCijkl(stored->Lr);
            EXPECT_EQ(a[C11], 237);
            EXPECT_EQ(a[C44], 116);
            const Extended K = 173, G = 88.8L;
            // The file holds 3 decimals.
            EXPECT_NEAR(stored->K, K, 5e-4);
            EXPECT_NEAR(stored->G, G, 5e-4);
            EXPECT_NEAR(stored->E, 9 * K * G / (3 * K + G), 5e-4);
            EXPECT_NEAR(stored->nu, (3 * K - 2 * G) / (2 * (3 * K + G)), 5e-4);
            Extended shown = 0;
            ASSERT_TRUE(core::TryParseNumber(w.BulkEdit.Text(), shown));
            EXPECT_NEAR(shown, K, 1e-4);
        }
        if (std::string(c.name) == "existing name, replace") {
            // Only the lines of "Ni" changed: the text before and after it is kept.
            const auto begin = shipped.find("#NAME \"Ni\"");
            const auto end = shipped.find("#NAME", begin + 1);
            EXPECT_EQ(after.substr(0, begin), shipped.substr(0, begin));
            EXPECT_EQ(after.substr(after.size() - (shipped.size() - end)), shipped.substr(end));
        }
        files::FreeMaterialList(list);
    }
}

namespace {

using MaterialChoice = kelvara::testing::WindowTest;

} // namespace

// "Use ODF", the status bar and the texture store agree: after the "Isotropic" tab's
// Calc DEC (whatever it leaves of the ODF) and after choosing another material, which
// empties the store and unticks "Use ODF". The DECs and the spacing shown belong to
// the material before and are emptied with the choice.
TEST_F(MaterialChoice, UseODFAndStatusBarFollowTheTextureStore) {
    const auto agree = [this] {
        const bool loaded = w_->ORTN->ODFNUMP > 0;
        EXPECT_EQ(w_->UseODFBtn.Checked(), loaded);
        EXPECT_EQ(w_->ORTN->UseODF, loaded);
        EXPECT_EQ(w_->StatusBar1.PanelText(0).starts_with("ODF loaded: "), loaded)
            << w_->StatusBar1.PanelText(0);
        return loaded;
    };
    const std::string odf = std::string(KELVARA_FIXTURES) + "/external/mtex/odf.mtex";
    const auto loadODF = [&] {
        ui_.QueueFile({false, {odf}, 2});
        w_->LoadBtn.UserClick();
        ASSERT_TRUE(w_->UseODFBtn.Checked()) << out_.str();
    };
    w_->CompoundNameBox.UserType("Cu");
    loadODF();
    EXPECT_TRUE(agree());
    // The provenance names the file and its checksum as it was read.
    std::ifstream in(odf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto items = w_->CalculationProvenance();
    const auto item =
        std::find_if(items.begin(), items.end(), [](const auto& kv) { return kv.first == "ODF"; });
    ASSERT_NE(item, items.end());
    EXPECT_EQ(item->second, odf + " (" + core::Crc32Text(bytes) + ")");

    w_->HEdit.SetText("2");
    w_->KEdit.SetText("0");
    w_->LEdit.SetText("0");
    w_->CalcKELVARABtn.UserClick();
    EXPECT_NE(w_->s1Edit.Text(), "");
    EXPECT_NE(w_->dEdit.Text(), "");
    if (!agree()) loadODF();

    w_->CompoundNameBox.UserType("Ni");
    EXPECT_FALSE(agree());
    EXPECT_EQ(w_->StatusBar1.PanelText(0), "NO ODF loaded.");
    for (const auto* derived : {&w_->s1Edit, &w_->s2Edit, &w_->dEdit})
        EXPECT_EQ(derived->Text(), "");
    EXPECT_TRUE(w_->UseFij.Enabled());
}
