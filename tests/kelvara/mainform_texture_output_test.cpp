// The texture output buttons as a user meets them: no ODF, a material change, a text
// that is no number, a target that cannot be written, and progress in the status bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "support/temp_folder.hpp"
#include "support/write_faults.hpp"
#include "texture/odf_store.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/random_orientation_set.hpp"
#include "texture/wts_reader.hpp"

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

TEST_F(TextureOutput, GrainListLoadsAsTheRandomSetWeightedByTheODF) {
    // The list we wrote, read back by the grain list reader: the random set's angles
    // (to the 2 decimals written) with the ODF at each grain as its weight (to 4); the
    // grain list the user had loaded stays in the working record, and the chooser
    // gets back its usual kinds of file.
    const std::string set = texture::RandomOrientationFileName(228);
    fs::copy_file(fs::path(KELVARA_RANDOM_SETS) / set, dir_ / set);
    LoadCopper(*w_);
    OrientationsRec random;
    ASSERT_TRUE(texture::ReadWTSFile((dir_ / set).string(), random).Succeeded());
    const std::size_t before = w_->ORTN->GOrient.phi1.size();
    w_->OrtDistBox.SetItemIndex(0);
    ASSERT_EQ(w_->OrtDistBox.Text(), "228");
    const std::string target = (dir_ / "grains.wts").string();
    ui_.QueueFile({false, {target}, 0});
    w_->WtsFileBtn.UserClick();
    EXPECT_NE(Said().find("Write a grains file with 228 orientations for VPSC or similar"),
              std::string::npos);
    OrientationsRec back;
    ASSERT_TRUE(texture::ReadWTSFile(target, back).Succeeded());
    ASSERT_EQ(back.GOrient.phi1.size(), 228u);
    for (std::size_t i = 0; i < 228; ++i) {
        const GrainOrientations &a = random.GOrient, &b = back.GOrient;
        EXPECT_NEAR(b.phi1[i], a.phi1[i], core::DegToRad(0.005L));
        EXPECT_NEAR(b.phi[i], a.phi[i], core::DegToRad(0.005L));
        EXPECT_NEAR(b.phi2[i], a.phi2[i], core::DegToRad(0.005L));
        EXPECT_NEAR(b.weight[i], texture::ODFValue(*w_->ORTN, a.phi1[i], a.phi[i], a.phi2[i]),
                    5.000001e-5L);
    }
    EXPECT_EQ(w_->ORTN->GOrient.phi1.size(), before);
    EXPECT_EQ(w_->SaveDialog1.Filters.size(), 7u);
    EXPECT_EQ(w_->SaveDialog1.Title, "");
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

std::vector<std::string> FileLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(TextureOutput, FibreFilesTakeTheirFieldsAndTheWorksheetRows) {
    // lamda-ODF: direction and reflection from "phi,psi, hkl"; 145 turns (HKLODFNUMP
    // 144, both ends) between the header of the 24 variants and the line of sums.
    w_->DirConstHKLEdit.UserType("30 40 1 1 0");
    ui_.QueueFile({false, {(dir_ / "lamda.dat").string()}, 1});
    w_->lamdaODFBtn.UserClick();
    auto lines = FileLines(dir_ / "lamda.dat");
    ASSERT_EQ(lines.size(), 1u + 145u + 1u);
    EXPECT_EQ(lines[0].substr(0, 12), "lamda\t 1 1 0");
    EXPECT_EQ(w_->ORTN->hkl(1), 1);
    // lamda-ODF-Fij: the rows up to the first whose phi is not a number, one column
    // group each, named by the row's phi and psi as typed.
    const char* rows[][3] = {{"2 1 1", "0", "45"},
                             {"2 1 1", "90", "30"},
                             {"3 1 0 2", "45", "60"},
                             {"2 1 1", "", "20"},
                             {"2 1 1", "10", "20"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            w_->StrainGrid.SetCells(2 + c, r + 1, rows[r][c]);
    ui_.QueueFile({false, {(dir_ / "fij.dat").string()}, 1});
    w_->FijODFBtn.UserClick();
    lines = FileLines(dir_ / "fij.dat");
    ASSERT_EQ(lines.size(), 1u + 145u) << Said();
    EXPECT_EQ(lines[0], "lamda\tphi1\tphi\tphi2\tODF\t(0,45)\tphi1\tphi\tphi2\tODF\t(90,30)"
                        "\tphi1\tphi\tphi2\tODF\t(45,60)");
    for (std::size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 1 + 3 * 5) << lines[i];
    // Without any measurement nothing is written and the user is told why.
    w_->StrainGrid.SetCells(3, 1, "");
    fs::remove(dir_ / "fij.dat");
    ui_.QueueFile({false, {(dir_ / "fij.dat").string()}, 1});
    w_->FijODFBtn.UserClick();
    EXPECT_NE(Said().find("holds no measurement"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "fij.dat"));
}

TEST_F(TextureOutput, SharpFiguresAreScaledToTheirFieldsAndSaySo) {
    // A cube texture of 5 degrees spread, f = exp(-(w / 5 deg)^2) with w the angle of
    // the turn from the cube orientation (cos w = (trace g - 1) / 2): its (001) pole
    // figure peaks at some hundred m.r.d., beyond the 99.99 that 100 per m.r.d. fits
    // into 4 characters. Both files keep every value within 9999; the popLA title and
    // the status bar (the Helming file has no title) state the scale.
    OrientationsRec& o = *w_->ORTN;
    kelvara::texture::testing::FillBox(o, [](Extended phi1, Extended PHI, Extended phi2) {
        const auto g = kelvara::texture::testing::BungeMatrix(phi1, PHI, phi2);
        const Extended c = std::clamp<Extended>((g.m[0][0] + g.m[1][1] + g.m[2][2] - 1) / 2, -1, 1);
        const Extended w = std::acos(c) / core::DegToRad(5);
        return std::exp(-w * w);
    });
    w_->czhkl.UserType("0 0 1");
    ui_.QueueFile({false, {(dir_ / "cube.cpf").string()}, 1});
    w_->CalcPFBtn.UserClick();
    ui_.QueueFile({false, {(dir_ / "cube.hlm").string()}, 1});
    w_->Button1.UserClick();
    const auto cpf = FileLines(dir_ / "cube.cpf");
    ASSERT_EQ(cpf.size(), 2u + 76u + 1u);
    const std::size_t at = cpf[0].find(", 1 m.r.d. = ");
    ASSERT_NE(at, std::string::npos) << cpf[0];
    const std::string perMRD = cpf[0].substr(at + 13, cpf[0].find(' ', at + 13) - at - 13);
    EXPECT_LT(std::stol(perMRD), 100);
    EXPECT_EQ(w_->StatusBar1.PanelText(1), "1 m.r.d. = " + perMRD);
    long largest = 0;
    const std::vector<std::string> values[] = {std::vector<std::string>(cpf.begin() + 2, cpf.end()),
                                               FileLines(dir_ / "cube.hlm")};
    for (const auto& lines : values)
        for (const std::string& line : lines)
            for (std::size_t k = 1; k + 4 <= line.size(); k += 4)
                largest = std::max(largest, std::stol(line.substr(k, 4)));
    EXPECT_LE(largest, 9999);
    EXPECT_GT(largest, 9000); // the peak uses the field
}

TEST_F(TextureOutput, UnwritableTargetsKeepTheOldFileAndNameIt) {
    // Every writer, on a read-only folder and on a full disk, each given what it needs
    // to get as far as writing: an ODF, the random set beside the program, worksheet rows.
    const std::string set = texture::RandomOrientationFileName(228);
    fs::copy_file(fs::path(KELVARA_RANDOM_SETS) / set, dir_ / set);
    const auto copper = [&] { LoadCopper(*w_); };
    const auto grains = [&] {
        LoadCopper(*w_);
        w_->OrtDistBox.SetItemIndex(0);
    };
    const auto rows = [&] {
        const char* row[][3] = {{"2 1 1", "0", "45"}, {"2 1 1", "90", "30"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                w_->StrainGrid.SetCells(2 + c, r + 1, row[r][c]);
    };
    const auto nothing = [] {};
    struct Case {
        const char* name;
        forms::Button TMainForm::*button;
        std::function<void()> prepare;
        int filter = 1; // the chooser's file type
    } cases[] = {
        {"odf.dat", &TMainForm::WriteODFBtn, copper},
        {"grains.wts", &TMainForm::WtsFileBtn, grains, 0},
        {"pf.cpf", &TMainForm::CalcPFBtn, nothing},
        {"pf.hlm", &TMainForm::Button1, nothing},
        {"lamda.dat", &TMainForm::lamdaODFBtn, nothing},
        {"fij.dat", &TMainForm::FijODFBtn, rows},
        {"eq.dat", &TMainForm::WriteSymEquiPosBtn, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelvara::testsupport::ExpectFailedSavesKeepTheOldFile(c.name, [&](const fs::path& target) {
            c.prepare();
            Said();
            ui_.QueueFile({false, {target.string()}, c.filter});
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
