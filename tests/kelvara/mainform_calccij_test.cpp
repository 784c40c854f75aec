// "Calc Cij (ODF)": the aggregate stiffness of the window against closed forms and the
// untextured constants of "Calculate Macro - Constants", its self-consistent passes
// with their question, and what bad input leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/singular_stiffness.hpp"
#include "kelvara/window_fixture.hpp"
#include "support/kroener_cubic.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/random_orientation_set.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

constexpr int AggregateRow = 8;
constexpr int Iron = 0, Titanium = 6; // items of the shipped material list
constexpr int TriclinicItem = 4;      // sample symmetry list

Extended MaxDifference(const Tensor4& a, const Tensor4& b) {
    Extended d = 0;
    for (std::size_t i = 0; i < a.v.size(); ++i)
        d = std::max(d, std::fabs(a.v[i] - b.v[i]));
    return d;
}

// A program folder with the shipped database and the smallest random orientation set;
// the window on the "DEC/Stress/Strain" tab.
class CalcCij : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(KELVARA_RANDOM_SETS) / "random228.wts", dir_ / "random228.wts");
        w_ = std::make_unique<TMainForm>(ui_, dir_, std::vector<std::string>{});
        w_->PageControl1.UserSelect(1);
    }

    // The untextured aggregate of "Calculate Macro - Constants" with the selected model.
    Tensor4 MacroConstants() {
        w_->CalcMaConstButton.UserClick();
        return w_->ORTN->L;
    }
    // "Calc Cij (ODF)" with the given number of integration intervals.
    Tensor4 CalcCijODF(const std::string& intervals = "10") {
        w_->IntegIntervals.SetText(intervals);
        w_->CalcMaConstBtn.UserClick();
        return w_->ORTN->L;
    }
    std::vector<std::string> AggregateCells() const {
        std::vector<std::string> cells;
        for (int r = AggregateRow; r < AggregateRow + 6; ++r)
            for (int c = 1; c <= 6; ++c)
                cells.push_back(w_->RotationGrid.Cells(c, r));
        return cells;
    }
    // The aggregate block of the grid as the click reads it: the tensor of its texts,
    // symmetrised in the sample class.
    Tensor4 GridAggregate() {
        FloatVec a;
        w_->ReadRotationGrid(a, AggregateRow);
        Tensor4 t = core::ExpandCijkl(a);
        elasticity::SymmetrizeTensor(t, w_->SetSSFromList());
        return t;
    }
    int Questions() const {
        const std::string text = out_.str();
        int n = 0;
        for (std::size_t p = text.find("question: Chisq="); p != std::string::npos;
             p = text.find("question: Chisq=", p + 1))
            ++n;
        return n;
    }

    kelvara::testing::ProgramFolder folder_;
    const fs::path dir_ = folder_.Path();
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<TMainForm> w_; // destroyed before the folder
};

// Without an ODF and with the isotropic sample class, Voigt and Reuss over orientation
// space are the untextured averages (closed forms of "Calculate Macro - Constants"), to
// the error of the Simpson rule: it falls as h^4, so the result with 20 intervals lies
// within |r(10) - r(20)| / 15 of the limit (Richardson), taken twice, plus rounding.
struct UntexturedCase {
    int material;
    const char* model;
};
class CalcCijUntextured : public CalcCij, public ::testing::WithParamInterface<UntexturedCase> {};

TEST_P(CalcCijUntextured, VoigtAndReussAreTheMacroConstants) {
    w_->CompoundNameBox.UserSelect(GetParam().material);
    forms::RadioButton& button =
        std::string(GetParam().model) == "Voigt" ? w_->VoigtBttn : w_->ReussBtn;
    button.UserClick();
    const Tensor4 closed = MacroConstants();
    const Tensor4 coarse = CalcCijODF("10"), fine = CalcCijODF("20");
    const Extended bound = 2 * MaxDifference(coarse, fine) / 15 + 1e-12L * closed(1, 1, 1, 1);
    EXPECT_LT(MaxDifference(fine, closed), bound);
    EXPECT_GT(fine(1, 1, 1, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(CubicAndHexagonal, CalcCijUntextured,
                         ::testing::Values(UntexturedCase{Iron, "Voigt"},
                                           UntexturedCase{Iron, "Reuss"},
                                           UntexturedCase{Titanium, "Voigt"},
                                           UntexturedCase{Titanium, "Reuss"}));

// Single-crystal constants without an inverse (a cubic crystal with C12 = C11, whose
// stiffness has the factor C11 - C12 in its determinant) describe no solid: the Reuss
// constants and the Isotropic tab's DECs go on with the pseudo-inverse and say so;
// regular constants give no such message.
TEST_F(CalcCij, SingularSingleCrystalConstantsAreReported) {
    const std::string message = mainform::SingularStiffnessMessage("single-crystal constants");
    w_->CompoundNameBox.UserSelect(Iron);
    w_->ReussBtn.UserClick();
    for (const char* c12 : {"141", "237"}) {
        SCOPED_TRACE(c12);
        const bool singular = std::string(c12) == "237";
        // Leaving a field derives the constants that follow from it.
        w_->C11Edit.SetText("237");
        w_->C11EditExit();
        w_->C12Edit.SetText(c12);
        w_->C12EditExit();
        w_->C44Edit.SetText("116");
        w_->C44EditExit();
        out_.str("");
        w_->CalcMaConstButton.UserClick();
        EXPECT_EQ(out_.str().find(message) != std::string::npos, singular) << out_.str();
        out_.str("");
        w_->CalcKELVARABtn.UserClick();
        EXPECT_EQ(out_.str().find(message) != std::string::npos, singular) << out_.str();
    }
}

// Hill is the element-wise mean of the Voigt and Reuss stiffnesses, with a texture too.
TEST_F(CalcCij, HillIsTheMeanOfVoigtAndReuss) {
    texture::testing::FillBox(*w_->ORTN, texture::testing::CubicOrthoODF);
    w_->UseODFBtn.UserClick();
    w_->SampleSymmetry.UserSelect(2); // orthorhombic
    w_->VoigtBttn.UserClick();
    const Tensor4 voigt = CalcCijODF();
    w_->ReussBtn.UserClick();
    const Tensor4 reuss = CalcCijODF();
    w_->HillBtn.UserClick();
    const Tensor4 hill = CalcCijODF();
    EXPECT_GT(MaxDifference(voigt, reuss), 1); // the texture's bounds lie apart
    Tensor4 mean;
    for (std::size_t i = 0; i < mean.v.size(); ++i)
        mean.v[i] = (voigt.v[i] + reuss.v[i]) / 2;
    EXPECT_LT(MaxDifference(hill, mean), 1e-13L * voigt(1, 1, 1, 1));
}

// Answered Yes, the passes approach the self-consistent aggregate; without an ODF that
// is Kroener's isotropic solution (his cubic equation). The question defaults to No, so
// once the queued answers are used up the passes end. Error bound as above.
TEST_F(CalcCij, KroenerPassesReachKroenersShearModulus) {
    w_->CompoundNameBox.UserSelect(Iron);
    w_->KroenerBtn.UserClick();
    w_->IterNumEdit.SetText("3");
    Tensor4 result[2];
    for (const int k : {0, 1}) {
        for (int i = 0; i < 5; ++i)
            ui_.QueueAnswer(forms::Answer::Yes);
        result[k] = CalcCijODF(k == 0 ? "10" : "20");
        EXPECT_EQ(ui_.PendingAnswers(), 0u);
        EXPECT_EQ(Questions(), 6 * (k + 1));
    }
    EXPECT_NE(out_.str().find("-> no"), std::string::npos);
    // Iron of the list: C11 = 231.4, C12 = 134.7, C44 = 116.4 GPa.
    const Extended G = testsupport::KroenerShearModulus(231.4L, 134.7L, 116.4L);
    EXPECT_NEAR(result[1](1, 2, 1, 2), G,
                2 * std::fabs(result[0](1, 2, 1, 2) - result[1](1, 2, 1, 2)) / 15);
    EXPECT_EQ(w_->StatusBar1.PanelText(1), " ");
}

// One grain read from a WTS file: Voigt and Reuss both give its rotated stiffness.
TEST_F(CalcCij, OneGrainGivesItsRotatedStiffness) {
    w_->CompoundNameBox.UserSelect(Iron);
    w_->SampleSymmetry.UserSelect(TriclinicItem);
    w_->MaConstUseGrains.SetChecked(true);
    w_->ReadWtsBox.SetChecked(true);
    const fs::path file = dir_ / "one.wts";
    std::ofstream(file) << "one grain\n\n\nB 1\n30 40 50 1\n";
    const Tensor4 grain = core::RotateTensor4(
        w_->ORTN->Lr,
        crystallography::InverseEulerMatrix(texture::testing::Rad(30), texture::testing::Rad(40),
                                            texture::testing::Rad(50)));
    for (forms::RadioButton* button : {&w_->VoigtBttn, &w_->ReussBtn}) {
        button->UserClick();
        ui_.QueueFile({false, {file.string()}, 0});
        const Tensor4 L = CalcCijODF();
        EXPECT_LT(MaxDifference(L, grain), 1e-12L * grain(1, 1, 1, 1));
    }
}

// A stop during the first pass keeps the aggregate of the grid (symmetrised in the
// class) and asks nothing.
TEST_F(CalcCij, StoppedPassKeepsTheGrid) {
    w_->CompoundNameBox.UserSelect(Iron);
    w_->VoigtBttn.UserClick();
    CalcCijODF();
    const Tensor4 before = GridAggregate();
    w_->InvKroener.UserClick();
    ui_.QueueStop();
    CalcCijODF();
    EXPECT_NE(out_.str().find("stopped"), std::string::npos);
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(w_->ORTN->L, before);
    EXPECT_EQ(w_->StatusBar1.PanelText(1), "Pass 1 stopped; the passes before it are kept.");
}

// Bad input: a message that names what is wrong, and the aggregate block of the grid
// and the ODF store as they were.
struct BadInputCase {
    const char* name;
    std::function<void(TMainForm&, const fs::path& dir, forms::BatchUiServices& ui)> damage;
    const char* message; // part of the message
};
class CalcCijBadInput : public CalcCij, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(CalcCijBadInput, SaysWhyAndKeepsGridAndStore) {
    texture::testing::FillBox(*w_->ORTN, [](Extended, Extended, Extended) { return 1.25L; });
    w_->UseODFBtn.UserClick();
    w_->VoigtBttn.UserClick();
    CalcCijODF();
    const std::vector<std::string> before = AggregateCells();
    const std::vector<Extended> odf(w_->ORTN->ODF.begin(), w_->ORTN->ODF.end());
    w_->MaConstUseGrains.SetChecked(true);
    GetParam().damage(*w_, dir_, ui_);
    out_.str("");
    CalcCijODF();
    EXPECT_NE(out_.str().find(std::string("message: ")), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find(GetParam().message), std::string::npos) << out_.str();
    EXPECT_EQ(AggregateCells(), before);
    EXPECT_EQ(std::vector<Extended>(w_->ORTN->ODF.begin(), w_->ORTN->ODF.end()), odf);
    EXPECT_TRUE(w_->ORTN->UseODF);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcCijBadInput,
    ::testing::Values(
        BadInputCase{"RandomSetMissing",
                     [](TMainForm&, const fs::path& dir, forms::BatchUiServices&) {
                         fs::remove(dir / "random228.wts");
                     },
                     "random228.wts"},
        BadInputCase{"RandomSetShort",
                     [](TMainForm&, const fs::path& dir, forms::BatchUiServices&) {
                         std::ofstream f(dir / "random228.wts");
                         f << "short\n\n\nB 2\n1 2 3 1\n4 5 6 1\n";
                     },
                     "random228.wts not read: it holds 2 orientations, 228 are needed"},
        BadInputCase{"CountNotANumber",
                     [](TMainForm& w, const fs::path&, forms::BatchUiServices&) {
                         w.OrtDistBox.SetItems({"many"});
                         w.OrtDistBox.SetItemIndex(0);
                     },
                     "\"many\" is not a whole number"},
        BadInputCase{"WtsFileNotAGrainList",
                     [](TMainForm& w, const fs::path& dir, forms::BatchUiServices& ui) {
                         const fs::path file = dir / "odd.wts";
                         std::ofstream(file) << "a\nb\nc\nd\nnot a grain\n";
                         w.ReadWtsBox.SetChecked(true);
                         ui.QueueFile({false, {file.string()}, 0});
                     },
                     "odd.wts was not read"}),
    [](const ::testing::TestParamInfo<BadInputCase>& input) { return input.param.name; });

// Vook-Witt computes nothing: the aggregate is the grid's, symmetrised in the class.
TEST_F(CalcCij, VookWittLeavesTheAggregate) {
    w_->CompoundNameBox.UserSelect(Iron);
    w_->VoigtBttn.UserClick();
    CalcCijODF();
    const Tensor4 before = GridAggregate();
    w_->VookWittBtn.UserClick();
    CalcCijODF();
    EXPECT_EQ(w_->ORTN->L, before);
    EXPECT_EQ(Questions(), 0);
}

} // namespace
