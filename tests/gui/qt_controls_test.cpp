/*
 * Checks that FormBinding gives each control of a TestForm model a Qt widget of its kind, copies
 * model state into the widgets on Refresh, and turns user input on the widgets into the model's
 * events. TestForm writes those events into its Log as strings such as "Edit.change 23". Each test
 * drives real widgets through QTest and compares the Log with the lines it expects. After changing
 * the model from code, a test calls Refresh before it reads the widgets.
 */
#include "gui/qt_controls.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "forms/test_form.hpp"

namespace kelvara::gui {
namespace {

using forms::testing::TestForm;
using Lines = std::vector<std::string>;

class QtControlsTest : public ::testing::Test {
protected:
    // Only the six named widgets are laid out directly; the others are reached as their children,
    // so Edit sits inside FirstTab. The window is shown and exposed before any simulated click or
    // focus change. The log is cleared last, so events raised while building and showing never
    // appear in a test's expected lines.
    QtControlsTest() {
        auto* layout = new QVBoxLayout(&window);
        for (const char* name : {"Pages", "Grid", "Status", "Hidden", "Disabled", "AskBtn"})
            layout->addWidget(binding.Widget(name));
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        form.Log.clear();
    }

    // Members are built in declaration order: ui before the form that takes it, and form and
    // window before the binding that takes both. They are destroyed in the reverse order, so the
    // binding goes first.
    std::ostringstream out;
    forms::BatchUiServices ui{out};
    TestForm form{ui};
    QWidget window;
    FormBinding binding{form, &window};
};

// Kind is a fixed list and Compound takes typed text. CopyItem is a menu item and so is reached as
// an action, not a widget. The model's nesting carries over, because Edit's parent widget is the
// one for FirstTab.
TEST_F(QtControlsTest, EveryControlHasAWidgetOfItsKindNamedLikeIt) {
    EXPECT_NE(binding.WidgetAs<QLineEdit>("Edit"), nullptr);
    EXPECT_NE(binding.WidgetAs<QLabel>("EditLabel"), nullptr);
    EXPECT_NE(binding.WidgetAs<QPlainTextEdit>("Notes"), nullptr);
    EXPECT_FALSE(binding.WidgetAs<QComboBox>("Kind")->isEditable());
    EXPECT_TRUE(binding.WidgetAs<QComboBox>("Compound")->isEditable());
    EXPECT_NE(binding.WidgetAs<QCheckBox>("UseOdf"), nullptr);
    EXPECT_NE(binding.WidgetAs<QRadioButton>("Reuss"), nullptr);
    EXPECT_NE(binding.WidgetAs<QGroupBox>("Model"), nullptr);
    EXPECT_NE(binding.WidgetAs<QPushButton>("CalcBtn"), nullptr);
    EXPECT_NE(binding.WidgetAs<GridWidget>("Grid"), nullptr);
    EXPECT_NE(binding.WidgetAs<QStatusBar>("Status"), nullptr);
    EXPECT_NE(binding.WidgetAs<QTabWidget>("Pages"), nullptr);
    EXPECT_NE(binding.Action("CopyItem"), nullptr);
    EXPECT_EQ(binding.Widget("Edit")->objectName(), "Edit");
    EXPECT_EQ(binding.Widget("Edit")->parentWidget(), binding.Widget("FirstTab"));
}

// Every change is made in the model first and copied by one Refresh. Item 2 of Kind shows as
// "hexagonal". The status bar has one label per panel, three here, the first 350 pixels wide. The
// Hidden control's widget is looked up as "HiddenBtn". The empty log proves that copying raises no
// events, including SetCheckedWithoutClick.
TEST_F(QtControlsTest, TheModelIsCopiedIntoTheWidgets) {
    form.Edit.SetText("2.868");
    form.Edit.SetHint("lattice parameter a");
    form.Kind.SetItemIndex(2);
    form.UseOdf.SetCheckedWithoutClick(true);
    form.Reuss.SetChecked(true);
    form.Notes.SetText("Fe\nbcc");
    form.Status.SetPanelText(0, "NO ODF loaded.");
    form.Hidden.SetVisible(true);
    form.Disabled.SetEnabled(true);
    form.CalcBtn.SetCaption("Calc Stress");
    binding.Refresh();
    EXPECT_EQ(binding.WidgetAs<QLineEdit>("Edit")->text(), "2.868");
    EXPECT_EQ(binding.Widget("Edit")->toolTip(), "lattice parameter a");
    EXPECT_EQ(binding.WidgetAs<QComboBox>("Kind")->currentText(), "hexagonal");
    EXPECT_TRUE(binding.WidgetAs<QCheckBox>("UseOdf")->isChecked());
    EXPECT_TRUE(binding.WidgetAs<QRadioButton>("Reuss")->isChecked());
    EXPECT_FALSE(binding.WidgetAs<QRadioButton>("Kroener")->isChecked());
    EXPECT_EQ(binding.WidgetAs<QPlainTextEdit>("Notes")->toPlainText(), "Fe\nbcc");
    EXPECT_EQ(binding.WidgetAs<QPushButton>("CalcBtn")->text(), "Calc Stress");
    EXPECT_TRUE(binding.Widget("HiddenBtn")->isVisible());
    EXPECT_TRUE(binding.Widget("Disabled")->isEnabled());
    auto labels = binding.Widget("Status")->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0]->text(), "NO ODF loaded.");
    EXPECT_EQ(labels[0]->width(), 350);
    form.Hidden.SetVisible(false);
    binding.Refresh();
    EXPECT_FALSE(binding.Widget("HiddenBtn")->isVisible());
    EXPECT_TRUE(form.Log.empty()) << "copying into widgets raises no model event";
}

// Making page 0 active and refreshing puts Edit and CalcBtn on the current tab. Each typed key
// raises one change event carrying the text so far. The form's click handling fills Out and status
// panel 1, and the widgets show that with no Refresh in the test.
TEST_F(QtControlsTest, TypingAndClickingRaiseTheModelsEventsAndShowTheResults) {
    form.Pages.SetActivePageIndex(0);
    binding.Refresh();
    auto* edit = binding.WidgetAs<QLineEdit>("Edit");
    edit->setFocus();
    QTest::keyClicks(edit, "237");
    EXPECT_EQ(form.Edit.Text(), "237");
    QTest::mouseClick(binding.WidgetAs<QPushButton>("CalcBtn"), Qt::LeftButton);
    EXPECT_EQ(form.Log, (Lines{"Edit.change 2", "Edit.change 23", "Edit.change 237",
                               "Edit.exit 237", "CalcBtn.click"}))
        << "the focus leaves the field for the button before its click";
    EXPECT_EQ(binding.WidgetAs<QLineEdit>("Out")->text(), "237!");
    EXPECT_EQ(binding.Widget("Status")->findChildren<QLabel*>()[1]->text(), "done");
}

// Return gives a keydown with model key 1 (Enter) and a keypress with character 13.
TEST_F(QtControlsTest, EnterInAFieldGoesToItsKeyEvents) {
    auto* edit = binding.WidgetAs<QLineEdit>("Edit");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.Log, (Lines{"Edit.keydown 1", "Edit.keypress 13"}));
}

// The activated signal is emitted directly instead of opening the popup, and Kind raises a click
// and then a change carrying the item's text. Page 1 is made current before Reuss is clicked. Only
// one "Reuss.click" is expected, so a second click on a radio that is already on raises nothing.
// Changing the tab in the widget raises Pages.change.
TEST_F(QtControlsTest, ListsChecksRadiosAndTabs) {
    emit binding.WidgetAs<QComboBox>("Kind")->activated(0);
    QTest::mouseClick(binding.WidgetAs<QCheckBox>("UseOdf"), Qt::LeftButton);
    form.Pages.SetActivePageIndex(1);
    binding.Refresh();
    QTest::mouseClick(binding.WidgetAs<QRadioButton>("Reuss"), Qt::LeftButton);
    EXPECT_FALSE(binding.WidgetAs<QRadioButton>("Kroener")->isChecked());
    QTest::mouseClick(binding.WidgetAs<QRadioButton>("Reuss"), Qt::LeftButton);
    EXPECT_TRUE(binding.WidgetAs<QRadioButton>("Reuss")->isChecked())
        << "clicking the choice that is on leaves it on";
    binding.WidgetAs<QTabWidget>("Pages")->setCurrentIndex(0);
    EXPECT_EQ(form.Log, (Lines{"Kind.click 0", "Kind.change isotropic", "UseOdf.click 1",
                               "Reuss.click", "Pages.change 0"}));
    EXPECT_TRUE(form.UseOdf.Checked());
}

// The model's column 0 and row 0 are title cells, so model cell (col, row) is table item (col - 1,
// row - 1). SetCells(0, 2) names the header of table row 1, and SetCells(2, 2) fills item(1, 1).
// The drag from item (1, 1) to (2, 2) gives the model rectangle {2, 2, 3, 3}, with current cell 2,
// 2.
TEST_F(QtControlsTest, GridShowsTitlesInItsHeadersAndSelectsThroughTheModel) {
    auto* grid = binding.WidgetAs<GridWidget>("Grid");
    form.Grid.SetCells(0, 2, "row 2");
    form.Grid.SetCells(2, 2, "7.5");
    binding.Refresh();
    ASSERT_EQ(grid->columnCount(), 3);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "b");
    EXPECT_EQ(grid->verticalHeaderItem(1)->text(), "row 2");
    EXPECT_EQ(grid->item(1, 1)->text(), "7.5");

    QRect from = grid->visualItemRect(grid->item(1, 1));
    QRect to = grid->visualRect(grid->model()->index(2, 2));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from.center());
    // The move is built by hand so that it carries the held left button, which extends the
    // selection while dragging.
    QMouseEvent move(QEvent::MouseMove, QPointF(to.center()),
                     grid->viewport()->mapToGlobal(QPointF(to.center())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to.center());
    EXPECT_EQ(form.Grid.Selection(), (forms::GridRect{2, 2, 3, 3}));
    EXPECT_EQ(form.Grid.Col(), 2);
    EXPECT_EQ(form.Grid.Row(), 2);
    EXPECT_EQ(grid->selectedRanges().size(), 1);
    EXPECT_EQ(grid->selectedRanges()[0].rowCount(), 2);

    // Ctrl+C is logged as a keydown with the ctrl flag and as a keypress of 3, the control
    // character of Ctrl+C.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.Log, (Lines{"Grid.mousedown 2,2", "Grid.select 2,2", "Grid.keydown 3 ctrl",
                               "Grid.keypress 3"}));
}

// The title cells are the table's headers; a press on one reaches the model's mouse
// event with the title cell (as the "Load... " cells of a title column need) and
// moves no current cell.
TEST_F(QtControlsTest, APressOnATitleCellReachesTheModel) {
    auto* grid = binding.WidgetAs<GridWidget>("Grid");
    QHeaderView* rows = grid->verticalHeader();
    QHeaderView* cols = grid->horizontalHeader();
    // The press is 3 pixels into header section 1, the second table row, which is model cell 0,2.
    // Likewise, column section 2 is model cell 3,0. The current cell stays at 1,1.
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + 3));
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {},
                        QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + 3));
    QTest::mousePress(cols->viewport(), Qt::LeftButton, {},
                      QPoint(cols->sectionViewportPosition(2) + 3, cols->height() / 2));
    QTest::mouseRelease(cols->viewport(), Qt::LeftButton, {},
                        QPoint(cols->sectionViewportPosition(2) + 3, cols->height() / 2));
    EXPECT_EQ(form.Log, (Lines{"Grid.mousedown 0,2", "Grid.mousedown 3,0"}));
    EXPECT_EQ(form.Grid.Col(), 1);
    EXPECT_EQ(form.Grid.Row(), 1);
}

TEST_F(QtControlsTest, TypingIntoAGridCellEditsTheModelAndEnterFollows) {
    auto* grid = binding.WidgetAs<GridWidget>("Grid");
    // A one-cell selection at 1,1 makes that cell current, so the typed key edits it.
    form.Grid.SetSelection({1, 1, 1, 1});
    binding.Refresh();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_5);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "a typed character opens the cell editor";
    // Return commits the editor first, so the model logs "Grid.edit" before the Return's own
    // keydown and keypress.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(form.Grid.Cells(1, 1), "5");
    // Key codes: Other = 6, Enter = 1 (Key enum); CR = 13.
    EXPECT_EQ(form.Log,
              (Lines{"Grid.keydown 6", "Grid.edit 1,1 5", "Grid.keydown 1", "Grid.keypress 13"}));
}

TEST_F(QtControlsTest, AMemoTypedIntoChangesTheModelsLines) {
    auto* memo = binding.WidgetAs<QPlainTextEdit>("Notes");
    memo->setFocus();
    // Return in the memo starts a new line, so the model holds two lines, not one line with a
    // break.
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    EXPECT_EQ(form.Notes.Lines(), (Lines{"a", "b"}));
}

TEST_F(QtControlsTest, ANameLongerThanItsListShowsItsBeginning) {
    // Put in as the text, and as the chosen one of new items (the list is rebuilt).
    auto* compound = binding.WidgetAs<QComboBox>("Compound");
    const std::string name = "alpha-Fe (ferritic steel), cold rolled 80 %, annealed";
    // Two ways to set the long name: as plain text, or by rebuilding the items and choosing the
    // first one. Before each, "iron" is set and refreshed, so that each way really changes the
    // shown text.
    const std::function<void()> putIn[] = {[&] { form.Compound.SetText(name); },
                                           [&] {
                                               form.Compound.SetItems({name, "nickel"});
                                               form.Compound.SetItemIndex(0);
                                           }};
    for (const auto& put : putIn) {
        form.Compound.SetText("iron");
        binding.Refresh();
        put();
        binding.Refresh();
        // The field must be narrower than the name. Otherwise the cursor check below could not
        // tell whether the beginning or the end is shown.
        ASSERT_LT(
            compound->lineEdit()->width(),
            compound->lineEdit()->fontMetrics().horizontalAdvance(QString::fromStdString(name)));
        EXPECT_EQ(compound->lineEdit()->cursorPosition(), 0);
        EXPECT_EQ(compound->currentText().toStdString(), name);
    }
}

TEST_F(QtControlsTest, AModelParentChangeMovesTheWidget) {
    QWidget* moved = nullptr;
    // OnReparent reports the control and the widget it was moved under.
    binding.OnReparent = [&](forms::Control&, QWidget* parent) { moved = parent; };
    form.Compound.SetParent(&form.SecondTab);
    binding.Refresh();
    EXPECT_EQ(binding.Widget("Compound")->parentWidget(), binding.Widget("SecondTab"));
    EXPECT_EQ(moved, binding.Widget("SecondTab"));
}

TEST_F(QtControlsTest, TypedListTextMenuItemsAndRadioGroupChoicesReachTheModel) {
    auto* compound = binding.WidgetAs<QComboBox>("Compound");
    compound->lineEdit()->setFocus();
    // The change events carry item index -1, because the typed text is no item of the list.
    QTest::keyClicks(compound->lineEdit(), "st"); // no item begins so: nothing is completed
    EXPECT_EQ(form.Compound.Text(), "st");
    binding.Action("CopyItem")->trigger();
    form.Pages.SetActivePageIndex(1);
    binding.Refresh();
    // The Model group has three choices. Before the click, choice 2 was on, as the message below
    // notes.
    auto choices = binding.Widget("Model")->findChildren<QRadioButton*>();
    ASSERT_EQ(choices.size(), 3);
    QTest::mouseClick(choices[0], Qt::LeftButton);
    EXPECT_TRUE(choices[0]->isChecked());
    EXPECT_FALSE(choices[2]->isChecked()) << "the model turned the former choice off";
    EXPECT_EQ(form.Log, (Lines{"Compound.change -1 s", "Compound.change -1 st", "CopyItem.click",
                               "Model.click 0"}));
}

TEST(KeyStrokeTest, QtKeysBecomeTheModelsKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        forms::Key expected;
        bool ctrl;
    };
    // Return and the keypad's Enter both become Enter, the Control modifier sets Ctrl, and F5 has
    // no model key, so it becomes Other.
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier, forms::Key::Enter, false},
                          {Qt::Key_Enter, Qt::ControlModifier, forms::Key::Enter, true},
                          {Qt::Key_Delete, Qt::NoModifier, forms::Key::Delete, false},
                          {Qt::Key_V, Qt::ControlModifier, forms::Key::V, true},
                          {Qt::Key_F5, Qt::NoModifier, forms::Key::Other, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        forms::KeyStroke stroke = KeyStrokeOf(c.key, c.modifiers);
        EXPECT_EQ(stroke.key, c.expected);
        EXPECT_EQ(stroke.Ctrl, c.ctrl);
    }
}

} // namespace
} // namespace kelvara::gui
