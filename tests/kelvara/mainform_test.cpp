#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/material_database.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/window_fixture.hpp"
#include "support/write_faults.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

// A program folder of its own per test, holding a copy of the shipped database.
class MainForm : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> Start(std::vector<std::string> arguments = {}) {
        return std::make_unique<TMainForm>(ui_, dir_, std::move(arguments));
    }
    void WriteIni(const std::string& text) {
        kelvara::testing::WriteFile(dir_ / "kelvara.ini", text);
    }
    std::string ReadIni() const { return kelvara::testing::ReadFile(dir_ / "kelvara.ini"); }

    kelvara::testing::ProgramFolder folder_;
    const fs::path dir_ = folder_.Path();
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
};

} // namespace

TEST_F(MainForm, ExpertWordShowsTheFitButtons) {
    struct Case {
        std::vector<std::string> arguments;
        bool visible;
    } cases[] = {{{}, false}, {{"Nelo"}, true}, {{"nelo"}, false}, {{"x", "Nelo"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments[0]);
        auto w = Start(c.arguments);
        w->ShowHiddenFunctions.SetChecked(true);
        EXPECT_EQ(w->Button2.IsShowing(), c.visible);
        EXPECT_EQ(w->FitSCConstantsBtn.IsShowing(), c.visible);
    }
}

TEST_F(MainForm, HiddenFunctionsShowAndHideTogether) {
    auto w = Start();
    const forms::Control* hidden[] = {
        &w->LoadFijGroupBox, &w->SpecialFunctionsGroupBox, &w->SpecialSettingsGroupBox,
        &w->MultiPhaseBox,   &w->TextureGroupBox,          &w->VookWittBtn,
        &w->TabSheet4};
    for (const auto* c : hidden)
        EXPECT_FALSE(c->Visible()) << c->Name();
    w->ShowHiddenFunctions.SetChecked(true); // raises its click event
    for (const auto* c : hidden)
        EXPECT_TRUE(c->IsUsable()) << c->Name();
    w->ShowHiddenFunctions.SetChecked(false);
    for (const auto* c : hidden)
        EXPECT_FALSE(c->Visible()) << c->Name();
}

TEST_F(MainForm, RotationGridRoundTripRoundsToOneDecimal) {
    auto w = Start();
    FloatVec a;
    for (int n = 1; n <= 21; ++n)
        a[n] = 10.0L * n + 0.04L * n - 3.333L; // distinct values, some negative
    for (int row : {1, 8}) {
        SCOPED_TRACE(row);
        w->InitRotationGrid(a, row);
        FloatVec back;
        w->ReadRotationGrid(back, row);
        for (int n = 1; n <= 21; ++n)
            EXPECT_NEAR(back[n], std::round(a[n] * 10) / 10, 1e-15L) << "element " << n;
        // Written right-aligned in 6 characters with one decimal: 237 as " 237.0".
        FloatVec c;
        c[1] = 237;
        w->InitRotationGrid(c, row);
        EXPECT_EQ(w->RotationGrid.Cells(1, row), " 237.0");
        // C12 is element 4, written in Voigt column 2; the lower triangle stays blank.
        EXPECT_EQ(w->RotationGrid.Cells(2, row), "   0.0");
        EXPECT_EQ(w->RotationGrid.Cells(1, row + 1), " ");
    }
    // A cell that is no number counts with its leading numeric part, 0 if none.
    w->RotationGrid.SetCells(1, 1, "12.5x");
    w->RotationGrid.SetCells(2, 1, "abc");
    FloatVec back;
    w->ReadRotationGrid(back, 1);
    EXPECT_EQ(back[1], 12.5L);
    EXPECT_EQ(back[4], 0);
}

TEST_F(MainForm, SampleSymmetryListAndSymmetryCode) {
    auto w = Start();
    const Integer codes[] = {0, 2, 7, 9, 10};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        w->SampleSymmetry.UserSelect(i);
        EXPECT_EQ(w->ORTN->SYMMETRY, codes[i]);
        w->SampleSymmetry.SetItemIndex(0);
        w->SetListIndexfromSS();
        EXPECT_EQ(w->SampleSymmetry.ItemIndex(), i);
    }
    w->ORTN->SYMMETRY = 5; // no item belongs to it
    w->SetListIndexfromSS();
    EXPECT_EQ(w->SampleSymmetry.ItemIndex(), 4);
}

TEST_F(MainForm, IntegrationIntervalsAndAxisSetting) {
    auto w = Start();
    EXPECT_EQ(w->ORTN->IIntervls, 10);
    w->IntegIntervals.SetText("12");
    w->IntegIntervals.UserExit();
    EXPECT_EQ(w->ORTN->IIntervls, 12);
    w->IntegIntervals.SetText("abc");
    w->IntegIntervals.UserExit();
    EXPECT_EQ(w->ORTN->IIntervls, 20);
    w->CartAxesBox.UserSelect(2);
    EXPECT_EQ(w->ORTN->Cryst.AxisSetting, 2);
}

TEST_F(MainForm, SettingsFileKeepsFolderAndMaterialAcrossRuns) {
    const fs::path odfDir = dir_ / "odfs";
    fs::create_directory(odfDir);
    {
        auto w = Start();
        w->LastODFDir = odfDir.string();
        w->CompoundNameBox.UserSelect(4);
        w->UserClose();
    }
    EXPECT_EQ(ReadIni(), odfDir.string() + "\nCompoundNameBox 4\n");
    {
        auto w = Start();
        EXPECT_EQ(w->CompoundNameBox.ItemIndex(), 4);
        EXPECT_EQ(w->CompoundNameBox.Text(), w->MaterialList[4]->Name);
        EXPECT_EQ(w->OpenDialog1.InitialDir, odfDir.string());
        // A run that loads no ODF writes the folder back unchanged.
        w->UserClose();
    }
    EXPECT_EQ(ReadIni(), odfDir.string() + "\nCompoundNameBox 4\n");
}

TEST_F(MainForm, SettingsFileCases) {
    struct Case {
        const char* what;
        std::string ini;
        int index; // selection after start-up
    } cases[] = {
        {"empty first line, material 2", "\nCompoundNameBox 2\n", 2},
        {"first line only: material 0", "\n", 0},
        {"index -1: nothing selected", "\nCompoundNameBox -1\n", -1},
        {"index beyond the list", "/no/such/folder\nCompoundNameBox 99\n", -1},
        {"binary garbage", std::string("\x01\xff\x00zz", 5) + "\n\n\n", 0},
        {"a line of a million characters: not a settings file", std::string(1000000, '3'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(c.ini);
        auto w = Start();
        EXPECT_EQ(w->CompoundNameBox.ItemIndex(), c.index);
        // No existing folder in line 1: the open chooser starts in the program's folder.
        EXPECT_EQ(w->OpenDialog1.InitialDir, dir_.string());
        // Whatever the selection, entry 0 stays loaded unless another was chosen.
        const int loaded = c.index < 0 ? 0 : c.index;
        EXPECT_EQ(w->ORTN->Name, w->MaterialList[loaded]->Name);
    }
}

// Closing writes kelvara.ini; where that fails the old file stays and the user is told.
TEST_F(MainForm, SettingsFileThatCannotBeWrittenIsKeptAndReported) {
    kelvara::testsupport::ExpectFailedSavesKeepTheOldFile("kelvara.ini", [&](const fs::path& ini) {
        std::ostringstream out;
        forms::BatchUiServices ui{out};
        auto w = std::make_unique<TMainForm>(ui, ini.parent_path(), std::vector<std::string>{});
        w->UserClose();
        return out.str();
    });
}

// "Sym-Equi Positions" writes SymEquiPos.dat into the current folder.
TEST_F(MainForm, EquivalentPositionsThatCannotBeWrittenKeepTheOldFile) {
    kelvara::testsupport::ExpectFailedSavesKeepTheOldFile("SymEquiPos.dat", [&](const fs::path& f) {
        const fs::path back = fs::current_path();
        fs::current_path(f.parent_path());
        auto w = Start();
        out_.str("");
        w->SymEquiPos.UserClick();
        fs::current_path(back);
        return out_.str();
    });
}

// What the user sees of the worksheet: the fix/free boxes, the layout switch and
// every cell.
std::vector<std::string> WorksheetState(TMainForm& w) {
    std::vector<std::string> state;
    for (const forms::CheckBox* box : {&w.sig11box, &w.sig22box, &w.sig33box, &w.sig23box,
                                       &w.sig13box, &w.sig12box, &w.d0box, &w.eps0box, &w.UseFij})
        state.push_back(box->Checked() ? "1" : "0");
    state.push_back(std::to_string(w.StrainGrid.ColCount()) + "x" +
                    std::to_string(w.StrainGrid.RowCount()));
    for (int r = 0; r < w.StrainGrid.RowCount(); ++r)
        for (int c = 0; c < w.StrainGrid.ColCount(); ++c)
            state.push_back(w.StrainGrid.Cells(c, r));
    return state;
}

// A worksheet or stress factor file that is refused leaves the worksheet exactly as
// it was: before, a refused worksheet still set the eight fix/free boxes from its
// first line, and a stress factor file cut short was taken with empty rows.
TEST_F(MainForm, RefusedFilesChangeNothing) {
    struct Case {
        const char* fixture;
        bool stressFactors;
        const char* message;
    } cases[] = {
        {"no_header.tsd", false, "Header line is missing."},
        {"random_bytes.tsd", false, "Header line is missing."},
        {"empty.tsd", false, "Header line is missing."},
        {"cut_after_two_lines.sff", true, "cut_after_two_lines.sff ends after line 8"},
        {"header_counts_overflow.sff", true, "Stress Factors NOT read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto w = Start();
        w->UseFij.SetChecked(false); // the DEC layout, which a stress factor file would change
        w->StrainGrid.SetCells(5, 1, "1.1702");
        w->d0box.SetChecked(true);
        const std::vector<std::string> before = WorksheetState(*w);
        out_.str("");
        const std::string file = (fs::path(KELVARA_FIXTURES) / "worksheet" / c.fixture).string();
        ui_.QueueFile({false, {file}, 1});
        if (c.stressFactors) {
            ui_.QueueAnswer(forms::Answer::Ok);
            w->LoadFij.UserClick();
        } else {
            w->LoadGridDataBtn.UserClick();
        }
        EXPECT_NE(out_.str().find(c.message), std::string::npos) << out_.str();
        EXPECT_EQ(WorksheetState(*w), before);
    }
}

TEST_F(MainForm, AddingAMaterialStoresItOrChangesNothing) {
    auto w = Start();
    const std::size_t items = w->CompoundNameBox.Items().size();
    std::ifstream before(dir_ / "dravelle.dat");
    const std::string original((std::istreambuf_iterator<char>(before)), {});

    w->CompoundNameBox.UserType("new phase");
    w->gammaEdit.SetText("ninety");
    w->AddDBButton.UserClick();
    EXPECT_NE(out_.str().find("Not a valid input for gamma!"), std::string::npos);
    EXPECT_EQ(w->CompoundNameBox.Items().size(), items);
    std::ifstream unchanged(dir_ / "dravelle.dat");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(unchanged)), {}), original);

    w->gammaEdit.SetText("90");
    w->AddDBButton.UserClick();
    ASSERT_EQ(w->CompoundNameBox.Items().size(), items + 1);
    EXPECT_EQ(w->CompoundNameBox.Items().back(), "new phase");
    ORTN_Array list;
    EXPECT_EQ(files::ReadMaterialDB(list, dir_ / "dravelle.dat"), static_cast<Integer>(items));
    EXPECT_EQ(list[items]->Name, "new phase");
    files::FreeMaterialList(list);
}
