// Tarnwick's window in Qt: the widgets of TPFMainForm arranged in a top bar, the
// drawing area and the side panel. The drawing area is double-buffered: the window
// logic draws into a QImage through a Canvas, and a paint event only shows it.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_controls.hpp"
#include "gui/qt_ui_services.hpp"
#include "tarnwick/canvas.hpp"
#include "tarnwick/pf_mainform.hpp"

namespace kelvara::gui {

// A Canvas on a QImage: rectangles are written straight into the pixels, texts
// and outlines drawn with a QPainter in the window's font.
class QImageCanvas : public tarnwick::Canvas {
public:
    explicit QImageCanvas(QColor background);
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    tarnwick::TColor Background() const override { return background_; }
    void FillRect(int x1, int y1, int x2, int y2, tarnwick::TColor color) override;
    void PolygonOutline(const std::vector<tarnwick::TPoint>& points, tarnwick::TColor pen) override;
    void TextOut(int x, int y, std::string_view text, tarnwick::TColor color,
                 tarnwick::TColor background) override;
    void InvertRectOutline(int x1, int y1, int x2, int y2) override;
    void Resize(int width, int height) override;
    const QImage& Image() const { return image_; }

private:
    QImage image_;
    tarnwick::TColor background_;
};

class TarnwickWindow : public QMainWindow {
public:
    // Creates the window logic (which opens the pole figure files among `args`).
    explicit TarnwickWindow(const std::vector<std::string>& args);
    ~TarnwickWindow() override;

    tarnwick::TPFMainForm& Form() { return *form_; }
    FormBinding& Binding() { return *binding_; }
    QWidget* DrawingArea() const { return paintWidget_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ArrangeWidgets(QWidget* root);
    QWidget* W(std::string_view name) const { return binding_->Widget(name); }

    QtUiServices ui_;
    std::unique_ptr<tarnwick::TPFMainForm> form_;
    std::unique_ptr<QImageCanvas> canvas_;
    FormBinding* binding_ = nullptr;
    PaintBoxWidget* paintWidget_ = nullptr;
};

// Runs the window until it is closed; returns the program's exit status.
int RunTarnwickWindow(int argc, char** argv, const std::vector<std::string>& args);

} // namespace kelvara::gui
