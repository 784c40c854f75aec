/*
 * Tests form controls driven from code and by simulated user input. TestForm's handlers append
 * lines to form.Log, and BatchUiServices writes message boxes to out, so each test reads its
 * results from those two places. Setters called from code must stay silent, while the User* calls
 * raise the events a person would. Further tests cover radio groups, boxes that hide or disable
 * their contents, lookup by name, grid resizing and selection, memo lines, list indexes,
 * exceptions in handlers, key characters and file filter text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "forms/test_form.hpp"

namespace kelvara::forms {
namespace {

using testing::TestForm;

class ControlTest : public ::testing::Test {
protected:
    std::ostringstream out;
    BatchUiServices ui{out};
    TestForm form{ui};
};

TEST_F(ControlTest, ValuesSetFromCodeRaiseNoEvent) {
    form.Edit.SetText("2.868");
    form.Kind.SetItemIndex(0);
    form.Compound.SetText("nickel");
    form.Notes.SetText("a\nb");
    form.Model.SetItemIndex(0);
    form.Reuss.SetChecked(true);
    form.Pages.SetActivePageIndex(1);
    form.Grid.SetCells(1, 1, "x");
    form.Grid.SetSelection({1, 1, 2, 2});
    // SetCheckedWithoutClick is the silent check-box setter; plain SetChecked clicks, as the next
    // test shows.
    form.UseOdf.SetCheckedWithoutClick(true);
    form.Status.SetPanelText(0, "NO ODF loaded.");
    EXPECT_TRUE(form.Log.empty()) << form.Log.front();
    EXPECT_EQ(out.str(), "");
}

TEST_F(ControlTest, TickingACheckBoxFromCodeClicksOnlyWhenTheStateChanges) {
    // The second call finds the box already ticked, so only two clicks are logged, and each one
    // ends with the new state.
    form.UseOdf.SetChecked(true);
    form.UseOdf.SetChecked(true);
    form.UseOdf.SetChecked(false);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"UseOdf.click 1", "UseOdf.click 0"}));
    // The last SetChecked left the box unticked, so the user's click toggles it on.
    form.UseOdf.UserClick();
    EXPECT_TRUE(form.UseOdf.Checked());
}

TEST_F(ControlTest, RadioButtonsOfOneBoxExcludeEachOther) {
    // other sits in SecondTab, a different box, so it forms its own group; the assert needs
    // Kroener to start out checked in TestForm.
    RadioButton other{form.SecondTab, "Other", "Other"};
    other.SetChecked(true);
    ASSERT_TRUE(form.Kroener.Checked());
    form.Reuss.UserClick();
    EXPECT_TRUE(form.Reuss.Checked());
    EXPECT_FALSE(form.Kroener.Checked());
    EXPECT_TRUE(other.Checked()) << "a radio button in another box belongs to another group";
    form.Reuss.UserClick(); // already on: no second event
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Reuss.click"}));
    // SetChecked from code also clears the other buttons of the group, just as a user click does.
    form.Kroener.SetChecked(true);
    EXPECT_FALSE(form.Reuss.Checked());
}

TEST_F(ControlTest, ABoxHidesAndDisablesWhatItHolds) {
    // IsShowing and IsUsable combine a control's own flag with those of every box around it, while
    // Visible reports only its own flag: HiddenBtn is visible itself but sits in the hidden box
    // Hidden.
    EXPECT_FALSE(form.HiddenBtn.IsShowing());
    EXPECT_TRUE(form.HiddenBtn.Visible());
    form.Hidden.SetVisible(true);
    EXPECT_TRUE(form.HiddenBtn.IsShowing());
    EXPECT_TRUE(form.HiddenBtn.IsUsable());
    form.Hidden.SetEnabled(false);
    EXPECT_TRUE(form.HiddenBtn.IsShowing());
    EXPECT_FALSE(form.HiddenBtn.IsUsable());
    // Disabled is switched off on its own account, not through a surrounding box.
    EXPECT_FALSE(form.Disabled.IsUsable());
}

TEST_F(ControlTest, ControlsAreFoundByNameAndNamesAreUnique) {
    EXPECT_EQ(form.FindControl("Edit"), &form.Edit);
    EXPECT_EQ(form.FindControlAs<TextGrid>("Grid"), &form.Grid);
    EXPECT_EQ(form.FindControlAs<TextGrid>("Edit"), nullptr);
    EXPECT_EQ(form.FindControl("Nothing"), nullptr);
    // A second control named Edit on the same form throws logic_error, so each name stays unique.
    EXPECT_THROW((Button{form, "Edit"}), std::logic_error);
    {
        // The button registers its name when it is built and removes it when it is destroyed, so
        // the lookup after the scope finds nothing.
        Button temporary{form, "Temporary"};
        EXPECT_EQ(form.FindControl("Temporary"), &temporary);
    }
    EXPECT_EQ(form.FindControl("Temporary"), nullptr);
}

TEST_F(ControlTest, GridResizeKeepsTheRemainingCells) {
    TextGrid& g = form.Grid;
    g.SetCells(3, 3, "corner");
    g.SetCells(1, 2, "kept");
    g.SetSelection({2, 2, 3, 3});
    g.SetColCount(6);
    g.SetRowCount(7);
    EXPECT_EQ(g.Cells(3, 3), "corner");
    EXPECT_EQ(g.Cells(1, 2), "kept");
    EXPECT_EQ(g.Cells(5, 6), "");
    // Shrinking to 3 columns and 3 rows leaves valid indexes 0 to 2, which cuts cell 3,3; the
    // selection and the current column are clamped into the smaller grid.
    g.SetColCount(3);
    g.SetRowCount(3);
    EXPECT_EQ(g.Cells(1, 2), "kept");
    EXPECT_EQ(g.Cells(3, 3), "") << "outside the grid every cell is empty";
    g.SetColCount(4);
    g.SetRowCount(4);
    EXPECT_EQ(g.Cells(3, 3), "") << "shrinking forgets the cut cells";
    EXPECT_LE(g.Selection().Right, 2);
    EXPECT_LE(g.Col(), 2);
    // Writes outside the current size are dropped, and reads there return an empty text.
    g.SetCells(9, 9, "ignored");
    EXPECT_EQ(g.Cells(9, 9), "");
}

TEST_F(ControlTest, MovingTheCurrentCellIsACellSelectionThatMayBeRefused) {
    TextGrid& g = form.Grid;
    g.SetSelection({1, 1, 3, 2});
    // SetRow moves the current cell along the same path as a user selection: OnSelectCell fires
    // for 1,3 and the range collapses to that single cell.
    g.SetRow(3);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Grid.select 1,3"}));
    EXPECT_EQ(g.Selection(), (GridRect{1, 3, 1, 3}));
    // A handler that sets allow to false refuses the move, so the current cell stays at 1,3.
    g.OnSelectCell = [](int, int, bool& allow) { allow = false; };
    g.MoveTo(2, 2);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 3);
}

TEST_F(ControlTest, DraggingSpansFromThePressedCellWhichStaysCurrent) {
    TextGrid& g = form.Grid;
    // The pressed cell 3,3 is the anchor; dragging to 1,2 spans the rectangle between the two
    // cells while the current cell stays at the anchor.
    g.UserMouseDown(3, 3);
    g.UserDragTo(1, 2);
    EXPECT_EQ(g.Selection(), (GridRect{1, 2, 3, 3}));
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 3);
    g.UserDragTo(0, 0); // title cells are not selected
    EXPECT_EQ(g.Selection(), (GridRect{1, 2, 3, 3}));
    // These options turn range selection off, so a later drag leaves the selection as it was.
    g.SetOptions({true, false, true, true});
    g.UserDragTo(3, 1);
    EXPECT_EQ(g.Selection(), (GridRect{1, 2, 3, 3}))
        << "without range selection a drag selects nothing";
}

TEST_F(ControlTest, MemoTextSplitsIntoLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // CR LF counts as one break, and a final break adds no empty line, but an empty line before it
    // stays: "a\n\n" gives "a" and "". Empty text gives no lines at all.
    const Case cases[] = {{"", {}},
                          {"one", {"one"}},
                          {"a\nb", {"a", "b"}},
                          {"a\r\nb\r\n", {"a", "b"}},
                          {"a\n\n", {"a", ""}},
                          {"\n", {""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form.Notes.SetText(c.text);
        EXPECT_EQ(form.Notes.Lines(), c.lines);
    }
    // SetLines joins the lines with a lone LF and adds no final break.
    form.Notes.SetLines({"x", "y"});
    EXPECT_EQ(form.Notes.Text(), "x\ny");
}

TEST_F(ControlTest, ListTextAndIndexFollowEachOther) {
    // SetText looks the name up case-sensitively in the items, where nickel is 1 and iron is 0;
    // when the name is absent, it sets the index to -1 and keeps the typed text.
    form.Compound.SetText("nickel");
    EXPECT_EQ(form.Compound.ItemIndex(), 1);
    form.Compound.SetText("Nickel");
    EXPECT_EQ(form.Compound.ItemIndex(), -1) << "names compare case-sensitively";
    EXPECT_EQ(form.Compound.Text(), "Nickel");
    form.Compound.SetItemIndex(0);
    EXPECT_EQ(form.Compound.Text(), "iron");
    form.Compound.SetItemIndex(5);
    EXPECT_EQ(form.Compound.ItemIndex(), -1);
    EXPECT_EQ(form.Compound.Text(), "") << "an index outside the list empties the text";
    // SetItems drops a selected index that no longer fits the new list.
    form.Kind.SetItems({"one"});
    EXPECT_EQ(form.Kind.ItemIndex(), -1) << "the selected item 1 no longer exists";
}

TEST_F(ControlTest, AnExceptionInAHandlerBecomesAnErrorBox) {
    // The click catches the handler's exception and shows its text in one message box instead of
    // letting it leave UserClick.
    form.ThrowBtn.UserClick();
    EXPECT_EQ(out.str(), "message: I/O error 103\n");
}

TEST_F(ControlTest, AnExceptionInANestedHandlerEndsTheOuterOneToo) {
    form.UseOdf.OnClick = [] { throw std::runtime_error("inner"); };
    bool rest = false;
    // The exception thrown by UseOdf's click travels up through SetChecked and ends CalcBtn's
    // handler as well, so rest stays false and only one box appears.
    form.CalcBtn.OnClick = [&] {
        form.UseOdf.SetChecked(true);
        rest = true;
    };
    form.CalcBtn.UserClick();
    EXPECT_FALSE(rest);
    EXPECT_EQ(out.str(), "message: inner\n") << "one box, from the outermost handler";
    // UseOdf is already ticked now, so SetChecked(true) raises no click; the handler runs to its
    // end and shows no new message.
    form.CalcBtn.UserClick(); // the form is ready for the next event
    EXPECT_EQ(out.str(), "message: inner\n");
    EXPECT_TRUE(rest);
}

TEST_F(ControlTest, AnAbortOfTheRunIsNoMessage) {
    // UiAbort passes through the click with no message box, so it can end a whole run.
    form.CalcBtn.OnClick = [] { throw UiAbort("stop"); };
    EXPECT_THROW(form.CalcBtn.UserClick(), UiAbort);
    EXPECT_EQ(out.str(), "");
    std::ostringstream other;
    BatchUiServices otherUi{other};
    // RunHandler is the same wrapper without a control: any other exception becomes one message on
    // the services it is given.
    RunHandler(otherUi, [] { throw std::runtime_error("free"); });
    EXPECT_EQ(other.str(), "message: free\n");
}

TEST_F(ControlTest, TextFieldKeysActOnTheWholeTextUnlessAHandlerTakesThem) {
    form.Edit.SetText("237");
    // Ctrl+C copies the whole text, not a selection, and Delete clears all of it.
    form.Edit.UserKey({Key::C, true});
    EXPECT_EQ(ui.ClipboardText(), "237");
    form.Edit.UserKey({Key::Delete});
    EXPECT_EQ(form.Edit.Text(), "");
    // Paste keeps only the first line of the clipboard, tab included, because an edit field holds
    // one line.
    ui.SetClipboardText("141\tsecond\nnext line");
    form.Edit.UserKey({Key::V, true});
    EXPECT_EQ(form.Edit.Text(), "141\tsecond");
    form.Edit.UserKey({Key::X, true});
    EXPECT_EQ(form.Edit.Text(), "");
    EXPECT_EQ(ui.ClipboardText(), "141\tsecond");
    form.Edit.SetText("kept");
    // OnKeyDown sees the stroke first and can swallow it by setting key to None, so Delete then
    // leaves the text alone.
    form.Edit.OnKeyDown = [](KeyStroke& k) { k.key = Key::None; };
    form.Edit.UserKey({Key::Delete});
    EXPECT_EQ(form.Edit.Text(), "kept");
}

TEST(KeyCharTest, KeysDeliverTheirControlCharacters) {
    struct Case {
        KeyStroke stroke;
        char expected;
    };
    // Character codes of the keyboard: CR 13, LF 10, ^C 3, ^X 24, ^V 22.
    const Case cases[] = {{{Key::Enter}, 13},     {{Key::Enter, true}, 10}, {{Key::C, true}, 3},
                          {{Key::X, true}, 24},   {{Key::V, true}, 22},     {{Key::Delete}, 0},
                          {{Key::C, false}, 'c'}, {{Key::Other}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stroke.key));
        // A plain C gives a lower-case c, and keys without a character of their own, Delete and
        // Other, give 0.
        EXPECT_EQ(KeyChar(c.stroke), c.expected);
    }
}

TEST(FilterTextTest, SplitsDescriptionsAndPatterns) {
    // Descriptions and patterns alternate, separated by |. A trailing | adds nothing, a
    // description without a pattern gets "*", and empty text gives no filters.
    EXPECT_EQ(ParseFilterText("worksheet data|*.tsd|"),
              (std::vector<FileFilter>{{"worksheet data", "*.tsd"}}));
    EXPECT_EQ(ParseFilterText("Popla pole figure format|*.epf;*.cpf|misorientation file|*.dat"),
              (std::vector<FileFilter>{{"Popla pole figure format", "*.epf;*.cpf"},
                                       {"misorientation file", "*.dat"}}));
    EXPECT_EQ(ParseFilterText("any"), (std::vector<FileFilter>{{"any", "*"}}));
    EXPECT_TRUE(ParseFilterText("").empty());
}

} // namespace
} // namespace kelvara::forms
