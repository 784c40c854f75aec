#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/eshelby.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/singular_stiffness.hpp"
#include "kelvara/window_fixture.hpp"
#include "texture/average_grain_compliance.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

// Columns of the Fij layout.
constexpr int HklCol = 2, PhiCol = 3, PsiCol = 4, F11Col = 9, F22Col = 10, F33Col = 11,
              IntensityCol = 16;

struct Row {
    const char* hkl;
    const char* phi;
    const char* psi;
};

// A program folder of its own with the shipped database; the window on the
// "DEC/Stress/Strain" tab with the Reuss button selected.
class CalcDec : public kelvara::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        w_->PageControl1.UserSelect(1);
        w_->ReussBtn.UserClick();
    }

    void FillRows(const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            w_->StrainGrid.SetCells(1, r, "1");
            w_->StrainGrid.SetCells(HklCol, r, rows[i].hkl);
            w_->StrainGrid.SetCells(PhiCol, r, rows[i].phi);
            w_->StrainGrid.SetCells(PsiCol, r, rows[i].psi);
        }
    }
    // A texture on the 5-degree grid in ORTN, then "Use ODF for calculations" ticked.
    void UseTexture() {
        texture::testing::FillBox(*w_->ORTN, texture::testing::CubicOrthoODF);
        w_->UseODFBtn.UserClick();
    }
    Extended Number(int col, int row) const {
        Extended v = 0;
        EXPECT_TRUE(core::TryParseNumber(w_->StrainGrid.Cells(col, row), v))
            << "cell " << col << "," << row << " holds \"" << w_->StrainGrid.Cells(col, row)
            << "\"";
        return v;
    }

    // Iron, C11 = 237, C12 = 141, C44 = 116 GPa, into the block of RotationGrid that
    // starts at `row` (1: single crystal, 8: aggregate).
    void TypeIron(int row) {
        const struct {
            int col, row;
            const char* text;
        } cells[] = {{1, 0, "237"}, {2, 0, "141"}, {3, 0, "141"}, {2, 1, "237"}, {3, 1, "141"},
                     {3, 2, "237"}, {4, 3, "116"}, {5, 4, "116"}, {6, 5, "116"}};
        for (const auto& c : cells)
            w_->RotationGrid.SetCells(c.col, row + c.row, c.text);
    }
};

const std::vector<Row> SampleRows = {
    {"2 1 1", "0", "0"},          {"2 1 1", "0", "45"},    {"3 1 0 6", "90", "60"},
    {"2 0 0 3", "30", "20"},      {"1 1 0 1", "45", "70"}, {"2 1 1 12", "10", "10"},
    {"2 1 1 3 1 1 2", "0", "30"},
};

TEST_F(CalcDec, SaveThenLoadReproducesEveryCellOfATexturedWorksheet) {
    FillRows(SampleRows);
    UseTexture();
    EXPECT_TRUE(w_->UseFij.Checked());
    EXPECT_FALSE(w_->UseFij.Enabled());
    w_->FijBtn.UserClick();
    EXPECT_NE(Number(F11Col, 7), 0);
    EXPECT_EQ(w_->StrainGrid.Cells(F11Col, 6), "n/a");

    const forms::TextGrid& g = w_->StrainGrid;
    std::vector<std::string> before;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            before.push_back(g.Cells(c, r).empty() ? " " : g.Cells(c, r));
    const std::string file = (dir_ / "calcdec.tsd").string();
    ui_.QueueFile({false, {file}, 0});
    w_->SaveGridDataBtn.UserClick();
    // Spoil the window: other titles, every constant cleared, a cell overwritten.
    w_->UseFij.SetChecked(false);
    w_->StrainGrid.SetCells(HklCol, 3, "x");
    ui_.QueueFile({false, {file}, 0});
    w_->LoadGridDataBtn.UserClick();

    ASSERT_EQ(g.ColCount() * g.RowCount(), static_cast<int>(before.size()));
    std::size_t k = 0;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c, ++k)
            ASSERT_EQ(g.Cells(c, r), before[k]) << "cell " << c << "," << r;
    EXPECT_TRUE(w_->UseFij.Checked());
}

TEST_F(CalcDec, TexturedRowsKeepTheBulkCompressibilityOfIron) {
    // Cubic grains strain by p/(3K) under a hydrostatic stress whatever their
    // orientation; with the self-consistent aggregate ("Make Cij isotropic" with the
    // Kroener button) every spherical-grain model keeps it: 1000 (F11 + F22 + F33) =
    // 1000/(3K), K = (237 + 2 x 141)/3 GPa, to the 6 decimals of the cells.
    FillRows({{"2 1 1", "0", "0"},
              {"2 1 1 3", "20", "45"},
              {"3 2 1 0", "90", "60"},
              {"1 1 0 6", "200", "80"},
              {"3 1 0 4", "300", "35"}});
    TypeIron(1);
    w_->KroenerBtn.UserClick();
    w_->IsoTensor.UserClick();
    w_->ReussBtn.UserClick();
    UseTexture();
    w_->FijBtn.UserClick();
    for (int r = 1; r <= 5; ++r)
        EXPECT_NEAR(Number(F11Col, r) + Number(F22Col, r) + Number(F33Col, r), 1000 / 519.0L,
                    1.5e-6L)
            << "row " << r;
    // The fibre mean of an ODF between 1.2 and 1.6 in m.r.d.: between 1.2 / 1.6 and
    // 1.6 / 1.2 of the ODF's own mean (two decimals shown).
    for (int r = 1; r <= 5; ++r) {
        EXPECT_GT(Number(IntensityCol, r), 1.2 / 1.6 - 0.005) << r;
        EXPECT_LT(Number(IntensityCol, r), 1.6 / 1.2 + 0.005) << r;
    }
}

TEST_F(CalcDec, TexturedKroenerRowOfElongatedGrainsWritesTheStrainCoefficients) {
    // Kroener (code 3) with grains elongated along c and a texture: the weighted mean B
    // lacks the major symmetry, so the columns must come from the strain along n,
    // sum_ijkl n_i n_j B_ijkl sigma_kl, with the whole coefficient of each shear
    // stress. Summed here over all 81 terms for a few stress states and compared with
    // the six cells (MPa^-1*10^-6 = 1000 x GPa^-1, rounded to 6 decimals).
    FillRows({{"2 1 1 3 1 1 2", "30", "50"}});
    UseTexture();
    w_->FijBtn.UserClick();
    // The click's set-up with the row's grain shape and its Eshelby tensors.
    OrientationsRec o = *w_->ORTN;
    o.AxisLength = {1, 1, 2};
    elasticity::SetEshelbyTensors(o, elasticity::EshelbyFor(o.L, o.SYMMETRY, o.AxisLength));
    const Extended psi = core::DegToRad(50), phi = core::DegToRad(30);
    Tensor4 B;
    ASSERT_TRUE(texture::InitElastConst(o, B, 3,
                                        {.phi = core::Radians(phi), .psi = core::Radians(psi)},
                                        o.IIntervls, true)
                    .ok());
    const Extended n[3] = {std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi),
                           std::cos(psi)};
    constexpr int Pair[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    const Extended stresses[][6] = {
        {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}, {1, -2, 3, 0.5, -0.7, 0.9}};
    Extended worstOtherPair = 0;
    for (const auto& sigma : stresses) {
        Tensor2 s;
        for (int k = 0; k < 6; ++k)
            s(Pair[k][0], Pair[k][1]) = s(Pair[k][1], Pair[k][0]) = sigma[k];
        Extended strain = 0, otherPair = 0;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 3; ++k)
                    for (int l = 1; l <= 3; ++l) {
                        strain += n[i - 1] * n[j - 1] * B(i, j, k, l) * s(k, l);
                        otherPair += n[k - 1] * n[l - 1] * B(i, j, k, l) * s(i, j);
                    }
        Extended cells = 0, rounding = 0;
        for (int k = 0; k < 6; ++k) {
            cells += Number(F11Col + k, 1) * sigma[k];
            rounding += 0.5e-6L * std::fabs(sigma[k]);
        }
        EXPECT_NEAR(cells, 1000 * strain, rounding * 1.001L);
        worstOtherPair = std::max(worstOtherPair, std::fabs(1000 * (otherPair - strain)));
    }
    // The mean really lacks the major symmetry: contracting the other pair of B with n
    // would give other cells by far more than their rounding.
    EXPECT_GT(worstOtherPair, 1e-3L);
}

// The rows compute on copies of their own: the record keeps what the click's set-up put
// there (the window's grain shape with its Eshelby tensor, the reflection of czhkl),
// not the direction, reflection and shape of the last row.
TEST_F(CalcDec, RowsLeaveTheSetUpOfTheClickInTheRecord) {
    FillRows({{"2 1 1", "0", "0"}, {"3 1 0 3 1 1 2", "30", "45"}});
    UseTexture();
    w_->czhkl.SetText("1 1 0");
    w_->FijBtn.UserClick();
    const OrientationsRec& o = *w_->ORTN;
    const EllipsoidAxisLength sphere{1, 1, 1};
    EXPECT_EQ(o.AxisLength.a, sphere.a);
    EXPECT_EQ(o.AxisLength.c, sphere.c);
    const OrientationsRec setUp = o;
    w_->CalcInit();
    EXPECT_EQ(o.W, setUp.W);
    EXPECT_EQ(o.S, setUp.S);
    EXPECT_EQ(o.hkl, setUp.hkl);
    EXPECT_EQ(o.hkl(1), 1);
    EXPECT_EQ(o.hkl(3), 0);
    EXPECT_EQ(o.IIntervls, 10);
    EXPECT_EQ(o.SamplePolAngles.phi, setUp.SamplePolAngles.phi);
    EXPECT_EQ(o.SamplePolAngles.psi, setUp.SamplePolAngles.psi);
    // Progress per row, the time at the end, panel 2 emptied.
    EXPECT_TRUE(
        std::regex_match(w_->StatusBar1.PanelText(1), std::regex("computation time: [0-9]+ ms\\.")))
        << w_->StatusBar1.PanelText(1);
    EXPECT_EQ(w_->StatusBar1.PanelText(2), "");
    EXPECT_GE(ui_.RepaintCount(), 2);
}

// The DECs of the "Isotropic" tab never use the texture and must not drop it: the
// worksheet's Calc DEC after them is textured as before (I(ODF) and F11 unchanged),
// as "Use ODF" and the status bar still say.
TEST_F(CalcDec, IsotropicCalcDecLeavesTheTextureInUse) {
    FillRows({{"2 1 1", "0", "45"}, {"3 1 0 3", "30", "60"}});
    UseTexture();
    w_->FijBtn.UserClick();
    const std::string before[2][2] = {
        {w_->StrainGrid.Cells(F11Col, 1), w_->StrainGrid.Cells(IntensityCol, 1)},
        {w_->StrainGrid.Cells(F11Col, 2), w_->StrainGrid.Cells(IntensityCol, 2)}};
    ASSERT_NE(before[0][1], "1.00");
    w_->PageControl1.UserSelect(0);
    out_.str("");
    w_->s1Edit.SetText("");
    w_->CalcKELVARABtn.UserClick();
    ASSERT_NE(w_->s1Edit.Text(), "") << out_.str();
    EXPECT_TRUE(w_->UseODFBtn.Checked());
    w_->PageControl1.UserSelect(1);
    w_->FijBtn.UserClick();
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(w_->StrainGrid.Cells(F11Col, r), before[r - 1][0]) << "row " << r;
        EXPECT_EQ(w_->StrainGrid.Cells(IntensityCol, r), before[r - 1][1]) << "row " << r;
    }
}

// After start-up the aggregate block of the "DEC/Stress/Strain" tab must hold the
// aggregate stiffness, not the single-crystal constants: read back by Calc DEC as the
// matrix, crystal constants would make every self-consistent model equal Reuss.
// Constants whose stiffness has no inverse describe no solid: the set-up of Calc DEC
// goes on with the pseudo-inverse, as every calculation does, but says so for the block
// that is singular. A cubic block with C12 = C11 is singular ((C11 - C12) = 0 in its
// determinant); a block of zeros means "not given" and passes silently.
TEST_F(CalcDec, SingularConstantsAreReportedBySetUp) {
    const std::string crystal = mainform::SingularStiffnessMessage("single-crystal constants");
    const std::string aggregate = mainform::SingularStiffnessMessage("aggregate constants");
    const struct Case {
        const char* name;
        int row;         // block of RotationGrid: 1 single crystal, 8 aggregate
        const char* c11; // written into C11, C22, C33
        const char* c12; // C12, C13, C23
        const char* c44; // C44, C55, C66
        bool crystalMessage, aggregateMessage;
    } cases[] = {
        {"regular crystal", 1, "237", "141", "116", false, false},
        {"singular crystal", 1, "237", "237", "116", true, false},
        {"crystal without shear stiffness", 1, "237", "141", "0", true, false},
        {"singular aggregate", 8, "210", "210", "80", false, true},
        {"aggregate of zeros", 8, "0", "0", "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeIron(1);
        TypeIron(8);
        for (int i = 0; i < 3; ++i) {
            w_->RotationGrid.SetCells(1 + i, c.row + i, c.c11);
            w_->RotationGrid.SetCells(4 + i, c.row + 3 + i, c.c44);
            for (int j = i + 1; j < 3; ++j)
                w_->RotationGrid.SetCells(1 + j, c.row + i, c.c12);
        }
        out_.str("");
        w_->CalcInit();
        EXPECT_EQ(out_.str().find(crystal) != std::string::npos, c.crystalMessage) << out_.str();
        EXPECT_EQ(out_.str().find(aggregate) != std::string::npos, c.aggregateMessage)
            << out_.str();
    }
}

TEST_F(CalcDec, FreshStartShowsTheAggregateSoKroenerDiffersFromReuss) {
    Extended crystalC11 = 0, aggregateC11 = 0;
    ASSERT_TRUE(core::TryParseNumber(w_->RotationGrid.Cells(1, 1), crystalC11));
    ASSERT_TRUE(core::TryParseNumber(w_->RotationGrid.Cells(1, 8), aggregateC11));
    // The grid shows one decimal.
    EXPECT_NEAR(aggregateC11, w_->ORTN->L(1, 1, 1, 1), 0.05L);
    EXPECT_GT(std::fabs(aggregateC11 - crystalC11), 1.0L);

    FillRows({{"2 1 1", "0", "0"}});
    w_->FijBtn.UserClick();
    const Extended reuss = Number(F11Col, 1);
    w_->KroenerBtn.UserClick();
    w_->FijBtn.UserClick();
    const Extended kroener = Number(F11Col, 1);
    // Reuss and Kroener s1 of ferritic iron (211) differ by several per cent; the
    // cells carry 6 decimals.
    EXPECT_GT(std::fabs(kroener - reuss), 0.01L);
}

TEST_F(CalcDec, InvalidRowStopsThereAndSelectsTheCell) {
    struct Case {
        Row bad;
        int col; // the cell that is selected
    };
    const Case cases[] = {
        {{"2 1 1", "east", "30"}, PhiCol},
        {{"2 1 x", "0", "30"}, HklCol},
        {{"0 0 0", "0", "30"}, HklCol},
        {{"2 1 1 3 1 1 -2", "0", "30"}, HklCol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad.hkl + std::string(" ") + c.bad.phi);
        FillRows({{"2 1 1", "0", "0"}, c.bad, {"2 1 1", "0", "60"}});
        w_->StrainGrid.SetCells(F11Col, 1, "old");
        w_->StrainGrid.SetCells(F11Col, 2, "old");
        w_->StrainGrid.SetCells(F11Col, 3, "old");
        w_->StatusBar1.SetPanelText(1, "");
        out_.str("");
        w_->FijBtn.UserClick();
        EXPECT_NE(w_->StrainGrid.Cells(F11Col, 1), "old");
        EXPECT_EQ(w_->StrainGrid.Cells(F11Col, 2), "old");
        EXPECT_EQ(w_->StrainGrid.Cells(F11Col, 3), "old");
        EXPECT_EQ(w_->StrainGrid.Col(), c.col);
        EXPECT_EQ(w_->StrainGrid.Row(), 2);
        EXPECT_NE(out_.str().find("message: "), std::string::npos);
        EXPECT_EQ(w_->StatusBar1.PanelText(1).find("computation time"), std::string::npos);
    }
}

TEST_F(CalcDec, CalcInitTakesTheGridOrFillsIt) {
    OrientationsRec& o = *w_->ORTN;
    // A single-crystal block that holds no number receives Lr; the aggregate block is
    // read as typed.
    FloatVec iron;
    iron[1] = iron[16] = iron[21] = 237;
    iron[4] = iron[6] = iron[18] = 141;
    iron[7] = iron[12] = iron[19] = 116;
    o.Lr = core::ExpandCijkl(iron);
    w_->RotationGrid.SetCells(1, 1, " ");
    w_->RotationGrid.SetCells(1, 8, "300");
    w_->czhkl.SetText("3 1 0");
    w_->InvSymBox.SetChecked(false);
    w_->GrainshapeEdit.SetText("2 2 2");
    w_->CalcInit();
    EXPECT_EQ(w_->RotationGrid.Cells(1, 1), " 237.0");
    EXPECT_EQ(o.L(1, 1, 1, 1), 300);
    EXPECT_EQ(o.InvSym, 11);
    EXPECT_EQ(o.AxisLength.a, 2);
    EXPECT_EQ(o.hkl(1), 3);
    EXPECT_NEAR(o.CrystPolAngles.phi, std::atan2(1.0L, 3.0L), 1e-17L);
    // Mr and M are the inverses of what was read.
    EXPECT_NEAR(o.Mr(3, 3, 3, 3), 378.0L / (96 * 519),
                1e-18L); // (C11 + C12)/((C11 - C12)(C11 + 2 C12))
    // A grain shape that is no ellipsoid: a message, the sphere stands in.
    w_->GrainshapeEdit.SetText("1 0 1");
    out_.str("");
    w_->CalcInit();
    EXPECT_NE(out_.str().find("The grain shape needs three positive ellipsoid axes!"),
              std::string::npos);
    EXPECT_EQ(o.AxisLength.b, 1);
    w_->InvSymBox.SetChecked(true);
    w_->GrainshapeEdit.SetText("1 1 1");
    w_->CalcInit();
    EXPECT_EQ(o.InvSym, 10);
}

} // namespace

// An ODF with gaps refused at the question leaves nothing loaded: "Use ODF" unticked,
// the status bar saying so, and Calc DEC giving the untextured stress factors with
// I(ODF) = 1.00. Taken, the same ODF weights the factors. (The cubic MTEX export, a box
// of 355 x 90 x 85 degrees, read while the crystal class is "isotropic": the box holds
// no equivalent of most other grid points.)
TEST_F(CalcDec, ARefusedODFLeavesUseODFUntickedAndCalcDecUntextured) {
    w_->CrystalSymmetryBox.SetItemIndex(0);
    w_->CrystalSymmetryBoxClick();
    FillRows({{"2 1 1", "0", "45"}, {"3 1 0", "30", "60"}});
    w_->FijBtn.UserClick();
    const Extended untextured[2] = {Number(F11Col, 1), Number(F11Col, 2)};

    const std::string odf = std::string(KELVARA_FIXTURES) + "/external/mtex/odf.mtex";
    ui_.QueueFile({false, {odf}, 2});
    ui_.QueueAnswer(forms::Answer::No);
    w_->LoadBtn.UserClick();
    EXPECT_NE(out_.str().find("The ODF has no value at (phi1, PHI, phi2) = ("), std::string::npos)
        << out_.str();
    EXPECT_FALSE(w_->UseODFBtn.Checked());
    EXPECT_FALSE(w_->ORTN->UseODF);
    EXPECT_EQ(w_->ORTN->ODFNUMP, 0);
    EXPECT_EQ(w_->StatusBar1.PanelText(0), "NO ODF loaded.");
    w_->FijBtn.UserClick();
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(Number(F11Col, r), untextured[r - 1]);
        EXPECT_EQ(w_->StrainGrid.Cells(IntensityCol, r), "1.00");
    }

    ui_.QueueFile({false, {odf}, 2});
    ui_.QueueAnswer(forms::Answer::Yes);
    w_->LoadBtn.UserClick();
    EXPECT_TRUE(w_->UseODFBtn.Checked());
    EXPECT_EQ(w_->StatusBar1.PanelText(0), "ODF loaded: " + odf);
    w_->FijBtn.UserClick();
    EXPECT_NE(Number(F11Col, 1), untextured[0]);
    EXPECT_NE(w_->StrainGrid.Cells(IntensityCol, 1), "1.00");
}

// I(ODF) is the fibre's mean in m.r.d.: 1.00 for a uniform ODF whatever its scale.
TEST_F(CalcDec, IntensityOfAUniformODFIsOneMrd) {
    FillRows({{"2 1 1", "0", "45"}, {"3 1 0", "30", "60"}});
    texture::testing::FillBox(*w_->ORTN,
                              [](Extended, Extended, Extended) { return Extended(100); });
    w_->UseODFBtn.UserClick();
    w_->FijBtn.UserClick();
    for (int r = 1; r <= 2; ++r)
        EXPECT_EQ(w_->StrainGrid.Cells(IntensityCol, r), "1.00");
}
