/*
 * Implements the UI services with Qt: messages and questions become QMessageBoxes, and file
 * requests become QFileDialogs built from the request's filters. Clipboard text and pictures go
 * through the application clipboard. Repaint and StopRequested both run the refresh callback and
 * then process pending events; only StopRequested lets user input through. A stoppable command
 * must call BeginStoppable, then StopRequested as often as it likes, then EndStoppable. Begin adds
 * a Stop button and installs an application-wide filter, and both share the stopRequested_ flag;
 * End removes the filter and the button.
 */
#include "gui/qt_ui_services.hpp"

#include "gui/picture_renderer.hpp"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>

namespace kelvara::gui {

namespace {

// While a stoppable command runs: lets through what reaches the Stop button, turns Esc
// and closing the window into a stop request and swallows every other user input.
class StopInputFilter : public QObject {
public:
    // The filter keeps a reference to the flag, so the flag must outlive it; QtUiServices owns
    // both and drops the filter in EndStoppable.
    StopInputFilter(QWidget* stopButton, bool& stopRequested)
        : stopButton_(stopButton), stopRequested_(stopRequested) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false; // window-level events reach the widgets
        switch (event->type()) {
        case QEvent::KeyPress:
            // Every key press is swallowed; only Esc also sets the flag.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stopRequested_ = true;
            return true;
        case QEvent::Close:
            stopRequested_ = true;
            // Ignoring the event keeps the window open, and returning true keeps it from reaching
            // the window's own closeEvent.
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A press or release on the Stop button itself passes so that it can emit clicked; on
            // any other widget it is swallowed. With a null stopButton_, every click is swallowed.
            return watched != stopButton_;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* stopButton_;
    bool& stopRequested_;
};

// Information, and any value the switch does not name, fall back to the plain information icon.
QMessageBox::Icon IconOf(forms::MessageKind kind) {
    switch (kind) {
    case forms::MessageKind::Warning:
        return QMessageBox::Warning;
    case forms::MessageKind::Error:
        return QMessageBox::Critical;
    case forms::MessageKind::Confirmation:
        return QMessageBox::Question;
    case forms::MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

QString TitleOf(forms::MessageKind kind) {
    switch (kind) {
    case forms::MessageKind::Warning:
        return "Warning";
    case forms::MessageKind::Error:
        return "Error";
    case forms::MessageKind::Confirmation:
        return "Confirm";
    case forms::MessageKind::Information:
        break;
    }
    return "Information";
}

} // namespace

// Semicolons between patterns become spaces, the separator Qt's name filters use: {"Images",
// "*.png;*.jpg"} gives "Images (*.png *.jpg)".
QString NameFilterOf(const forms::FileFilter& filter) {
    QString patterns = QString::fromStdString(filter.Pattern);
    patterns.replace(';', ' ');
    return QString::fromStdString(filter.Description) + " (" + patterns + ")";
}

QStringList NameFiltersOf(const std::vector<forms::FileFilter>& filters) {
    QStringList list;
    for (const auto& f : filters)
        list << NameFilterOf(f);
    return list;
}

QMessageBox::StandardButton StandardButtonOf(forms::Answer answer) {
    switch (answer) {
    case forms::Answer::Ok:
        return QMessageBox::Ok;
    case forms::Answer::Cancel:
        return QMessageBox::Cancel;
    case forms::Answer::Yes:
        return QMessageBox::Yes;
    case forms::Answer::No:
        return QMessageBox::No;
    case forms::Answer::NoToAll:
        return QMessageBox::NoToAll;
    }
    return QMessageBox::Ok;
}

// Every other button, such as NoButton, maps to Cancel.
forms::Answer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return forms::Answer::Ok;
    case QMessageBox::Yes:
        return forms::Answer::Yes;
    case QMessageBox::No:
        return forms::Answer::No;
    case QMessageBox::NoToAll:
        return forms::Answer::NoToAll;
    default:
        return forms::Answer::Cancel;
    }
}

void QtUiServices::ShowMessage(forms::MessageKind kind, const std::string& text) {
    QMessageBox box(IconOf(kind), TitleOf(kind), QString::fromStdString(text), QMessageBox::Ok,
                    window_);
    box.exec();
}

forms::Answer QtUiServices::Ask(forms::MessageKind kind, const std::string& text,
                                const std::vector<forms::Answer>& buttons,
                                forms::Answer defaultButton) {
    QMessageBox box(IconOf(kind), TitleOf(kind), QString::fromStdString(text),
                    QMessageBox::NoButton, window_);
    for (forms::Answer b : buttons)
        box.addButton(StandardButtonOf(b));
    box.setDefaultButton(StandardButtonOf(defaultButton));
    // Closing the box with Escape or the title bar gives the "no" of the box.
    for (forms::Answer escape :
         {forms::Answer::Cancel, forms::Answer::No, forms::Answer::NoToAll}) {
        // The first of Cancel, No and NoToAll found among the offered buttons becomes the escape
        // button; later ones in that order are not considered.
        if (std::find(buttons.begin(), buttons.end(), escape) != buttons.end()) {
            box.setEscapeButton(StandardButtonOf(escape));
            break;
        }
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // A null clicked button means the box closed without one, and the caller gets the default
    // answer.
    if (clicked == nullptr) return defaultButton;
    return AnswerOf(box.standardButton(clicked));
}

forms::FileChooserResult QtUiServices::ChooseFile(const forms::FileChooserRequest& request) {
    QFileDialog dialog(window_);
    dialog.setWindowTitle(QString::fromStdString(
        request.Title.empty() ? (request.Save ? "Save" : "Open") : request.Title));
    QStringList filters = NameFiltersOf(request.Filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based; an index out of range selects the first filter. For example,
        // index 3 with two filters selects filters[0].
        int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size()
                        ? request.FilterIndex
                        : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.InitialDir.empty())
        dialog.setDirectory(QString::fromStdString(request.InitialDir));
    QString proposed = QString::fromStdString(request.FileName);
    // A proposed name such as "*.tsd" only repeats the filter.
    if (!proposed.isEmpty() && !proposed.contains('*')) {
        QFileInfo info(proposed);
        // An absolute proposed name overrides InitialDir, because it is applied after it. Only the
        // bare file name is preselected.
        if (info.isAbsolute()) dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (request.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting unless DontConfirmOverwrite is set, so the option is the
        // negation of OverwritePrompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // MultiSelect takes precedence over MustExist.
        dialog.setFileMode(request.MultiSelect ? QFileDialog::ExistingFiles
                           : request.MustExist ? QFileDialog::ExistingFile
                                               : QFileDialog::AnyFile);
    }
    forms::FileChooserResult result;
    result.FilterIndex = request.FilterIndex;
    // On cancel, Files stays empty and FilterIndex keeps the request's value.
    if (dialog.exec() != QDialog::Accepted) return result;
    for (const QString& file : dialog.selectedFiles())
        result.Files.push_back(file.toStdString());
    result.Accepted = !result.Files.empty();
    // The chosen filter is mapped back to a 1-based index. If it is not in the list, indexOf gives
    // -1 and the request's index stays.
    int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) result.FilterIndex = chosen + 1;
    return result;
}

std::string QtUiServices::ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtUiServices::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void QtUiServices::SetClipboardPicture(const std::string& svg,
                                       const std::vector<unsigned char>& png) {
    // setMimeData hands ownership of the QMimeData to the clipboard, so it is created with new and
    // not deleted here.
    auto* data = new QMimeData;
    data->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    QImage image = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    // If the PNG bytes do not decode, only the SVG flavour is offered.
    if (!image.isNull()) data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool QtUiServices::CopyPicture(const forms::Picture& picture) {
    auto* data = new QMimeData;
    const std::string svg = PictureSvg(picture);
    data->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    data->setImageData(PictureImage(picture));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

void QtUiServices::Repaint() {
    if (refresh_) refresh_();
    // Pending user input is left queued rather than handled, so the user cannot act while the
    // model is mid-update.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUiServices::BeginStoppable() {
    // The flag is cleared first, so a stop request from an earlier command does not end this one.
    stopRequested_ = false;
    if (window_ != nullptr) {
        // Without a window or a status bar no button is created, and the filter receives a null
        // button; only Esc or closing can then request a stop.
        if (auto* bar = window_->findChild<QStatusBar*>()) {
            stopButton_ = new QPushButton("Stop", bar);
            stopButton_->setObjectName("StopButton");
            bar->addPermanentWidget(stopButton_);
            stopButton_->show();
            // The lambda captures this, and the connection lasts only as long as the button that
            // EndStoppable deletes.
            QObject::connect(stopButton_, &QPushButton::clicked, [this] { stopRequested_ = true; });
        }
    }
    inputFilter_ = std::make_unique<StopInputFilter>(stopButton_, stopRequested_);
    // Installing the filter on the application instance lets it see events for every window and
    // dialog, not only this one.
    QCoreApplication::instance()->installEventFilter(inputFilter_.get());
}

bool QtUiServices::StopRequested() {
    if (refresh_) refresh_();
    // AllEvents lets queued input reach the filter here. This is where Esc, a close or a Stop
    // click actually set the flag during the command.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return stopRequested_;
}

void QtUiServices::EndStoppable() {
    if (inputFilter_) QCoreApplication::instance()->removeEventFilter(inputFilter_.get());
    inputFilter_.reset();
    // QPointer is already null if the button was destroyed with its status bar, and deleting null
    // does nothing. Afterwards StopButton returns null.
    delete stopButton_.data();
}

} // namespace kelvara::gui
