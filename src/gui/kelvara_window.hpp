// Kelvara's main window in Qt: the four tabs of TMainForm's controls laid out for
// a 1280 x 800 screen, the splitter between the elastic constants and the
// worksheet, and the three-panel status bar.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_controls.hpp"
#include "gui/qt_ui_services.hpp"

namespace kelvara::mainform {
class TMainForm;
}

namespace kelvara::gui {

class KelvaraWindow : public QMainWindow {
public:
    // Builds the widgets of `form` and arranges them; `ui` shows its boxes over
    // this window and repaints it.
    KelvaraWindow(mainform::TMainForm& form, QtUiServices& ui);
    ~KelvaraWindow() override;

    FormBinding& Binding() { return *binding_; }
    mainform::TMainForm& Form() { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutIsotropicTab();
    void LayoutStressTab();
    QWidget* LayoutPlotBox();
    void LayoutSettingsTab();
    void LayoutTextureTab();
    // Puts the material list into the box the model moved it to.
    void PlaceCompoundNameBox();
    // Widget sizes into the model, then the window's resize event.
    void RaiseResize();
    void UpdateTitle();

    mainform::TMainForm& form_;
    QtUiServices& ui_;
    QWidget* root_;
    std::unique_ptr<FormBinding> binding_;
    bool closed_ = false;
    bool resizePending_ = false;
};

// Opens the window on the desktop and runs until it closes; returns the exit
// status. `programDir` and `arguments` are those of TMainForm.
int RunKelvaraWindow(const std::filesystem::path& programDir,
                     const std::vector<std::string>& arguments);

} // namespace kelvara::gui
