#include "gui/kelvara_window.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <sstream>

#include "files/worksheet_file.hpp"
#include "forms/batch_ui_services.hpp"
#include "gui/picture_renderer.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/sin2psi_picture.hpp"
#include "support/temp_folder.hpp"

namespace kelvara::gui {
namespace {

namespace fs = std::filesystem;

// A program folder of its own with the shipped material database, so that
// closing the window writes no settings beside the build's programs.
class KelvaraWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path database = fs::path(KELVARA_PROGRAM_DIR) / "dravelle.dat";
        if (fs::exists(database))
            fs::copy_file(database, folder_ / "dravelle.dat", fs::copy_options::overwrite_existing);
    }
    kelvara::testing::TempFolder temp_{"kelvara_window"};
    const fs::path folder_ = temp_.Path();
};

// Saves a picture of the window for the README when KELVARA_SCREENSHOTS is set.
void SaveScreenshot(QWidget& window, const QString& name) {
    if (!qEnvironmentVariableIsSet("KELVARA_SCREENSHOTS")) return;
    QDir().mkpath(KELVARA_SCREENSHOT_DIR);
    window.grab().save(QString(KELVARA_SCREENSHOT_DIR) + "/" + name);
}

// Shows the window, 800 pixels high and `width` wide, on tab `tab` of its pages.
void ShowOnTab(KelvaraWindow& window, int width, int tab) {
    window.resize(width, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Binding().WidgetAs<QTabWidget>("PageControl1")->setCurrentIndex(tab);
}

// Puts the cells of a worksheet of tests/scenarios into the window's worksheet (the
// cells only: the fix/free boxes and the layout box stay as they are).
void PutScenarioWorksheet(mainform::TMainForm& form, const char* name) {
    const fs::path sheet =
        fs::path(KELVARA_SCREENSHOT_DIR).parent_path().parent_path() / "tests" / "scenarios" / name;
    files::WorksheetTable table;
    files::CopyWorksheetCells(form.StrainGrid, table);
    ASSERT_EQ(files::LoadWorksheetFile(sheet, table).status, files::WorksheetLoadStatus::Loaded);
    files::CopyWorksheetCells(table, form.StrainGrid);
}

// Every visible widget of a kind that shows a text gets at least the room it asks for.
void ExpectNothingClipped(QWidget* page, const std::string& tab) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page)) continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QLineEdit*>(w))
            continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)
            continue; // the line edit inside an editable list is sized by the list
        QSize hint = w->minimumSizeHint();
        EXPECT_GE(w->width(), hint.width())
            << tab << ": " << w->metaObject()->className() << " " << w->objectName().toStdString()
            << " "
            << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text().toStdString() : "");
        EXPECT_GE(w->height(), hint.height()) << tab << ": " << w->objectName().toStdString();
    }
}

TEST_F(KelvaraWindowTest, CalcDecShowsTheSameResultAsTheWindowLogicAlone) {
    std::ostringstream out;
    forms::BatchUiServices batchUi(out);
    mainform::TMainForm reference(batchUi, folder_, {});
    reference.CalcKELVARABtn.UserClick();

    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {});
    KelvaraWindow window(form, ui);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* s1 = window.Binding().WidgetAs<QLineEdit>("s1Edit");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->text(), "0");
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("CalcKELVARABtn"), Qt::LeftButton);
    EXPECT_NE(s1->text(), "0");
    EXPECT_EQ(s1->text().toStdString(), reference.s1Edit.Text());
    EXPECT_EQ(window.Binding().WidgetAs<QLineEdit>("s2Edit")->text().toStdString(),
              reference.s2Edit.Text());
}

TEST_F(KelvaraWindowTest, EveryTabFitsTheWindowAndTheHiddenFunctionsToo) {
    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {"Nelo"});
    KelvaraWindow window(form, ui);
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.windowTitle().startsWith("Kelvara"));
    auto* tabs = window.Binding().WidgetAs<QTabWidget>("PageControl1");
    const char* names[] = {"isotropic", "stress", "settings", "texture"};
    for (bool hidden : {false, true}) {
        if (hidden) {
            tabs->setCurrentIndex(2);
            window.Binding().WidgetAs<QCheckBox>("ShowHiddenFunctions")->click();
            ASSERT_TRUE(form.ShowHiddenFunctions.Checked());
        }
        for (int i = 0; i < 4; ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(50); // layouts, scroll bars and the window's resize event settle
            ExpectNothingClipped(tabs->widget(i),
                                 std::string(names[i]) + (hidden ? "+hidden" : ""));
            EXPECT_LE(window.width(), 1280) << "the window had to grow for tab " << names[i];
            EXPECT_LE(window.height(), 800) << "the window had to grow for tab " << names[i];
            // The first tab has no hidden functions: one picture of it is enough.
            if (!(hidden && i == 0))
                SaveScreenshot(window,
                               QString("kelvara_") + names[i] + (hidden ? "_hidden" : "") + ".png");
        }
    }
}

TEST_F(KelvaraWindowTest, TheMaterialListFollowsTheTabs) {
    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {});
    KelvaraWindow window(form, ui);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* tabs = window.Binding().WidgetAs<QTabWidget>("PageControl1");
    QWidget* names = window.Binding().Widget("CompoundNameBox");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(names->parentWidget(), window.Binding().Widget("AnElConstBox"));
    EXPECT_TRUE(names->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(names->parentWidget(), window.Binding().Widget("CompoundGroupBox"));
    EXPECT_TRUE(names->isVisible());
}

// The worksheet trades blocks with the system clipboard as a spreadsheet does: a
// block a spreadsheet put there (CR LF, an empty cell) pastes with Ctrl+V into the
// cells from the current one on, and a block selected with the mouse goes back with
// Ctrl+C as TAB-separated lines.
TEST_F(KelvaraWindowTest, WorksheetTradesBlocksWithTheSystemClipboard) {
    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {});
    KelvaraWindow window(form, ui);
    ASSERT_NO_FATAL_FAILURE(ShowOnTab(window, 1280, 1));
    auto* grid = window.Binding().WidgetAs<GridWidget>("StrainGrid");
    ASSERT_NE(grid, nullptr);
    QWidget* cells = grid->viewport();
    // Centre of model cell (col, row) in the table's viewport.
    auto at = [grid](int col, int row) {
        return grid->visualRect(grid->model()->index(grid->TableRow(row), grid->TableCol(col)))
            .center();
    };

    QGuiApplication::clipboard()->setText("1\t2 1 1\t0\t\t1.1702\r\n"
                                          "2\t2 1 1\t45\t30\t1.1707\r\n");
    QTest::mouseClick(cells, Qt::LeftButton, {}, at(1, 1));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.StrainGrid.Cells(4, 1), "");
    EXPECT_EQ(form.StrainGrid.Cells(5, 1), "1.1702");
    EXPECT_EQ(grid->item(grid->TableRow(2), grid->TableCol(4))->text(), "30");

    QTest::mousePress(cells, Qt::LeftButton, {}, at(1, 1));
    QTest::mouseMove(cells, at(3, 2));
    QTest::mouseMove(cells, at(5, 2));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, at(5, 2));
    EXPECT_EQ(form.StrainGrid.Selection(), (forms::GridRect{1, 1, 5, 2}));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "1\t2 1 1\t0\t\t1.1702\n2\t2 1 1\t45\t30\t1.1707\n");

    // A formula typed into the cell editor and confirmed with Ctrl+Enter.
    QTest::mousePress(cells, Qt::LeftButton, {}, at(6, 1));
    QTest::mouseMove(cells, at(6, 2));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, at(6, 2));
    // The first key opens the cell editor, the others go to it.
    for (char c : std::string("=E1*1E-3"))
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.StrainGrid.Cells(6, 1), "0.001170");
    EXPECT_EQ(form.StrainGrid.Cells(6, 2), "0.001171");
    EXPECT_EQ(grid->item(grid->TableRow(2), grid->TableCol(6))->text(), "0.001171");
    SaveScreenshot(window, "kelvara_worksheet_paste.png");
}

} // namespace
} // namespace kelvara::gui

namespace kelvara::gui {
namespace {

// A worksheet of two datasets through Calc DEC and Calc Stress in the real window: the
// table under the worksheet shows each dataset's stresses as the worksheet does.
TEST_F(KelvaraWindowTest, TheStressTabShowsTheResultsOfAWorksheet) {
    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {});
    KelvaraWindow window(form, ui);
    ASSERT_NO_FATAL_FAILURE(ShowOnTab(window, 1280, 1));
    PutScenarioWorksheet(form, "analysis_story.tsd");
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("FijBtn"), Qt::LeftButton);
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("StressBtn"), Qt::LeftButton);
    QTest::qWait(50);
    ASSERT_EQ(form.StressResultGrid.RowCount(), 3);
    EXPECT_EQ(form.StressResultGrid.Cells(2, 1),
              form.StrainGrid.Cells(form.GetStringGridColNum("sig_xx"), 1));
    EXPECT_TRUE(window.Binding().Widget(form.StressResultGrid)->isVisible());
    SaveScreenshot(window, "kelvara_stress_results.png");
}

// The sin^2(psi) plot beside the worksheet, after Calc Stress of a worksheet with
// psi-splitting: the panel shows the picture of the window logic for the current row's
// dataset, pixel for pixel, in one colour per azimuth, and follows the selection.
TEST_F(KelvaraWindowTest, ThePlotPanelShowsTheCurrentDataset) {
    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {});
    KelvaraWindow window(form, ui);
    ASSERT_NO_FATAL_FAILURE(ShowOnTab(window, 1600, 1));
    PutScenarioWorksheet(form, "sin2psi_splitting.tsd");
    // What loading the file sets: the DEC layout and its free shear stresses.
    form.UseFij.SetCheckedWithoutClick(false);
    form.sig13box.SetCheckedWithoutClick(false);
    form.sig23box.SetCheckedWithoutClick(false);
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("StressBtn"), Qt::LeftButton);
    QWidget* plot = window.Binding().Widget(form.Sin2PsiBox);
    for (int row : {1, 2}) {
        form.StrainGrid.SetRow(row);
        window.Binding().Refresh();
        QTest::qWait(50);
        ASSERT_GE(plot->width(), 300);
        const QImage shown = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = PictureImage(form.Sin2PsiPlotPicture(plot->width(), plot->height()))
                                    .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), expected.size());
        EXPECT_TRUE(shown == expected) << "row " << row;
        for (std::size_t azimuth : {0u, 1u}) {
            const forms::PictureColor c = mainform::AzimuthColor(azimuth);
            bool found = false;
            for (int y = 0; y < shown.height() && !found; ++y)
                for (int x = 0; x < shown.width() && !found; ++x)
                    found = shown.pixel(x, y) == qRgb(c.r, c.g, c.b);
            EXPECT_TRUE(found) << "no pixel of azimuth " << azimuth;
        }
    }
    SaveScreenshot(window, "kelvara_sin2psi_plot.png");
}

} // namespace
} // namespace kelvara::gui

namespace kelvara::gui {
namespace {

// The fit of single-crystal constants in the real window: after loading the fit input
// the fit button is enabled; after a fit the constant grid shows the constants reached
// and the progress row, the worksheet the measured and calculated F11. The questions
// are answered by a script's services (a modal box would wait for a person).
TEST_F(KelvaraWindowTest, TheFitOfSingleCrystalConstantsShowsItsProgress) {
    QtUiServices ui;
    std::ostringstream out;
    forms::BatchUiServices answers(out);
    mainform::TMainForm form(answers, folder_, {"Nelo"});
    KelvaraWindow window(form, ui);
    ASSERT_NO_FATAL_FAILURE(ShowOnTab(window, 1280, 2));
    window.Binding().WidgetAs<QCheckBox>("ShowHiddenFunctions")->click();
    window.Binding().WidgetAs<QTabWidget>("PageControl1")->setCurrentIndex(1);
    window.Binding().WidgetAs<QAbstractButton>("ReussBtn")->click();
    auto* fitButton = window.Binding().WidgetAs<QPushButton>("FitSCConstantsBtn");
    EXPECT_FALSE(fitButton->isEnabled());
    const fs::path dec = fs::path(KELVARA_SCREENSHOT_DIR).parent_path().parent_path() / "tests" /
                         "scenarios" / "scfit_iron_reuss.dec";
    fs::copy_file(dec, folder_ / "iron.dec", fs::copy_options::overwrite_existing);
    answers.QueueFile({false, {(folder_ / "iron.dec").string()}, 0});
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_TRUE(fitButton->isEnabled());
    answers.QueueAnswer(forms::Answer::Yes); // a second pass of 6 steps
    answers.QueueAnswer(forms::Answer::No);
    QTest::mouseClick(fitButton, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(form.RotationGrid.Cells(1, 1), " 231.4");
    EXPECT_EQ(form.RotationGrid.Cells(1, 7), "Iter:");
    EXPECT_TRUE(fs::exists(folder_ / "iron.dec.res"));
    SaveScreenshot(window, "kelvara_scfit.png");
}

// A plasticity survey keeps the window painted, shows its progress in the status bar and
// stops at a click on the Stop button, writing nothing. The grain elongation survey is
// the longest of the three (some hundred steps for each of 6859 grains).
TEST_F(KelvaraWindowTest, APlasticitySurveyShowsItsProgressAndStops) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_); // the surveys write to the current folder
    QtUiServices ui;
    mainform::TMainForm form(ui, folder_, {});
    KelvaraWindow window(form, ui);
    ASSERT_NO_FATAL_FAILURE(ShowOnTab(window, 1280, 2));
    window.Binding().WidgetAs<QCheckBox>("ShowHiddenFunctions")->click();
    std::string during;
    bool stopShown = false;
    QTimer::singleShot(100, [&] {
        auto* stop = window.findChild<QPushButton*>("StopButton");
        stopShown = stop != nullptr && stop->isVisible();
        during = form.StatusBar1.PanelText(0);
        SaveScreenshot(window, "kelvara_survey_progress.png");
        if (stop != nullptr) QTest::mouseClick(stop, Qt::LeftButton);
    });
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("Button5"), Qt::LeftButton);
    EXPECT_TRUE(stopShown);
    EXPECT_NE(during.find("Calc grain elongation: "), std::string::npos) << during;
    EXPECT_NE(during.find(" of 6859"), std::string::npos) << during;
    EXPECT_NE(form.StatusBar1.PanelText(0).find("stopped after"), std::string::npos);
    EXPECT_EQ(window.findChild<QPushButton*>("StopButton"), nullptr);
    EXPECT_FALSE(fs::exists(folder_ / "Grainelong111011.dat"));
    fs::current_path(before);
}

} // namespace
} // namespace kelvara::gui
