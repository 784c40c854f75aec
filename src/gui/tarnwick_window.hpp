// Tarnwick's window in Qt: the widgets of TPFMainForm arranged in a top bar, the
// drawing area and the side panel. The drawing area renders the window logic's
// picture at the widget's size and the rubber band of a Ctrl-drag over it.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_controls.hpp"
#include "gui/qt_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"

namespace kelvara::gui {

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
    FormBinding* binding_ = nullptr;
    PaintBoxWidget* paintWidget_ = nullptr;
};

// Runs the window until it is closed; returns the program's exit status.
int RunTarnwickWindow(int argc, char** argv, const std::vector<std::string>& args);

} // namespace kelvara::gui
