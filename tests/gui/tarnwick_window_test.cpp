#include "gui/tarnwick_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "tarnwick/plot_drawing.hpp"

namespace kelvara::gui {
namespace {

std::string Fixture(const char* relative) {
    // The fixtures of the source tree: the program folder is the build folder.
    return QDir(QString(KELVARA_SCREENSHOT_DIR) + "/../../tests/fixtures/")
        .absoluteFilePath(relative)
        .toStdString();
}

void SaveScreenshot(QWidget& window, const char* name) {
    if (!qEnvironmentVariableIsSet("KELVARA_SCREENSHOTS")) return;
    QDir().mkpath(KELVARA_SCREENSHOT_DIR);
    window.grab().save(QString(KELVARA_SCREENSHOT_DIR) + "/tarnwick_" + name + ".png");
}

// Colours of the drawing area as the window shows it.
bool Shows(QWidget* area, QRgb colour) {
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) return true;
    return false;
}

TEST(TarnwickWindow, ShowsAPoleFigureInTheDrawingArea) {
    TarnwickWindow window({Fixture("external/mtex/popla.epf")});
    window.resize(760, 560);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    tarnwick::TPFMainForm& form = window.Form();
    EXPECT_EQ(window.windowTitle(), "Tarnwick - Pole Figure Plotting");
    ASSERT_EQ(form.Data.RecordCount, 1);
    // The drawing area's model, buffer and widget have one size.
    QWidget* area = window.DrawingArea();
    EXPECT_EQ(form.PaintWidth(), area->width());
    EXPECT_EQ(form.PaintHeight(), area->height());
    EXPECT_EQ(form.PaintCanvas().Width(), area->width());
    // The figure's smallest and largest values are drawn blue and red.
    EXPECT_TRUE(Shows(area, qRgb(0, 0, 255)));
    EXPECT_TRUE(Shows(area, qRgb(255, 0, 0)) || Shows(area, qRgb(255, 1, 0)));
    // The list of the file's pole figures is shown; picking one redraws.
    auto* list = window.Binding().WidgetAs<QComboBox>("PoleFigureBox");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 4);
    window.Binding().Act([&] { form.PoleFigureBox.UserSelect(1); });
    QApplication::processEvents();
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(form.PoleFigureIndex, 2);
    SaveScreenshot(window, "main");
}

TEST(TarnwickWindow, TurnsZoomsAndResizes) {
    TarnwickWindow window({Fixture("external/mtex/popla.epf")});
    window.resize(760, 560);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tarnwick::TPFMainForm& form = window.Form();
    // An azimuth increment typed into its field and confirmed with Enter.
    auto* inc = window.Binding().WidgetAs<QLineEdit>("RotatePFPhiInc");
    inc->setFocus();
    inc->selectAll();
    QTest::keyClicks(inc, "30");
    QTest::keyClick(inc, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form.RotatePFPhi.Text(), "30");
    EXPECT_EQ(window.Binding().WidgetAs<QLineEdit>("RotatePFPhi")->text(), "30");
    // A Ctrl-drag over the upper right of the figure restricts the view.
    QWidget* area = window.DrawingArea();
    const int s = std::min(area->width(), area->height());
    QTest::mousePress(area, Qt::LeftButton, Qt::ControlModifier, QPoint(s / 2, s / 2));
    QTest::mouseMove(area, QPoint(s - 40, 40));
    QApplication::processEvents();
    EXPECT_TRUE(form.Drawing);
    SaveScreenshot(window, "rubber_band");
    QTest::mouseRelease(area, Qt::LeftButton, Qt::ControlModifier, QPoint(s - 40, 40));
    QApplication::processEvents();
    EXPECT_TRUE(form.RestrictedView());
    SaveScreenshot(window, "zoomed");
    form.FullView1.UserClick();
    window.Binding().Refresh();
    EXPECT_FALSE(form.RestrictedView());
    // A bigger window gives a bigger drawing.
    const int before = form.PaintWidth();
    window.resize(900, 700);
    QApplication::processEvents();
    EXPECT_GT(form.PaintWidth(), before);
    EXPECT_EQ(form.PaintCanvas().Width(), area->width());
}

// A large window shows the figure without gaps: every pixel well inside the disc
// has a colour of the scale (never the white plot area behind the cells). A fixed
// logarithmic scale is shown with its colour bar.
TEST(TarnwickWindow, EnlargedFigureHasNoGapsAndAFixedScale) {
    TarnwickWindow window({Fixture("external/mtex/popla.epf")});
    window.resize(1300, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    tarnwick::TPFMainForm& form = window.Form();
    ASSERT_EQ(form.Data.RecordCount, 1);
    window.Binding().Act([&] {
        form.ScaleRangeEdit.SetText("0.5 8");
        form.ScaleBox.UserSelect(2);
    });
    QApplication::processEvents();
    EXPECT_TRUE(form.Data.Scale.Fixed && form.Data.Scale.Logarithmic);
    const tarnwick::Plot_Record& rec = form.Data.Plot();
    QWidget* area = window.DrawingArea();
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int s = tarnwick::PlotSquare(form.PaintWidth(), form.PaintHeight());
    const double span = s - rec.MarginLeft - rec.MarginRight;
    const double cx =
        rec.MarginLeft + (0 - double(rec.GMinX)) / double(rec.GMaxX - rec.GMinX) * span;
    const double cy =
        s - rec.MarginBottom - (0 - double(rec.GMinY)) / double(rec.GMaxY - rec.GMinY) * span;
    const double radius = 0.5 / double(rec.GMaxX - rec.GMinX) * span;
    ASSERT_GT(radius, 300);
    int gaps = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::hypot(x - cx, y - cy) < radius - 3 && y > cy - radius + 40 &&
                (image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                ++gaps;
    EXPECT_EQ(gaps, 0);
    window.resize(860, 560);
    QApplication::processEvents();
    SaveScreenshot(window, "fixed_scale");
}

} // namespace
} // namespace kelvara::gui
