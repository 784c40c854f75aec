#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_parse.hpp"
#include "files/replace_file.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/window_fixture.hpp"
#include "stress/mrq_fit.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

// Reuss stress factors of iron, C11 = 231.4, C12 = 134.7, C44 = 116.4 GPa (closed form
// of Reuss 1929), 12 measurements; C1111, C1122, C1212 fitted from 15 % off.
const fs::path Fixture =
    fs::path(KELVARA_DATA) / ".." / "tests" / "scenarios" / "scfit_iron_reuss.dec";

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// The expert window (fit buttons shown) on the "DEC/Stress/Strain" tab, Reuss selected,
// with the fit input copied into a folder of its own.
class SCFit : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(Fixture, dec_);
        w_ = std::make_unique<TMainForm>(ui_, folder_.Path(), std::vector<std::string>{"Nelo"});
        w_->PageControl1.UserSelect(1);
        w_->ReussBtn.UserClick();
    }
    void Load(const fs::path& file) {
        ui_.QueueFile({false, {file.string()}, 0});
        w_->Button2Click();
    }
    // One fit; the answers to the "Continue?" boxes queued first.
    void Fit(std::initializer_list<forms::Answer> answers) {
        for (forms::Answer a : answers)
            ui_.QueueAnswer(a);
        w_->FitSCConstantsBtnClick();
        EXPECT_EQ(ui_.PendingAnswers(), 0u);
    }
    Extended Cell(int col, int row) const {
        Extended v = 0;
        EXPECT_TRUE(core::TryParseNumber(w_->RotationGrid.Cells(col, row), v))
            << w_->RotationGrid.Cells(col, row);
        return v;
    }
    std::string Results() const {
        std::string contents, reason;
        files::ReadWholeFile(dec_.string() + ".res", contents, reason);
        return contents;
    }

    kelvara::testing::ProgramFolder folder_;
    fs::path dec_ = folder_ / "iron.dec";
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<TMainForm> w_;
};

} // namespace

// Loading fills the constants grid and the worksheet (measured F11 and its uncertainty
// in MPa^-1 10^-6) and enables the fit; the fit, answered "Yes" once and then "No",
// brings back the constants to the 0.1 GPa the grid shows and appends one block to the
// .res file; a second fit appends a second block.
TEST_F(SCFit, LoadFitAndAppendResults) {
    EXPECT_FALSE(w_->FitSCConstantsBtn.Enabled());
    Load(dec_);
    EXPECT_TRUE(w_->FitSCConstantsBtn.Enabled());
    EXPECT_EQ(w_->RotationGrid.Cells(1, 1), " 266.1");
    EXPECT_EQ(w_->RotationGrid.Cells(1, 8), " 275.2");
    EXPECT_EQ(w_->StrainGrid.Cells(2, 4), "2 0 0");
    EXPECT_EQ(w_->StrainGrid.Cells(4, 2), "45.0");
    EXPECT_EQ(w_->StrainGrid.Cells(9, 1), "-1.2701");
    EXPECT_EQ(w_->StrainGrid.Cells(10, 1), "0.0200");

    Fit({forms::Answer::Yes, forms::Answer::No});
    EXPECT_NEAR(Cell(1, 1), 231.4L, 0.05L);
    EXPECT_NEAR(Cell(2, 1), 134.7L, 0.05L);
    EXPECT_NEAR(Cell(6, 6), 116.4L, 0.05L);
    EXPECT_NEAR(Cell(2, 2), 231.4L, 0.05L); // C22 follows C11
    EXPECT_EQ(w_->RotationGrid.Cells(1, 7), "Iter:");
    EXPECT_EQ(w_->RotationGrid.Cells(2, 7), "6");
    EXPECT_EQ(w_->StatusBar1.PanelText(2), "Iteration 6 of 6");
    EXPECT_EQ(w_->StrainGrid.Cells(11, 6), "5.713"); // calculated (2 0 0) at psi 65
    std::string results = Results();
    EXPECT_EQ(Count(results, "Correlation-Matrix:"), 1u);
    EXPECT_EQ(Count(results, "Reduced Chisq : 0.00"), 1u) << results;
    EXPECT_NE(results.find("231.4\t"), std::string::npos);

    // Unanswered, "Continue?" takes its default button No and the fit ends.
    Fit({});
    EXPECT_NE(out_.str().find("question: Continue? -> no"), std::string::npos);
    EXPECT_EQ(Count(Results(), "Correlation-Matrix:"), 2u);
}

// C1111 and C2222 both fitted in a cubic crystal: the data cannot tell them apart
// (each carries the other), the covariance cannot be computed and the status bar says
// so; the constants stay finite and the result lists no uncertainty for them.
TEST_F(SCFit, ParametersTheDataCannotTellApartAreReported) {
    std::ifstream in(dec_);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string list = "1 0 0 2 0 0 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    text.replace(text.find(list), list.size(), "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0");
    const std::string twins = folder_.Write("twins.dec", text);
    Load(twins);
    Fit({forms::Answer::No});
    EXPECT_EQ(w_->StatusBar1.PanelText(2), stress::SingularFitMessage);
    EXPECT_TRUE(std::isfinite(Cell(1, 1)));
    EXPECT_EQ(Cell(1, 1), Cell(2, 2));
    std::string contents, reason;
    ASSERT_TRUE(files::ReadWholeFile(twins + ".res", contents, reason)) << reason;
    EXPECT_EQ(Count(contents, "    n/a"), 2u);
}

// A fit input that cannot be read leaves the loaded one, the grids and the fit as they
// were, after a message naming the file and the line.
TEST_F(SCFit, DamagedInputKeepsTheLoadedFit) {
    Load(dec_);
    std::ifstream in(dec_);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string damaged =
        folder_.Write("damaged.dec", text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    w_->RotationGrid.SetCells(1, 1, "250.0");
    Load(damaged);
    EXPECT_NE(out_.str().find(damaged + ", line 26: the file ends before measurement 12"),
              std::string::npos)
        << out_.str();
    EXPECT_EQ(w_->RotationGrid.Cells(1, 1), "250.0");
    EXPECT_EQ(w_->StrainGrid.Cells(9, 12), "4.9161");
    Fit({forms::Answer::No});
    EXPECT_TRUE(fs::exists(dec_.string() + ".res"));
    EXPECT_FALSE(fs::exists(damaged + ".res"));
}

// No steps per pass (MAXITER 0 in the grid): refused with a message, nothing fitted,
// no result written.
TEST_F(SCFit, NoStepsPerPassIsRefused) {
    Load(dec_);
    w_->RotationGrid.SetCells(2, 7, "0");
    w_->FitSCConstantsBtnClick();
    EXPECT_NE(out_.str().find("must be at least 1"), std::string::npos) << out_.str();
    EXPECT_EQ(w_->RotationGrid.Cells(1, 1), " 266.1");
    EXPECT_FALSE(fs::exists(dec_.string() + ".res"));
}

// Three measurements, three fitted constants, the true constants as start: the first
// pass keeps the constants, the result shows three uncertainties and " 0.0   " for the
// other 18 crystal constants, and a reduced chi-square of 0 (n = mfit).
TEST_F(SCFit, ExactStartWithAsManyMeasurementsAsConstants) {
    std::ifstream in(dec_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    lines[2] = "Cijkl:        231.4 0.0 0.0 134.7 0.0 134.7 116.4 0.0 0.0 0.0 0.0";
    lines[3] = "116.4 0.0 0.0 0.0 231.4 0.0 134.7 116.4 0.0 231.4";
    lines[10] = "measurements: 3";
    // (1 1 0) at psi 0 and 65 and (2 0 0) at psi 0: three independent combinations.
    const std::vector<std::string> rows = {lines[14], lines[16], lines[17]};
    lines.resize(14);
    lines.insert(lines.end(), rows.begin(), rows.end());
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    const std::string three = folder_.Write("three.dec", text);
    Load(three);
    Fit({forms::Answer::No});
    EXPECT_EQ(w_->RotationGrid.Cells(1, 1), " 231.4");
    EXPECT_EQ(w_->RotationGrid.Cells(2, 1), " 134.7");
    EXPECT_EQ(w_->RotationGrid.Cells(4, 4), " 116.4");
    EXPECT_LT(Cell(4, 7), 0.01L); // chi-square
    std::string contents, reason;
    ASSERT_TRUE(files::ReadWholeFile(three + ".res", contents, reason)) << reason;
    const std::string crystalSigmas =
        contents.substr(contents.find('\n', contents.find("\n231.4") + 1) + 1);
    EXPECT_EQ(Count(crystalSigmas.substr(0, crystalSigmas.find('\n')), " 0.0   "), 18u);
    EXPECT_NE(contents.find("Reduced Chisq : 0\n"), std::string::npos);
}
