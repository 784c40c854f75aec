// UiServices with Qt: QMessageBox, QFileDialog and the system clipboard.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

#include "forms/ui_services.hpp"

class QWidget;

namespace kelvara::gui {

// "Worksheet data (*.tsd)" for the filter entry {"Worksheet data", "*.tsd"}.
QString NameFilterOf(const forms::FileFilter& filter);
QStringList NameFiltersOf(const std::vector<forms::FileFilter>& filters);
QMessageBox::StandardButton StandardButtonOf(forms::Answer answer);
forms::Answer AnswerOf(QMessageBox::StandardButton button);

class QtUiServices : public forms::UiServices {
public:
    explicit QtUiServices(QWidget* window = nullptr) : window_(window) {}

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

    // Copies the model into the widgets and paints them, handling no user input.
    void Repaint() override;

private:
    QWidget* window_;
    std::function<void()> refresh_;
};

} // namespace kelvara::gui
