// The texture output buttons as a user meets them: no ODF, a material change, a text
// that is no number, a target that cannot be written, and progress in the status bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "support/temp_folder.hpp"
#include "support/write_faults.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

const std::string kCopperODF = std::string(KELVARA_FIXTURES) + "/external/lanl-vpsc/Cu_roll.SOD";

class TextureOutput : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(KELVARA_DATA) / "dravelle.dat", dir_ / "dravelle.dat");
        w_ = Start(dir_.Path());
    }
    void TearDown() override { w_.reset(); }
    std::unique_ptr<TMainForm> Start(const fs::path& programDir) {
        auto w = std::make_unique<TMainForm>(ui_, programDir, std::vector<std::string>{});
        w->ShowHiddenFunctions.SetChecked(true);
        return w;
    }
    void LoadCopper(TMainForm& w) {
        ui_.QueueFile({false, {kCopperODF}, 1});
        w.LoadBtn.UserClick();
        ASSERT_EQ(w.StatusBar1.PanelText(0), "ODF loaded: " + kCopperODF);
    }
    std::string Said() {
        const std::string s = out_.str();
        out_.str("");
        return s;
    }

    kelvara::testing::TempFolder dir_{"kelvara_texout"};
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<TMainForm> w_;
};

TEST_F(TextureOutput, WriteODFWithoutAnODFSaysSoAndAsksForNoFile) {
    // Never loaded, and loaded but then another material chosen: no chooser, no file.
    w_->WriteODFBtn.UserClick();
    EXPECT_NE(Said().find("There is no ODF to write"), std::string::npos);
    LoadCopper(*w_);
    w_->CompoundNameBox.UserSelect(0);
    Said();
    ui_.QueueFile({false, {(dir_ / "odf.dat").string()}, 1});
    w_->WriteODFBtn.UserClick();
    const std::string said = Said();
    EXPECT_NE(said.find("There is no ODF to write"), std::string::npos) << said;
    EXPECT_EQ(said.find("chooser"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir_ / "odf.dat"));
}

TEST_F(TextureOutput, GrainListNeedsANumberAndItsRandomSet) {
    // No count selected stops before any chooser; a count whose random set is not
    // beside the program (this test's folder holds none) names the missing file.
    w_->OrtDistBox.SetItemIndex(-1);
    w_->WtsFileBtn.UserClick();
    std::string said = Said();
    EXPECT_NE(said.find("'' is not a valid integer value"), std::string::npos) << said;
    EXPECT_EQ(said.find("chooser"), std::string::npos) << said;
    w_->OrtDistBox.SetItemIndex(0);
    ASSERT_EQ(w_->OrtDistBox.Text(), "228");
    w_->WtsFileBtn.UserClick();
    said = Said();
    EXPECT_NE(said.find("random228.wts"), std::string::npos) << said;
    EXPECT_EQ(said.find("chooser"), std::string::npos) << said;
}

TEST_F(TextureOutput, PoleFigureShowsItsProgressRingByRing) {
    LoadCopper(*w_);
    const int before = ui_.RepaintCount();
    ui_.QueueFile({false, {(dir_ / "cu.cpf").string()}, 1});
    w_->czhkl.UserType("1 1 1");
    w_->CalcPFBtn.UserClick();
    EXPECT_GE(ui_.RepaintCount() - before, 19);
    EXPECT_EQ(w_->StatusBar1.PanelText(0), "Pole figure written: " + (dir_ / "cu.cpf").string());
    EXPECT_TRUE(fs::exists(dir_ / "cu.cpf"));
}

TEST_F(TextureOutput, UnwritableTargetsKeepTheOldFileAndNameIt) {
    // Every writer, on a read-only folder and on a full disk.
    struct Case {
        const char* name;
        forms::Button TMainForm::*button;
        bool needsODF;
    } cases[] = {
        {"odf.dat", &TMainForm::WriteODFBtn, true},
        {"pf.cpf", &TMainForm::CalcPFBtn, false},
        {"pf.hlm", &TMainForm::Button1, false},
        {"lamda.dat", &TMainForm::lamdaODFBtn, false},
        {"eq.dat", &TMainForm::WriteSymEquiPosBtn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelvara::testsupport::ExpectFailedSavesKeepTheOldFile(c.name, [&](const fs::path& target) {
            if (c.needsODF) LoadCopper(*w_);
            Said();
            ui_.QueueFile({false, {target.string()}, 1});
            ((*w_).*(c.button)).UserClick();
            const std::string said = Said();
            EXPECT_NE(said.find("An earlier file of that name keeps its contents"),
                      std::string::npos)
                << said;
            return said;
        });
    }
}

} // namespace
