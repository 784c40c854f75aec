/*
 * Tests the script runner, which drives a TestForm from text commands, one per line. Commands such
 * as set, click, key, cell, range and press raise the same events a user would; print and expect
 * write or compare control values; answer and file queue replies for dialogs. In these tests, Run
 * returns 0 on success, 1 when an expect or near check fails, and 2 for any other script error,
 * writing "line N: ..." to err and stopping there. The fixture's runner shares the form, the batch
 * services and both streams, so tests read their results from form.Log, out and err.
 */
#include "forms/script_runner.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "forms/test_form.hpp"
#include "support/temp_folder.hpp"

namespace kelvara::forms {
namespace {

using testing::TestForm;
using Lines = std::vector<std::string>;

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Runs the script; the output and errors stay in out and err.
    int Run(const std::string& script) {
        // Each call reads from a fresh stream, but the runner and the form persist between calls,
        // so later runs see earlier state and err keeps growing.
        std::istringstream in(script);
        return runner.Run(in);
    }

    std::ostringstream out;
    std::ostringstream err;
    BatchUiServices ui{out};
    TestForm form{ui};
    // runner holds the form, the services and both streams, so it must be declared after all of
    // them, because members are built in declaration order.
    ScriptRunner runner{form, ui, out, err};
};

TEST_F(ScriptRunnerTest, TypingLeavingAndKeysRaiseTheUsersEvents) {
    // exit raises the leave event with the current text; key raises keydown and then keypress with
    // the key's character, and ctrl marks the modifier in the log.
    ASSERT_EQ(Run("set Edit 2.868\nexit Edit\nkey Edit enter\nkey Edit ctrl+enter\n"), 0)
        << err.str();
    // Key codes in the log: Enter = 1 (Key enum); characters CR 13, LF 10.
    EXPECT_EQ(form.Log, (Lines{"Edit.change 2.868", "Edit.exit 2.868", "Edit.keydown 1",
                               "Edit.keypress 13", "Edit.keydown 1 ctrl", "Edit.keypress 10"}));
}

// Kelvara's `restart` ends one runner (an exception out of Run) and a new one reads
// on from the same stream, as the program's batch mode does: an error after the
// restart names its line of the whole script, not of the part after it.
TEST_F(ScriptRunnerTest, LineNumbersCountTheWholeScriptAcrossARestart) {
    // The type is local, so only the custom restart command throws it; Run lets it pass and leaves
    // the stream just after the restart line.
    struct Restart {};
    std::istringstream script("# two parts\nset Edit 1\nrestart\n\nset Edit 2\nnonsense\n");
    runner.AddCommand("restart", [](ScriptLine&) { throw Restart{}; });
    EXPECT_THROW(runner.Run(script), Restart);
    EXPECT_EQ(runner.LineNumber(), 3);
    TestForm again{ui};
    ScriptRunner next{again, ui, out, err};
    next.ContinueAfterLine(runner.LineNumber());
    EXPECT_EQ(next.Run(script), 2);
    EXPECT_EQ(again.Edit.Text(), "2");
    EXPECT_EQ(err.str().substr(0, 7), "line 6:") << err.str();
}

TEST_F(ScriptRunnerTest, TextIsTheRestOfTheLineExactlyAsTyped) {
    // After the one blank that separates the control name, everything is the text, including
    // further blanks and a trailing one; a bare "set Edit" empties the field.
    ASSERT_EQ(Run("set Edit  two  blanks \nprint Edit\nset Edit\nprint Edit\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "Edit= two  blanks \nEdit=\n");
}

TEST_F(ScriptRunnerTest, AMemoTakesLinesSeparatedByBackslashN) {
    // In the C++ source, \\n is a backslash and an n inside the script, and set turns it into a
    // memo line break; print writes the memo with a real LF.
    ASSERT_EQ(Run("set Notes Fe 2.868\\nbcc\\n\nprint Notes\nexpect Notes Fe 2.868\\nbcc\n"), 0)
        << err.str();
    EXPECT_EQ(form.Notes.Lines(), (Lines{"Fe 2.868", "bcc"}));
    EXPECT_EQ(form.Log, (Lines{"Notes.change 2"}));
    EXPECT_EQ(out.str(), "Notes=Fe 2.868\nbcc\n");
}

TEST_F(ScriptRunnerTest, ListsAreTypedIntoOrPicked) {
    ASSERT_EQ(Run("set Compound nickel\nprint Compound\nset Compound steel\nprint Compound\n"
                  "select Kind 2\nprint Kind\n"),
              0)
        << err.str();
    // print writes a list as its index and then its text, with -1 for a typed name that is not in
    // the list; select raises a click with the index and then a change with the item text.
    EXPECT_EQ(out.str(), "Compound=1 nickel\nCompound=-1 steel\nKind=2 hexagonal\n");
    EXPECT_EQ(form.Log, (Lines{"Compound.change 1 nickel", "Compound.change -1 steel",
                               "Kind.click 2", "Kind.change hexagonal"}));
}

TEST_F(ScriptRunnerTest, CheckBoxesAndRadioChoices) {
    // check on a box that is already ticked raises nothing, uncheck clicks it off, and click
    // toggles it; click Model 0 and select Model 1 each log a click with the index.
    ASSERT_EQ(Run("check UseOdf\ncheck UseOdf\nprint UseOdf\nuncheck UseOdf\nclick UseOdf\n"
                  "click Reuss\nprint Reuss\nprint Kroener\nexpect Reuss 1\n"
                  "click Model 0\nselect Model 1\nprint Model\nselect Pages 1\nprint Pages\n"
                  "click CopyItem\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "UseOdf=1\nReuss=1\nKroener=0\nModel=1 Voigt\nPages=1 Settings\n");
    EXPECT_EQ(form.Log,
              (Lines{"UseOdf.click 1", "UseOdf.click 0", "UseOdf.click 1", "Reuss.click",
                     "Model.click 0", "Model.click 1", "Pages.change 1", "CopyItem.click"}));
}

TEST_F(ScriptRunnerTest, GridCellsRangesAndKeys) {
    // cell works like a user edit and logs a select and then an edit; range presses the top-left
    // cell and then selects the whole rectangle. Print of the whole grid writes every row, the
    // title row included, with tabs between cells and a break after each row.
    ASSERT_EQ(Run("cell Grid 2 1 7.5\nrange Grid 1 1 3 2\nkey Grid ctrl+c\nkey Grid delete\n"
                  "print Grid 2 1\nexpect Grid 2 1  7.5 \nprint Grid\n"
                  "expect Grid #\\ta\\tb\\tc\\n\\t\\t7.5\\t\\n\\t\\t\\t\\n\\t\\t\\t\n"),
              0)
        << err.str();
    EXPECT_EQ(form.Log, (Lines{"Grid.select 2,1", "Grid.edit 2,1 7.5", "Grid.mousedown 1,1",
                               "Grid.select 1,1", "Grid.keydown 3 ctrl", "Grid.keypress 3",
                               "Grid.keydown 2"}));
    // After range, the selection is the whole rectangle and the current cell stays at its
    // top-left.
    EXPECT_EQ(form.Grid.Selection(), (GridRect{1, 1, 3, 2}));
    EXPECT_EQ(form.Grid.Col(), 1);
    EXPECT_EQ(form.Grid.Row(), 1);
    EXPECT_EQ(out.str(), "Grid[2,1]=7.5\nGrid=#\ta\tb\tc\n\t\t7.5\t\n\t\t\t\n\t\t\t\n");
}

// near: the number in a cell within the tolerance of the value, on either side;
// blanks around the number are no error.
TEST_F(ScriptRunnerTest, NearComparesTheCellsNumberWithinTheTolerance) {
    // Worked numbers: 1.926783 - 1.926782 = 0.000001 and 1.9267844 - 1.926783 = 0.0000014, both
    // within 0.0000015. -4 against -3 differs by exactly 1, so a difference equal to the tolerance
    // passes.
    ASSERT_EQ(Run("cell Grid 2 1  1.926783 \nnear Grid 2 1 1.926782 0.0000015\n"
                  "near Grid 2 1 1.9267844 0.0000015\ncell Grid 3 2 -4\nnear Grid 3 2 -3 1\n"),
              0)
        << err.str();
}

// A press on a title cell reaches the grid's handler with the cell but selects nothing
// (the "Load..." cells of a title column); a press on a cell selects it.
TEST_F(ScriptRunnerTest, PressReachesTitleCellsWithoutSelectingThem) {
    // A press on a title cell logs only the mousedown; a press on 3,3 also selects it and makes it
    // current.
    ASSERT_EQ(Run("press Grid 0 2\npress Grid 2 0\npress Grid 3 3\n"), 0) << err.str();
    EXPECT_EQ(form.Log, (Lines{"Grid.mousedown 0,2", "Grid.mousedown 2,0", "Grid.mousedown 3,3",
                               "Grid.select 3,3"}));
    EXPECT_EQ(form.Grid.Col(), 3);
    // Column 4 lies past the grid's last column, so the press fails with status 2 even in the
    // title row.
    EXPECT_EQ(Run("press Grid 4 0\n"), 2);
    EXPECT_NE(err.str().find("cell 4,0 lies outside Grid"), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, PrintfileWritesTheLinesOfAFile) {
    kelvara::testing::TempFolder dir;
    const std::string file = dir.Write("list.txt", "first\tA\nsecond\r\nthird");
    ASSERT_EQ(Run("printfile " + file + " 2 5\nprintfile " + file + "\n"), 0) << err.str();
    EXPECT_EQ(out.str(), file + " lines=3\n" + file + "[2]=second\n" + file + "[3]=third\n" + file +
                             " lines=3\n" + file + "[1]=first\tA\n" + file + "[2]=second\n" + file +
                             "[3]=third\n");
    // A file that cannot be read stops the script with status 2.
    EXPECT_EQ(Run("printfile " + (dir / "none.txt").string() + "\n"), 2);
}

// Modifiers in any order and case; Key codes in the log: Enter 1, Delete 2, C 3,
// Other 6 (a letter without a character of its own).
TEST_F(ScriptRunnerTest, KeysWithModifiers) {
    // Modifiers are matched in any case and order. Shift adds no marker to the log, Alt+C delivers
    // a plain c, and Ctrl+A is logged as Other with no keypress.
    ASSERT_EQ(Run("key Grid shift+delete\nkey Grid Shift+Ctrl+Enter\nkey Grid alt+c\n"
                  "key Grid ctrl+a\n"),
              0)
        << err.str();
    EXPECT_EQ(form.Log, (Lines{"Grid.keydown 2", "Grid.keydown 1 ctrl", "Grid.keypress 10",
                               "Grid.keydown 3", "Grid.keypress 99", "Grid.keydown 6 ctrl"}));
}

// The clipboard is set with escapes, printed with them, and compared exactly: a
// missing final line break is a difference.
TEST_F(ScriptRunnerTest, ClipboardSetPrintExpect) {
    // In clipboard commands, the escapes \\t, \\r and \\n stand for tab, CR and LF, and print
    // writes them back escaped.
    ASSERT_EQ(Run("clipboard set 1\\t\\t3\\r\\n4\nclipboard print\n"
                  "clipboard expect 1\\t\\t3\\r\\n4\n"),
              0)
        << err.str();
    EXPECT_EQ(ui.ClipboardText(), "1\t\t3\r\n4");
    EXPECT_EQ(out.str(), "clipboard=1\\t\\t3\\r\\n4\n");
    // The extra final \\n makes the texts differ, so expect fails with status 1.
    EXPECT_EQ(Run("clipboard expect 1\\t\\t3\\r\\n4\\n\n"), 1);
    EXPECT_NE(err.str().find("expect clipboard: found"), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, ButtonsStatusBarAndMessages) {
    // print joins the status panels with " | ", which here shows three panels with only the middle
    // one set. InformBtn shows a plain message box that needs no queued answer.
    ASSERT_EQ(Run("set Edit 237\nclick CalcBtn\nprint Status\nexpect Out 237!\n"
                  "click ThrowBtn\nclick InformBtn\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "Status= | done | \nmessage: I/O error 103\n"
                         "message: ODF NOT read. Check file and type!\n");
}

TEST_F(ScriptRunnerTest, CommentsBlankLinesAndLineEndsAreSkipped) {
    // The CR before each LF is stripped, so lines ending in CR LF run like the others.
    ASSERT_EQ(Run("# a comment\n\n   \n  # indented comment\r\nset Edit 1\r\nprint Edit\r\n"), 0)
        << err.str();
    EXPECT_EQ(out.str(), "Edit=1\n");
}

TEST_F(ScriptRunnerTest, ErrorsStopTheScriptWithTheirStatusAndLine) {
    struct Case {
        const char* script;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"print Edit\nfrobnicate Edit\nprint Edit\n", 2, "line 2: unknown command frobnicate"},
        {"click NoSuchButton\n", 2, "line 1: unknown control NoSuchButton"},
        {"click HiddenBtn\n", 2, "line 1: HiddenBtn is hidden"},
        {"click Disabled\n", 2, "line 1: Disabled is disabled"},
        {"set CalcBtn 1\n", 2, "line 1: cannot type into CalcBtn"},
        {"select Kind 3\n", 2, "line 1: Kind has no item 3"},
        {"select Kind one\n", 2, "line 1: index is not a whole number: one"},
        {"cell Grid 0 1 x\n", 2, "line 1: cell 0,1 of Grid is a title cell"},
        {"cell Grid 4 1 x\n", 2, "line 1: cell 4,1 lies outside Grid"},
        {"range Grid 3 1 1 2\n", 2, "line 1: the range must run from left top to right bottom"},
        {"key Edit F5\n", 2, "line 1: unknown key F5"},
        {"key Edit super+c\n", 2, "line 1: unknown key super+c"},
        {"clipboard copy\n", 2, "line 1: unknown clipboard action copy"},
        {"key EditLabel enter\n", 2, "line 1: EditLabel takes no keys"},
        {"check Edit\n", 2, "line 1: Edit is not a check box"},
        {"click CalcBtn now\n", 2, "line 1: unexpected words: now"},
        {"answer maybe\n", 2, "line 1: unknown answer maybe"},
        {"\n# c\nexpect Edit 5\n", 1, "line 3: expect Edit: found \"\", expected \"5\""},
        {"set Edit 4\nexpect Grid 1 1 4\n", 1,
         "line 2: expect Grid[1,1]: found \"\", expected \"4\""},
        {"cell Grid 2 1 1.9267\nnear Grid 2 1 1.92678 0.00005\n", 1,
         "line 2: near Grid[2,1]: found \"1.9267\", expected 1.92678 +- 0.00005"},
        {"cell Grid 2 1 n/a\nnear Grid 2 1 0 1\n", 1, "line 2: near Grid[2,1]: found \"n/a\""},
        {"near Edit 1 1 0 1\n", 2, "line 1: Edit is no grid"},
        {"near Grid 2 1 x 1\n", 2, "line 1: near needs a number and a tolerance of 0 or more"},
        {"near Grid 2 1 0 -1\n", 2, "line 1: near needs a number and a tolerance of 0 or more"},
        {"near Grid 2 1 0\n", 2, "line 1: "},
    };
    // Every case gets its own services, form and runner, so no queued answer, log line or error
    // text carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ostringstream o, e;
        BatchUiServices u{o};
        TestForm f{u};
        ScriptRunner r{f, u, o, e};
        std::istringstream in(c.script);
        EXPECT_EQ(r.Run(in), c.status);
        EXPECT_NE(e.str().find(c.error), std::string::npos) << e.str();
    }
}

TEST_F(ScriptRunnerTest, AStoppedScriptRunsNoFurtherLine) {
    // The failed expect stops the script, so set Edit 3 never runs.
    EXPECT_EQ(Run("set Edit 1\nexpect Edit 2\nset Edit 3\n"), 1);
    EXPECT_EQ(form.Edit.Text(), "1");
}

TEST_F(ScriptRunnerTest, QueuedAnswersGoToBoxesWithAChoiceInOrder) {
    // Answers are used in order, and only by boxes with a choice: the inform box takes none, so no
    // goes to the first AskBtn and NoToAll to AskAllBtn. The later AskBtn has nothing queued and
    // takes yes.
    ASSERT_EQ(Run("answer no\nanswer NoToAll\nclick InformBtn\nclick AskBtn\nclick AskAllBtn\n"
                  "click AskBtn\nclick AskAllBtn\nanswer cancel\nclick OkCancelBtn\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "message: ODF NOT read. Check file and type!\n"
                         "question: Continue? -> no\n"
                         "question: Exit now? -> notoall\n"
                         "question: Continue? -> yes\n"
                         "question: Exit now? -> notoall\n"
                         "question: Ready? -> cancel\n");
    EXPECT_EQ(form.Log, (Lines{"AskBtn no", "AskAllBtn notoall", "AskBtn yes", "AskAllBtn notoall",
                               "OkCancelBtn cancel"}));
}

TEST_F(ScriptRunnerTest, AnAnswerThatIsNoButtonOfTheBoxStopsTheScript) {
    // The OK/Cancel box has no yes button, so the error is reported at the click line and the
    // handler logs nothing.
    EXPECT_EQ(Run("answer yes\nclick OkCancelBtn\nclick AskBtn\n"), 2);
    EXPECT_NE(err.str().find("line 2: answer \"yes\" is not a button of the question \"Ready?\""),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(form.Log.empty()) << "the handler did not go on with an answer";
}

TEST_F(ScriptRunnerTest, QueuedFilesAnswerTheChoosers) {
    // MultiSelect lets a file answer list several names separated by " | ". With no file queued,
    // the chooser cancels. The kind 2 given with data/a.tsd stays with the dialog for the later
    // open, which names no kind.
    form.OpenDialog.MultiSelect = true;
    ASSERT_EQ(Run("click OpenBtn\nfile data/a.tsd 2\nclick OpenBtn\nfile cancel\nclick OpenBtn\n"
                  "file one.epf | two words.epf\nclick OpenBtn\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "chooser: Open -> cancel\n"
                         "chooser: Open -> data/a.tsd\n"
                         "chooser: Open -> cancel\n"
                         "chooser: Open -> one.epf | two words.epf\n");
    EXPECT_EQ(form.Log, (Lines{"open cancelled", "open 1 data/a.tsd kind 2", "open cancelled",
                               "open 2 one.epf kind 2"}));
    EXPECT_EQ(form.OpenDialog.Files, (Lines{"one.epf", "two words.epf"}));
}

TEST_F(ScriptRunnerTest, AFileAnswerThatDoesNotFitTheChooserStopsTheScript) {
    // Without MultiSelect, two names do not fit the chooser; the error comes at the click line,
    // not at the file line.
    EXPECT_EQ(Run("file a.epf | b.epf\nclick OpenBtn\n"), 2);
    EXPECT_NE(err.str().find("line 2: the chooser \"Open\" takes a single file"), std::string::npos)
        << err.str();
    std::ostringstream o, e;
    BatchUiServices u{o};
    TestForm f{u};
    ScriptRunner r{f, u, o, e};
    // Kind 3 lies beyond the chooser's filters, which also stops the script with status 2.
    std::istringstream in("file a.epf 3\nclick OpenBtn\n");
    EXPECT_EQ(r.Run(in), 2);
    EXPECT_NE(e.str().find("has no kind of file 3"), std::string::npos) << e.str();
}

TEST_F(ScriptRunnerTest, AWindowAddsItsOwnCommands) {
    form.OnResize = [this] {
        form.Log.push_back("resize " + std::to_string(form.ClientWidth()) + "x" +
                           std::to_string(form.ClientHeight()));
    };
    // AddCommand registers a handler under a name. Integer reads the next word as a whole number
    // and names the missing argument when there is none, and ExpectEnd rejects extra words.
    runner.AddCommand("resize", [this](ScriptLine& line) {
        int w = line.Integer("width");
        int h = line.Integer("height");
        line.ExpectEnd();
        form.UserResize(w, h);
    });
    ASSERT_EQ(Run("resize 517 418\n"), 0) << err.str();
    EXPECT_EQ(form.Log, (Lines{"resize 517x418"}));
    EXPECT_EQ(Run("resize 517\n"), 2);
    EXPECT_NE(err.str().find("missing height"), std::string::npos);
}

TEST_F(ScriptRunnerTest, UnusedAnswersAreNotedAtTheEnd) {
    // Unused queued replies leave the status at 0, but each queue gets a note on err.
    EXPECT_EQ(Run("answer yes\nfile x.tsd\n"), 0);
    EXPECT_EQ(err.str(), "note: 1 queued answer(s) not used\n"
                         "note: 1 queued file answer(s) not used\n");
}

TEST_F(ScriptRunnerTest, AScriptFileThatCannotBeReadIsAnError) {
    // A script path that cannot be opened gives status 2.
    EXPECT_EQ(runner.RunFile("/nonexistent/folder/script.kvs"), 2);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);
}

TEST(BatchArgumentsTest, FindsTheScriptAmongTheArguments) {
    struct Case {
        Lines args;
        bool batch, valid;
        std::string script;
        Lines rest;
    };
    // --batch takes the next argument as the script, "-" included, and the other arguments stay in
    // Rest in their order; --batch with nothing after it sets Batch but not Valid.
    const Case cases[] = {
        {{}, false, true, "", {}},
        {{"Nelo"}, false, true, "", {"Nelo"}},
        {{"--batch", "run.kvs"}, true, true, "run.kvs", {}},
        {{"Nelo", "--batch", "-"}, true, true, "-", {"Nelo"}},
        {{"--batch"}, true, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        BatchArguments parsed = ParseBatchArguments(c.args);
        EXPECT_EQ(parsed.Batch, c.batch);
        EXPECT_EQ(parsed.Valid, c.valid);
        EXPECT_EQ(parsed.Script, c.script);
        EXPECT_EQ(parsed.Rest, c.rest);
    }
}

} // namespace
} // namespace kelvara::forms
