// Undo and redo of the operations on a pole figure, the question before unsaved
// changes are lost, and the checks a save makes before it replaces a file.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

using Window = testing::PlotterWindow;

using forms::Answer;


// Everything an operation may change, from the data to what is drawn.
struct Snapshot {
    RawArray RawPF, Coverage;
    Extended PhiAbs, ChiAbs;
    RealArray GridZ;
    std::vector<bool> Measured;
    Extended Mean;
    std::string PhiField, ChiField;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TPFMainForm& f) {
    return {f.Data.Raw.RawPF, f.Data.Raw.Coverage, f.PhiAbs,           f.ChiAbs,
            f.Data.Grid.GridZ, f.Data.Grid.Measured, f.Data.Mean, f.RotatePFPhi.Text(),
            f.RotatePFChi.Text()};
}

class History : public ::testing::Test {
protected:
    testing::ScratchDir dir;
    // popla.epf is measured to chi = 80: its coverage must come back too.
    std::string popla = testing::Fixture("external/mtex/popla.epf");
    std::filesystem::path cwd = std::filesystem::current_path();
    void SetUp() override { std::filesystem::current_path(dir.Path()); } // rot.dat
    void TearDown() override { std::filesystem::current_path(cwd); }
};

struct Operation {
    const char* Name;
    std::function<void(Window&)> Run;
};

// In an order in which each changes the figure the one before left: a tilt about the
// sample y axis breaks the symmetry the y mirror and the cylinder bring.
const Operation Operations[] = {
    {"azimuth increment", [](Window& w) { w.Enter(w.form.RotatePFPhiInc, "25"); }},
    {"absolute azimuth", [](Window& w) { w.Enter(w.form.RotatePFPhi, "-70"); }},
    {"tilt increment", [](Window& w) { w.Enter(w.form.RotatePFChiInc, "15"); }},
    {"absolute tilt", [](Window& w) { w.Enter(w.form.RotatePFChi, "35"); }},
    {"x mirror", [](Window& w) { w.form.XDiadBtn.UserClick(); }},
    {"smoothing", [](Window& w) { w.form.SmoothBtn.UserClick(); }},
    {"tilt increment again", [](Window& w) { w.Enter(w.form.RotatePFChiInc, "15"); }},
    {"y mirror", [](Window& w) { w.form.YDiadBtn.UserClick(); }},
    {"absolute tilt again", [](Window& w) { w.Enter(w.form.RotatePFChi, "35"); }},
    {"both mirrors", [](Window& w) { w.form.OrthoBtn.UserClick(); }},
    {"tilt once more", [](Window& w) { w.Enter(w.form.RotatePFChiInc, "20"); }},
    {"cylindrical", [](Window& w) { w.form.CylSymBtn.UserClick(); }},
};

TEST_F(History, UndoAfterEachOperationRestoresTheFigureExactlyAndRedoRepeatsIt) {
    Window w;
    w.Open(popla);
    ASSERT_EQ(w.form.Data.RecordCount, 1) << w.out.str();
    EXPECT_FALSE(w.form.UndoButton.Enabled());
    // One after another on the figure as the last left it, each undone and redone.
    std::vector<Snapshot> states{Take(w.form)};
    for (const Operation& op : Operations) {
        SCOPED_TRACE(op.Name);
        op.Run(w);
        const Snapshot after = Take(w.form);
        ASSERT_NE(after, states.back());
        EXPECT_TRUE(w.form.Modified());
        w.form.UndoButton.UserClick();
        EXPECT_EQ(Take(w.form), states.back());
        EXPECT_TRUE(w.form.RedoButton.Enabled());
        w.form.RedoButton.UserClick();
        EXPECT_EQ(Take(w.form), after);
        EXPECT_FALSE(w.form.RedoButton.Enabled());
        states.push_back(after);
    }
    // Back through the whole chain to the figure as read: unchanged again.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        w.form.UndoButton.UserClick();
        ASSERT_EQ(Take(w.form), states[k - 1]) << k;
    }
    EXPECT_FALSE(w.form.UndoButton.Enabled());
    EXPECT_FALSE(w.form.Modified());
    // An operation after undoing forgets what could be redone.
    w.form.RedoButton.UserClick();
    w.form.XDiadBtn.UserClick();
    EXPECT_FALSE(w.form.RedoButton.Enabled());
}

TEST_F(History, UnsavedChangesAreNotLostWithoutAQuestion) {
    Window w;
    w.Open(popla);
    // Nothing changed: closing and opening ask nothing.
    EXPECT_TRUE(w.form.FormCloseQuery());
    EXPECT_EQ(w.out.str().find("question:"), std::string::npos);
    w.form.SmoothBtn.UserClick();
    const RawArray smoothed = w.form.Data.Raw.RawPF;
    // No keeps the window open and the figure on display.
    w.ui.QueueAnswer(Answer::No);
    EXPECT_FALSE(w.form.FormCloseQuery());
    w.ui.QueueAnswer(Answer::No);
    w.form.OpenButton.UserClick(); // no chooser is shown after No
    w.ui.QueueAnswer(Answer::No);
    w.form.PoleFigureBox.UserSelect(2);
    EXPECT_EQ(w.form.PoleFigureIndex, 1);
    EXPECT_EQ(w.form.PoleFigureBox.ItemIndex(), 0);
    EXPECT_EQ(w.form.Data.Raw.RawPF, smoothed);
    EXPECT_EQ(w.out.str().find("chooser: Open"), w.out.str().rfind("chooser: Open"));
    // Saved: nothing to ask; undone below the save: asks again.
    w.Save(dir.File("smoothed.epf"));
    EXPECT_FALSE(w.form.Modified());
    EXPECT_TRUE(w.form.FormCloseQuery());
    w.form.UndoButton.UserClick();
    EXPECT_TRUE(w.form.Modified());
    w.ui.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(w.form.FormCloseQuery());
    // A sum of two files exists only in memory until it is saved.
    Window sum;
    sum.ui.QueueFile({false, {popla, popla}, 0});
    sum.form.OpenButton.UserClick();
    ASSERT_EQ(sum.form.Data.RecordCount, 1) << sum.out.str();
    EXPECT_TRUE(sum.form.Modified());
}

TEST_F(History, SaveIntoTheFileOnDisplayAsksWhenAnotherProgramChangedIt) {
    const std::string file = dir.File("two.epf");
    std::string twoFigures = testing::EpfText([](int i, int k) { return 80 + i + k % 7; }, "first");
    twoFigures += testing::EpfText([](int, int) { return 100; }, "second");
    testing::WriteFile(file, twoFigures);
    Window w;
    w.Open(file);
    w.form.SmoothBtn.UserClick();
    // Another program rewrites the second figure.
    std::string changed = testing::EpfText([](int i, int k) { return 80 + i + k % 7; }, "first");
    changed += testing::EpfText([](int, int) { return 300; }, "second, changed");
    testing::WriteFile(file, changed);
    w.ui.QueueAnswer(Answer::Yes); // the chooser's own question about the existing name
    w.ui.QueueAnswer(Answer::No);  // keep the other program's file
    w.Save(file);
    EXPECT_NE(w.out.str().find("two.epf was changed on disk since it was read"), std::string::npos)
        << w.out.str();
    EXPECT_EQ(testing::ReadFile(file), changed);
    EXPECT_TRUE(w.form.Modified());
    // Agreed: written, the second figure as it was read.
    w.ui.QueueAnswer(Answer::Yes);
    w.ui.QueueAnswer(Answer::Yes);
    w.Save(file);
    const EPFContents back = ReadEPFContents(file);
    ASSERT_TRUE(back.Ok()) << back.Error;
    ASSERT_EQ(back.PoleFigures.size(), 2u);
    EXPECT_EQ(back.PoleFigures[1].Title, "second");
    EXPECT_FALSE(w.form.Modified());
    // Unchanged since that save: the next save asks only the chooser's question.
    w.form.XDiadBtn.UserClick();
    const std::size_t before = w.out.str().size();
    w.ui.QueueAnswer(Answer::Yes);
    w.Save(file);
    EXPECT_EQ(w.out.str().find("changed on disk", before), std::string::npos) << w.out.str();
}

TEST_F(History, NameWithoutExtensionIsAskedAboutLikeAFullOne) {
    const std::string existing = dir.File("result.epf");
    testing::WriteFile(existing, "keep me\n");
    Window w;
    w.Open(popla);
    w.ui.QueueAnswer(Answer::No);
    w.Save(dir.File("result"));
    EXPECT_NE(w.out.str().find("question: result.epf already exists. Do you want to replace it?"),
              std::string::npos)
        << w.out.str();
    EXPECT_EQ(testing::ReadFile(existing), "keep me\n");
    w.ui.QueueAnswer(Answer::Yes);
    w.Save(dir.File("result"));
    EXPECT_TRUE(ReadEPFContents(existing).Ok());
    // The picture's name alike.
    testing::RecordingRenderer renderer;
    w.ui.SetPictureRenderer(&renderer);
    testing::WriteFile(dir.File("figure.png"), "old");
    w.ui.QueueFile({false, {dir.File("figure")}, 1});
    w.ui.QueueAnswer(Answer::No);
    w.form.SavePicture1.UserClick();
    EXPECT_EQ(renderer.Calls, 0);
    EXPECT_EQ(testing::ReadFile(dir.File("figure.png")), "old");
}

TEST_F(History, CommandLineFilesThatDoNotOpenAreReportedByNameAndReason) {
    const std::string wrongCase = dir.File("figure.Epf"), damaged = dir.File("damaged.epf");
    testing::WriteFile(wrongCase, testing::EpfText([](int, int) { return 100; }));
    testing::WriteFile(damaged, "title\nheader\n 1 2 3\n");
    const struct Case {
        std::string Argument;
        const char* Reason;
    } cases[] = {
        {dir.File("missing.epf"), ": there is no such file."},
        {dir.Path().string(), ": it is not a file."},
        {wrongCase, ": a pole figure file named on the command line ends in .epf, .EPF or .cpf."},
        {damaged, "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Argument);
        std::ostringstream out;
        forms::BatchUiServices ui(out);
        TPFMainForm form(ui, {c.Argument});
        EXPECT_EQ(form.Data.RecordCount, 0);
        EXPECT_NE(out.str().find(c.Argument), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.Reason), std::string::npos) << out.str();
    }
}

} // namespace
} // namespace kelvara::tarnwick
