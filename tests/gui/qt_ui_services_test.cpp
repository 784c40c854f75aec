/*
 * Checks QtUiServices: how file filters and answers map onto Qt's forms, modal boxes answered by
 * keys sent from a zero-delay timer, the clipboard holding both SVG and PNG, the repaint hook, and
 * how input is blocked during a stoppable command. Only the Stop button and Esc get through while
 * a command runs.
 */
#include "gui/qt_ui_services.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace kelvara::gui {
namespace {

// Presses `key` in the modal box as soon as it shows.
void PressInNextBox(Qt::Key key) {
    // A zero-delay timer fires once the modal box's own event loop runs, so the box is by then the
    // active modal widget. If no box is open, the key is not sent.
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        if (box != nullptr) QTest::keyClick(box, key);
    });
}

TEST(QtUiServicesTest, FiltersBecomeNameFilters) {
    // Each ';' in the pattern becomes a space inside the parentheses.
    EXPECT_EQ(NameFilterOf({"Worksheet data", "*.tsd"}), "Worksheet data (*.tsd)");
    EXPECT_EQ(NameFilterOf({"Popla pole figure format", "*.epf;*.cpf"}),
              "Popla pole figure format (*.epf *.cpf)");
}

TEST(QtUiServicesTest, AnswersRoundTripThroughTheBoxButtons) {
    for (forms::Answer a : {forms::Answer::Ok, forms::Answer::Cancel, forms::Answer::Yes,
                            forms::Answer::No, forms::Answer::NoToAll}) {
        SCOPED_TRACE(forms::AnswerWord(a));
        EXPECT_EQ(AnswerOf(StandardButtonOf(a)), a);
    }
}

TEST(QtUiServicesTest, EnterTakesTheDefaultButtonAndEscapeTheNo) {
    QtUiServices ui;
    PressInNextBox(Qt::Key_Return);
    // Return takes the default button: NoToAll here, and for AskYesNo the default it is given.
    // Escape answers Cancel.
    EXPECT_EQ(ui.AskYesNoNoToAll("Exit now?"), forms::Answer::NoToAll);
    PressInNextBox(Qt::Key_Return);
    EXPECT_EQ(ui.AskYesNo("Continue?", forms::Answer::No), forms::Answer::No);
    PressInNextBox(Qt::Key_Escape);
    EXPECT_EQ(ui.AskOkCancel(forms::MessageKind::Information, "Ready?"), forms::Answer::Cancel);
    PressInNextBox(Qt::Key_Return);
    ui.Inform("ODF NOT read. Check file and type!"); // returns once OK is pressed
}

TEST(QtUiServicesTest, ClipboardCarriesTextAndThePictureInBothForms) {
    QtUiServices ui;
    ui.SetClipboardText("1\t2\n3\t4\n");
    EXPECT_EQ(ui.ClipboardText(), "1\t2\n3\t4\n");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"3\"/>";
    // The SVG text goes under the image/svg+xml type and the PNG bytes as image data, which
    // decodes back to 4 by 3.
    ui.SetClipboardPicture(svg, std::vector<unsigned char>(png.begin(), png.end()));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("image/svg+xml").toStdString(), svg);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(4, 3));
}

TEST(QtUiServicesTest, RepaintRefreshesTheWidgets) {
    QtUiServices ui;
    int refreshed = 0;
    ui.SetRefresh([&] { ++refreshed; });
    ui.Repaint();
    EXPECT_EQ(refreshed, 1);
}

// During a stoppable command only the Stop button and Esc reach the window: another
// button's click is swallowed, and the Stop button goes away at the end.
TEST(QtUiServicesTest, StoppableCommandTakesOnlyStopAndEscape) {
    QMainWindow window;
    window.setStatusBar(new QStatusBar(&window));
    auto* other = new QPushButton("Other", &window);
    window.setCentralWidget(other);
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    window.show();
    QtUiServices ui(&window);
    {
        // The Stop button exists only while a command object lives. Its destructor removes the
        // button and lets input through again.
        forms::StoppableCommand command(ui);
        ASSERT_NE(ui.StopButton(), nullptr);
        EXPECT_FALSE(command.StopRequested());
        QTest::mouseClick(other, Qt::LeftButton);
        EXPECT_FALSE(command.StopRequested());
        EXPECT_EQ(otherClicks, 0);
        QTest::mouseClick(ui.StopButton(), Qt::LeftButton);
        EXPECT_TRUE(command.StopRequested());
    }
    EXPECT_EQ(ui.StopButton(), nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1); // input flows again
    {
        forms::StoppableCommand command(ui);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(command.StopRequested());
    }
}

} // namespace
} // namespace kelvara::gui
