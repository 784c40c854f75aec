#include "gui/tarnwick_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <cmath>

#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"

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
    // The plot grid's smallest and largest values are drawn in their colours on the
    // scale, which runs from blue to red over the measured 5-degree data.
    auto shown = [&](Extended v) {
        const tarnwick::TColor c = tarnwick::PoleFigureColor(static_cast<int>(std::lround(
            tarnwick::ScaleFraction(v, form.Data.ScaleLow, form.Data.ScaleHigh, false) * 1023)));
        return Shows(area, qRgb(c.r, c.g, c.b));
    };
    EXPECT_TRUE(shown(form.Data.Plot().GMinZ));
    EXPECT_TRUE(shown(form.Data.Plot().GMaxZ));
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
    // popla.epf is measured to chi = 80 degrees, whose circle has sqrt(2) sin(40 deg)
    // of the rim's radius; beyond it the disc is blank by design.
    const double measured = radius * std::sqrt(2.0) * std::sin(40 * M_PI / 180);
    int gaps = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::hypot(x - cx, y - cy) < measured - 3 && y > cy - radius + 40 &&
                (image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                ++gaps;
    EXPECT_EQ(gaps, 0);
    window.resize(860, 560);
    QApplication::processEvents();
    SaveScreenshot(window, "fixed_scale");
}

// The pointer over the figure: the status bar shows the value and the (phi, chi) of
// the place under it, the angles of the equal-area projection of that pixel
// (r = sin(chi/2)/sqrt(2)), and nothing once the pointer leaves the plot area.
// Contour lines typed into their field are drawn over the figure.
TEST(TarnwickWindow, PointerValueInTheStatusBarAndContourLines) {
    TarnwickWindow window({Fixture("external/mtex/popla.epf")});
    window.resize(860, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    tarnwick::TPFMainForm& form = window.Form();
    ASSERT_EQ(form.Data.RecordCount, 1);
    const tarnwick::Plot_Record& rec = form.Data.Plot();
    QWidget* area = window.DrawingArea();
    const int s = tarnwick::PlotSquare(form.PaintWidth(), form.PaintHeight());
    // Pixels per plot unit across and down, and the pixel of the disc's centre.
    const double scale = (s - rec.MarginLeft - rec.MarginRight) / double(rec.GMaxX - rec.GMinX);
    const double down = (s - rec.MarginTop - rec.MarginBottom) / double(rec.GMaxY - rec.GMinY);
    const double cx = rec.MarginLeft - double(rec.GMinX) * scale;
    const double cy = s - rec.MarginBottom + double(rec.GMinY) * down;
    auto panel = [&window] {
        const auto labels = window.statusBar()->findChildren<QLabel*>();
        return labels.isEmpty() ? std::string() : labels.front()->text().toStdString();
    };
    struct Case {
        double phi, chi; // degrees
    };
    for (const Case c : {Case{30, 40}, Case{200, 70}, Case{300, 15}}) {
        SCOPED_TRACE(::testing::Message() << c.phi << " " << c.chi);
        const double plot = std::sin(c.chi * M_PI / 360) / std::sqrt(2.0);
        const double r = plot * std::min(scale, down);
        const QPoint at(
            static_cast<int>(std::lround(cx + plot * scale * std::cos(c.phi * M_PI / 180))),
            static_cast<int>(std::lround(cy - plot * down * std::sin(c.phi * M_PI / 180))));
        QTest::mouseMove(area, at);
        QApplication::processEvents();
        const std::string text = panel();
        double value = 0, phi = 0, chi = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%lf m.r.d. at phi %lf, chi %lf", &value, &phi, &chi),
                  3)
            << text;
        // A pixel is 0.5 / scale of the plot; at radius r that is 57.3 * 0.5 / r
        // degrees of azimuth and 2 * 57.3 / cos(chi / 2) / (sqrt(2) scale) of tilt.
        EXPECT_NEAR(phi, c.phi, 57.3 / r + 0.05);
        EXPECT_NEAR(chi, c.chi, 81.1 / std::min(scale, down) / std::cos(c.chi * M_PI / 360) + 0.05);
        EXPECT_GE(value, double(rec.GMinZ) - 0.005);
        EXPECT_LE(value, double(rec.GMaxZ) + 0.005);
    }
    QTest::mouseMove(area, QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(panel(), "");

    const std::size_t before = form.CurrentPicture().All<forms::PicturePolyline>().size();
    auto* contours = window.Binding().WidgetAs<QLineEdit>("ContourEdit");
    ASSERT_NE(contours, nullptr);
    contours->setFocus();
    QTest::keyClicks(contours, "1 2 4");
    QTest::keyClick(contours, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form.Data.ContourLevels, (std::vector<long double>{1, 2, 4}));
    EXPECT_GT(form.CurrentPicture().All<forms::PicturePolyline>().size(), before + 100);
    // The lines are drawn dark over the coloured cells.
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = rec.MarginLeft + 30; x < s - 30; ++x)
            if (std::hypot(x - cx, y - cy) < 0.45 * scale && qRed(image.pixel(x, y)) < 80 &&
                qGreen(image.pixel(x, y)) < 80 && qBlue(image.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 200);
    QTest::mouseMove(
        area, QPoint(static_cast<int>(cx + 0.2 * scale), static_cast<int>(cy - 0.12 * down)));
    QApplication::processEvents();
    EXPECT_FALSE(panel().empty());
    SaveScreenshot(window, "contours");
}

// Ctrl+Z and Ctrl+Y in the window undo and redo the last operation on the figure.
TEST(TarnwickWindow, CtrlZAndCtrlYUndoAndRedo) {
    TarnwickWindow window({Fixture("external/mtex/popla.epf")});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tarnwick::TPFMainForm& form = window.Form();
    ASSERT_EQ(form.Data.RecordCount, 1);
    const tarnwick::RawArray read = form.Data.Raw.RawPF;
    QTest::mouseClick(window.Binding().WidgetAs<QPushButton>("SmoothBtn"), Qt::LeftButton);
    const tarnwick::RawArray smoothed = form.Data.Raw.RawPF;
    ASSERT_NE(smoothed, read);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.Data.Raw.RawPF, read);
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form.Data.Raw.RawPF, smoothed);
    EXPECT_TRUE(window.Binding().WidgetAs<QPushButton>("UndoButton")->isEnabled());
    EXPECT_FALSE(window.Binding().WidgetAs<QPushButton>("RedoButton")->isEnabled());
    // Back to the figure as read, so that closing asks nothing.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(form.Modified());
}

} // namespace
} // namespace kelvara::gui
