// UiServices with Qt: QMessageBox, QFileDialog and the system clipboard.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "forms/ui_services.hpp"
#include "gui/picture_renderer.hpp"

class QWidget;

namespace kelvara::gui {

// "Worksheet data (*.tsd)" for the filter entry {"Worksheet data", "*.tsd"}.
QString NameFilterOf(const forms::FileFilter& filter);
QStringList NameFiltersOf(const std::vector<forms::FileFilter>& filters);
QMessageBox::StandardButton StandardButtonOf(forms::Answer answer);
forms::Answer AnswerOf(QMessageBox::StandardButton button);

class QtUiServices : public forms::UiServices {
public:
    explicit QtUiServices(QWidget* window = nullptr) : window_(window) {
        SetPictureRenderer(&pictures_);
    }

    // The window over which boxes and choosers are shown.
    void SetWindow(QWidget* window) { window_ = window; }
    // What Repaint does besides handling pending paint events: copying the
    // model into the widgets (set by the window once its binding exists).
    void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    void ShowMessage(forms::MessageKind kind, const std::string& text) override;
    forms::Answer Ask(forms::MessageKind kind, const std::string& text,
                      const std::vector<forms::Answer>& buttons,
                      forms::Answer defaultButton) override;
    forms::FileChooserResult ChooseFile(const forms::FileChooserRequest& request) override;

    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    // The SVG document as image/svg+xml and the PNG as the clipboard's image.
    void SetClipboardPicture(const std::string& svg,
                             const std::vector<unsigned char>& png) override;
    // The SVG document and the rendered image itself, without encoding it as PNG.
    bool CopyPicture(const forms::Picture& picture) override;

    // Copies the model into the widgets and paints them, handling no user input.
    void Repaint() override;

    // A Stop button at the right of the window's status bar; until EndStoppable every
    // key, click and wheel turn of the window is swallowed except a click on Stop and
    // the Esc key (both ask to stop), and closing the window asks to stop instead.
    void BeginStoppable() override;
    // Repaint with user input handled as above; true once the user asked to stop.
    bool StopRequested() override;
    void EndStoppable() override;
    // The Stop button while a stoppable command runs, else null.
    QPushButton* StopButton() const { return stopButton_; }

private:
    QtPictureRenderer pictures_;
    QWidget* window_;
    std::function<void()> refresh_;
    bool stopRequested_ = false;
    QPointer<QPushButton> stopButton_;
    std::unique_ptr<QObject> inputFilter_;
};

} // namespace kelvara::gui
