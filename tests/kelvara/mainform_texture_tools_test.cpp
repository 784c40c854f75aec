#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/window_fixture.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;
namespace tt = kelvara::texture::testing;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window with the shipped database (iron, cubic).
class TextureTools : public kelvara::testing::WindowTest {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream((dir_ / name).string(), std::ios::binary) << text;
        return (dir_ / name).string();
    }
    void QueueFile(const std::string& path) { ui_.QueueFile({false, {path}, 0}); }
    std::string Messages() const { return out_.str(); }
    std::size_t Count(const std::string& text) const {
        std::size_t n = 0;
        for (auto p = out_.str().find(text); p != std::string::npos;
             p = out_.str().find(text, p + 1))
            ++n;
        return n;
    }
};

// A bad word of "phi,psi, hkl" is named (not only the fifth) and the file chosen for
// the list keeps what it held.
TEST_F(TextureTools, ComponentInputIsCheckedBeforeTheFileIsWritten) {
    const std::string file = Write("components.txt", "an earlier list\n");
    const struct {
        const char* input;
        const char* named;
    } bad[] = {{"x 0 1 0 0", "Word 1 (phi) of \"x 0 1 0 0\" is not a number: \"x\"."},
               {"0 0 1 0", "Word 5 (l) of \"0 0 1 0\" is missing."},
               {"0 0 0 0 0", "The reflection (0 0 0) has no lattice planes."}};
    for (const auto& c : bad) {
        w_->DirConstHKLEdit.SetText(c.input);
        QueueFile(file);
        w_->TexCompBtn.UserClick();
        EXPECT_NE(Messages().find(c.named), std::string::npos) << Messages();
        EXPECT_EQ(ReadFile(file), "an earlier list\n");
    }
    EXPECT_EQ(Count("Data for hkl,phi,psi missing!"), 3u);

    // The default "0 0 1 0 0" without an ODF: every value 1.00.
    w_->DirConstHKLEdit.SetText("0 0 1 0 0");
    QueueFile(file);
    w_->TexCompBtn.UserClick();
    const auto lines = core::SplitLines(ReadFile(file));
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& l : lines)
        EXPECT_EQ(core::SplitTabFields(l).back(), "  1.00") << l;
}

// The default grid: the third row is empty, so rows 1 and 2 are computed. Without an ODF
// the fractions have no normaliser: "n/a" and one message; the twin angle of the Z axis
// does not need one ((1 0 1): 90 degrees).
TEST_F(TextureTools, TwinRowsWithoutODF) {
    forms::TextGrid& g = w_->TwinFractionGrid;
    g.SetCells(2, 2, "1 0 1, 1 0 -1");
    w_->CalcTwinFracBtn.UserClick();
    EXPECT_EQ(g.Cells(4, 2), "90.000");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_FALSE(g.Cells(4, r).empty());
        EXPECT_EQ(g.Cells(5, r), "n/a");
        EXPECT_EQ(g.Cells(6, r), "n/a");
    }
    EXPECT_EQ(g.Cells(4, 3), "");
    EXPECT_EQ(Count("No ODF in use"), 1u);
}

// With an ODF: habit planes (0 0 1) and (1 0 0) turn Z by 0 and 180 degrees; a window
// whose end lies below its start evaluates nothing (0.000); a word that does not read
// ends the scan silently, before row 4.
TEST_F(TextureTools, TwinRowsWithODF) {
    tt::FillBox(*w_->ORTN, tt::CubicOrthoODF);
    w_->UseODFBtn.UserClick();
    forms::TextGrid& g = w_->TwinFractionGrid;
    const char* rows[][3] = {{"0 0, 0 0 2", "0 0 1, 1 0 0", "0 355 70 90"},
                             {"0 0, 0 0 2", "1 0 0, 0 1 0", "0 355 70 90"},
                             {"0 0, 2 2 0", "1 1 1, 1 -1 0", "0 355 90 70"},
                             {"0 0, 2 2 0", "1 1 x, 1 -1 0", "0 355 70 90"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            g.SetCells(c + 1, r + 1, rows[r][c]);
    w_->CalcTwinFracBtn.UserClick();
    EXPECT_EQ(g.Cells(4, 1), "0.000");
    EXPECT_EQ(g.Cells(4, 2), "180.000");
    EXPECT_EQ(g.Cells(5, 3), "0.000");
    EXPECT_EQ(g.Cells(6, 3), "0.000");
    EXPECT_FALSE(g.Cells(4, 3).empty());
    EXPECT_EQ(g.Cells(4, 4), "");
    // The twin of (0 0 1) is a symmetry operator of the cubic ODF: both fractions agree.
    EXPECT_EQ(g.Cells(5, 1), g.Cells(6, 1));
    Extended parent = 0;
    ASSERT_TRUE(core::TryParseNumber(g.Cells(5, 1), parent));
    EXPECT_GT(parent, 0);
    EXPECT_EQ(Messages(), "");
}

TEST_F(TextureTools, FibreListingOfThreeWorksheetRows) {
    const char* rows[][2] = {{"0", "0"}, {"45", "30"}, {"90", "60"}};
    const int phiCol = w_->GetStringGridColNum("phi"), psiCol = w_->GetStringGridColNum("psi");
    for (int r = 0; r < 3; ++r) {
        w_->StrainGrid.SetCells(phiCol, r + 1, rows[r][0]);
        w_->StrainGrid.SetCells(psiCol, r + 1, rows[r][1]);
    }
    QueueFile((dir_ / "Euler.dat").string());
    w_->EulerAnglesBtn.UserClick();
    EXPECT_EQ(w_->SaveDialog1.Title, "Write Euler angles for phi,psi,hkl from worksheet.");
    const auto lines = core::SplitLines(ReadFile(dir_ / "Euler.dat"));
    EXPECT_EQ(lines.size(), 1u + 3u * 146u + 1u);
    EXPECT_EQ(lines[148].substr(0, 26), "  2\t  1\t  1\t 45.00\t 30.00\t");
}

// ODFGrid: a press on "Load... " of a row loads an ODF and keeps a copy of it; rows are
// filled from the top; a cancelled chooser leaves the row; "Calculate ODF" needs a
// weight for every loaded row and weights that sum to more than 0.
TEST_F(TextureTools, CompoundODFFromTheGrid) {
    const std::string cu = tt::Fixture("external/lanl-vpsc/Cu_roll.SOD");
    const std::string zr = tt::Fixture("external/lanl-vpsc/ZrTTC300.sod");
    forms::TextGrid& g = w_->ODFGrid;
    QueueFile(zr);
    g.UserMouseDown(0, 3); // row 2 holds no file yet
    EXPECT_EQ(ui_.PendingFiles(), 1u);
    EXPECT_EQ(g.Cells(2, 3), "");
    g.UserMouseDown(0, 1);
    EXPECT_EQ(g.Cells(2, 1), zr);
    ui_.QueueFile({true, {}, 0});
    g.UserMouseDown(0, 1);
    EXPECT_EQ(g.Cells(2, 1), zr);
    QueueFile(cu);
    g.UserMouseDown(0, 1);
    QueueFile(zr);
    g.UserMouseDown(0, 2);
    EXPECT_EQ(g.Cells(2, 1), cu);
    EXPECT_EQ(g.Cells(2, 2), zr);
    EXPECT_EQ(w_->ORTN->SingleODFs[0].size(), static_cast<std::size_t>(197173));
    // A press beside the title column does nothing.
    g.UserMouseDown(1, 3);
    EXPECT_EQ(ui_.PendingFiles(), 0u);

    const std::vector<Extended> a(w_->ORTN->SingleODFs[0].begin(), w_->ORTN->SingleODFs[0].end());
    const std::vector<Extended> b(w_->ORTN->SingleODFs[1].begin(), w_->ORTN->SingleODFs[1].end());
    const DataVector before = w_->ORTN->ODF;
    g.SetCells(1, 1, "1");
    w_->CalcCompoundODF.UserClick();
    EXPECT_EQ(Count("Weight is missing."), 1u);
    g.SetCells(1, 2, "-1");
    w_->CalcCompoundODF.UserClick();
    g.SetCells(1, 1, "0");
    g.SetCells(1, 2, "0");
    w_->CalcCompoundODF.UserClick();
    EXPECT_EQ(Count("negative"), 1u);
    EXPECT_EQ(Count("sum to 0"), 1u);
    EXPECT_TRUE(w_->ORTN->ODF.SharesWith(before));
    EXPECT_NE(w_->StatusBar1.PanelText(0), "Compound ODF built successfully.");

    g.SetCells(1, 1, "1");
    g.SetCells(1, 2, "3");
    w_->CalcCompoundODF.UserClick();
    EXPECT_EQ(w_->StatusBar1.PanelText(0), "Compound ODF built successfully.");
    for (std::size_t p = 0; p < a.size(); p += 1009)
        EXPECT_NEAR(w_->ORTN->ODF[p], 0.25L * a[p] + 0.75L * b[p], 1e-15L * (1 + b[p]));
}

// Iron on the "DEC/Stress/Strain" tab: C11 = 237, C12 = 141, C44 = 116 GPa in the
// single-crystal block of RotationGrid and an isotropic aggregate (C11 = 280, C12 = 120,
// C44 = 80 = (C11 - C12) / 2 GPa, near iron's self-consistent one and exact in the grid's
// one-decimal texts, so the aggregate is the same in the crystal and the sample frame);
// Reuss selected.
class GrainsBatch : public TextureTools {
protected:
    void SetUp() override {
        TextureTools::SetUp();
        w_->PageControl1.UserSelect(1);
        const struct {
            int row;
            const char *c11, *c12, *c44;
        } blocks[] = {{1, "237", "141", "116"}, {8, "280", "120", "80"}};
        for (const auto& b : blocks) {
            const struct {
                int col, row;
                const char* text;
            } cells[] = {{1, 0, b.c11}, {2, 0, b.c12}, {3, 0, b.c12}, {2, 1, b.c11}, {3, 1, b.c12},
                         {3, 2, b.c11}, {4, 3, b.c44}, {5, 4, b.c44}, {6, 5, b.c44}};
            for (const auto& c : cells)
                w_->RotationGrid.SetCells(c.col, b.row + c.row, c.text);
        }
        w_->ReussBtn.UserClick();
    }
    // Runs "Read grains file " on `input` with the result file `output`.
    void RunBatch(const std::string& input, const std::string& output) {
        QueueFile(input);
        QueueFile(output);
        w_->GrainsFileBtn.UserClick();
    }
    static Extended Field(const std::string& line, int n) {
        Extended v = 0;
        EXPECT_TRUE(core::TryParseNumber(core::SplitTabFields(line).at(n), v)) << line;
        return v;
    }
};

// A sphere (a = b = c = 1) gives the factors of Calc DEC for the same row and model: F11
// equal, F12 half the worksheet's column, which holds the whole coefficient of the
// shear stress. Models: Reuss (selected) and Kroener (word 4 of the row).
TEST_F(GrainsBatch, SphereReproducesCalcDEC) {
    w_->UseFij.SetChecked(true);
    const int hkl = w_->GetStringGridColNum("h k l"), phi = w_->GetStringGridColNum("phi"),
              psi = w_->GetStringGridColNum("psi");
    const char* rows[][3] = {{"2 1 1", "30", "45"}, {"3 1 0 3", "30", "45"}};
    for (int r = 0; r < 2; ++r) {
        w_->StrainGrid.SetCells(1, r + 1, "1");
        w_->StrainGrid.SetCells(hkl, r + 1, rows[r][0]);
        w_->StrainGrid.SetCells(phi, r + 1, rows[r][1]);
        w_->StrainGrid.SetCells(psi, r + 1, rows[r][2]);
    }
    w_->FijBtn.UserClick();
    const int f11 = w_->GetStringGridColNum("F11"), f12 = w_->GetStringGridColNum("F12");
    const std::string out = (dir_ / "results.txt").string();
    RunBatch(Write("cases.grn", "2 1 1 30 45 1 1 1 0 0 0 2\n3 1 0 30 45 1 1 1 1.5708 0 0 3\n"),
             out);
    const auto lines = core::SplitLines(ReadFile(out));
    ASSERT_EQ(lines.size(), 2u) << Messages();
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(lines[r]);
        Extended sheet11 = 0, sheet12 = 0;
        ASSERT_TRUE(core::TryParseNumber(w_->StrainGrid.Cells(f11, r + 1), sheet11));
        ASSERT_TRUE(core::TryParseNumber(w_->StrainGrid.Cells(f12, r + 1), sheet12));
        ASSERT_NE(sheet12, 0);
        // Both to 6 decimals of MPa^-1 1e-6.
        EXPECT_NEAR(Field(lines[r], 12), sheet11, 1.5e-6L);
        EXPECT_NEAR(Field(lines[r], 17), sheet12 / 2, 1.5e-6L);
    }
    EXPECT_EQ(core::SplitTabFields(lines[1]).at(8), " 90.0");
    EXPECT_EQ(w_->StatusBar1.PanelText(1), "");
    EXPECT_EQ(w_->OpenDialog1.Title, "");
    EXPECT_EQ(w_->SaveDialog1.Title, "");
}

// The result file may not be the grains file; a grains file whose first case does not
// read asks for no result file; a later bad value keeps the lines before it and the
// message names the file and the line.
TEST_F(GrainsBatch, BadChoicesAndBadValues) {
    const std::string cases = "2 1 1 0 45 1 1 1 0 0 0 2\n2 1 1 0 45 1 2 1 0 0 0 3\n"
                              "2 1 1 0 x 1 1 1 0 0 0 3\n";
    const std::string input = Write("cases.grn", cases);
    RunBatch(input, input);
    EXPECT_EQ(ReadFile(input), cases);
    EXPECT_EQ(Count("would overwrite the grains file"), 1u);

    const std::string bad = Write("bad.grn", "2 1 1 zero 45 1 1 1 0 0 0 2\n");
    const std::string out = Write("results.txt", "kept\n");
    RunBatch(bad, out);
    EXPECT_EQ(ui_.PendingFiles(), 1u); // the result file was not asked for
    EXPECT_EQ(ReadFile(out), "kept\n");
    EXPECT_EQ(Count(bad + ", line 1: \"zero\" is not a number (the phi of the case)."), 1u);
    w_->GrainsFileBtn.UserClick(); // takes the queued result file as its grains file
    EXPECT_EQ(ReadFile(out), "kept\n");
    EXPECT_EQ(ui_.PendingFiles(), 0u);

    RunBatch(input, out);
    const auto lines = core::SplitLines(ReadFile(out));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Count(input + ", line 3: \"x\" is not a number (the psi of the case)."), 1u);
    EXPECT_EQ(core::SplitTabFields(lines[1]).at(6), "2.000");
}

} // namespace
