/*
 * Builds the main window around the TPFMainForm window logic. The constructor creates the logic,
 * binds its controls to widgets under a central root through FormBinding, and routes the UI
 * services' refresh to the binding. It then lays the bound widgets out in a top bar, a drawing
 * area and a side panel. The drawing area paints the logic's current picture with a dashed rubber
 * band on top; its resizes reach the logic through eventFilter, and closing the window first asks
 * the logic. Destruction order matters: the central widget and its binding are deleted in the
 * destructor, before the member form_ is released.
 */
#include "gui/tarnwick_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/picture_renderer.hpp"

namespace kelvara::gui {

namespace {

// Small pictures of the symmetry buttons: the pole figure circle with its mirror
// line(s), after the drawings on the plotter's buttons.
QIcon MirrorIcon(bool vertical, bool horizontal, bool rings) {
    // A transparent fill means only the drawn circle and lines show on the button.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
    p.setPen(QPen(QColor(200, 30, 30), 1.6));
    if (vertical) p.drawLine(QPointF(10, 1), QPointF(10, 19));
    if (horizontal) p.drawLine(QPointF(1, 10), QPointF(19, 10));
    // The ring variant adds an inner circle and a centre dot instead of mirror lines.
    if (rings) {
        p.drawEllipse(QRectF(6, 6, 8, 8));
        p.drawPoint(QPointF(10, 10));
    }
    return QIcon(pixmap);
}

} // namespace

// ---- TarnwickWindow ------------------------------------------------------------------

TarnwickWindow::TarnwickWindow(const std::vector<std::string>& args) : ui_(this) {
    // ui_ is declared before form_, so it is constructed with this window before the logic
    // receives it and destroyed after the logic.
    form_ = std::make_unique<tarnwick::TPFMainForm>(ui_, args);
    auto* root = new QWidget(this);
    setCentralWidget(root);
    binding_ = new FormBinding(*form_, root);
    // Repaint and StopRequested run this callback, so long commands copy the model into the
    // widgets while they run.
    ui_.SetRefresh([this] { binding_->Refresh(); });
    // The widget bound to PaintBox2 is expected to be a PaintBoxWidget, because the pointer is
    // used directly below.
    paintWidget_ = dynamic_cast<PaintBoxWidget*>(W("PaintBox2"));
    // The figure is drawn from the window logic's picture at the widget's size, so
    // that it scales smoothly; the rubber band of a Ctrl-drag goes on top.
    paintWidget_->PaintHandler = [this](QPainter& p) {
        RenderPicture(p, form_->CurrentPicture());
        // normalized makes a drag up and to the left still draw a proper rectangle: Origin (50,40)
        // with MovePt (10,20) gives corners (10,20) and (50,40).
        if (form_->Drawing) {
            // Antialiasing is turned off so the one-pixel dashes stay sharp over the smoothed
            // figure.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(form_->Origin.X, form_->Origin.Y),
                             QPoint(form_->MovePt.X, form_->MovePt.Y))
                           .normalized());
        }
    };
    // Mouse tracking delivers move events even when no button is held.
    paintWidget_->setMouseTracking(true);
    // BeginStoppable finds this status bar through findChild and places its Stop button there.
    setStatusBar(binding_->WidgetAs<QStatusBar>("StatusBar1"));
    // Resize events of the drawing area pass through eventFilter, which reports the new bounds to
    // the logic.
    paintWidget_->installEventFilter(this);
    ArrangeWidgets(root);
    resize(tarnwick::TPFMainForm::DefaultWidth + 120, tarnwick::TPFMainForm::DefaultHeight + 80);
    binding_->Refresh(true);
}

TarnwickWindow::~TarnwickWindow() {
    // Removing the filter first keeps events raised during teardown from reaching eventFilter,
    // which uses form_.
    if (paintWidget_) paintWidget_->removeEventFilter(this);
    // The widgets and their binding go before the window logic they refer to.
    delete takeCentralWidget();
}

void TarnwickWindow::ArrangeWidgets(QWidget* root) {
    // Top bar: the three file buttons with the platform's pictures.
    auto* top = new QHBoxLayout(W("TopBar"));
    top->setContentsMargins(6, 4, 6, 4);
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
    } files[] = {{"OpenButton", QStyle::SP_DialogOpenButton},
                 {"SaveButton", QStyle::SP_DialogSaveButton},
                 {"ReloadButton", QStyle::SP_BrowserReload},
                 {"UndoButton", QStyle::SP_ArrowBack},
                 {"RedoButton", QStyle::SP_ArrowForward}};
    for (const auto& f : files) {
        // Each name must be bound to a push button, since the cast is not checked.
        auto* b = static_cast<QPushButton*>(W(f.name));
        b->setIcon(style()->standardIcon(f.icon));
        top->addWidget(b);
    }
    top->addStretch(1);
    // Ctrl+Z and Ctrl+Y anywhere in the window press Undo and Redo.
    const struct {
        QKeySequence keys;
        const char* name;
    } shortcuts[] = {{QKeySequence::Undo, "UndoButton"}, {QKeySequence(Qt::CTRL | Qt::Key_Y), "RedoButton"}};
    for (const auto& k : shortcuts) {
        // Parenting the shortcut to the window makes it fire wherever the focus is in the window.
        auto* shortcut = new QShortcut(k.keys, this);
        auto* button = static_cast<QPushButton*>(W(k.name));
        // click does nothing on a disabled button, so the shortcuts follow the buttons' enabled
        // state.
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }

    // Side panel.
    auto* side = new QVBoxLayout(W("SidePanel"));
    side->setContentsMargins(6, 6, 6, 6);
    side->setSpacing(6);
    side->addWidget(W("FileLabel"));
    side->addWidget(W("FileBox"));
    side->addWidget(W("PoleFigureLabel"));
    side->addWidget(W("PoleFigureBox"));
    auto* settings = new QGridLayout;
    // Column 0 takes the spare width, so the labels widen while the boxes keep their fixed
    // 52-pixel width.
    settings->setColumnStretch(0, 1);
    settings->addWidget(W("PlotResLabel"), 0, 0);
    settings->addWidget(W("PlotResBox"), 0, 1);
    settings->addWidget(W("SymbolSizeLabel"), 1, 0);
    settings->addWidget(W("SymbolSizeBox"), 1, 1);
    for (const char* name : {"PlotResBox", "SymbolSizeBox"})
        W(name)->setFixedWidth(52);
    side->addLayout(settings);

    auto* options = new QGridLayout(W("RotatePFBox"));
    options->setContentsMargins(6, 6, 6, 6);
    // Row 0 holds the column headings over the azimuth and tilt edits; rows 1 and 2 put their
    // labels in column 0.
    options->addWidget(W("AzimuthLabel"), 0, 1, Qt::AlignHCenter);
    options->addWidget(W("TiltLabel"), 0, 2, Qt::AlignHCenter);
    options->addWidget(W("PhiIncLabel"), 1, 0);
    options->addWidget(W("RotatePFPhiInc"), 1, 1);
    options->addWidget(W("RotatePFChiInc"), 1, 2);
    options->addWidget(W("PhiAbsLabel"), 2, 0);
    options->addWidget(W("RotatePFPhi"), 2, 1);
    options->addWidget(W("RotatePFChi"), 2, 2);
    for (const char* name : {"RotatePFPhiInc", "RotatePFChiInc", "RotatePFPhi", "RotatePFChi"})
        static_cast<QLineEdit*>(W(name))->setMaximumWidth(52);
    options->addWidget(W("SymmetryLabel"), 3, 0, 1, 3);
    auto* mirrors = new QHBoxLayout;
    const struct {
        const char* name;
        bool vertical, horizontal, rings;
    } symmetry[] = {{"CylSymBtn", false, false, true},
                    {"YDiadBtn", true, false, false},
                    {"XDiadBtn", false, true, false},
                    {"OrthoBtn", true, true, false}};
    for (const auto& s : symmetry) {
        auto* b = static_cast<QPushButton*>(W(s.name));
        b->setIcon(MirrorIcon(s.vertical, s.horizontal, s.rings));
        b->setMaximumWidth(36);
        mirrors->addWidget(b);
    }
    options->addLayout(mirrors, 4, 0, 1, 3);
    options->addWidget(W("SmoothLabel"), 5, 0, 1, 3);
    auto* smooth = new QHBoxLayout;
    for (const char* name : {"PhiSmooth", "PsiSmooth"})
        W(name)->setMinimumWidth(58);
    smooth->addWidget(W("PhiSmoothLabel"));
    smooth->addWidget(W("PhiSmooth"));
    smooth->addWidget(W("PsiSmoothLabel"));
    smooth->addWidget(W("PsiSmooth"));
    auto* s = static_cast<QPushButton*>(W("SmoothBtn"));
    s->setMaximumWidth(30);
    smooth->addWidget(s);
    options->addLayout(smooth, 6, 0, 1, 3);
    side->addWidget(W("RotatePFBox"));

    auto* combine = new QGridLayout(W("Panel1"));
    combine->setContentsMargins(6, 6, 6, 6);
    combine->addWidget(W("AddBtn"), 0, 0);
    combine->addWidget(W("SubtractBtn"), 0, 1);
    combine->addWidget(W("MisAngLabel"), 1, 0, 1, 2);
    combine->addWidget(W("MisAngEdit"), 2, 0, 1, 2);
    side->addWidget(W("Panel1"));
    side->addWidget(W("ScaleLabel"));
    auto* scale = new QHBoxLayout;
    scale->addWidget(W("ScaleBox"), 1);
    W("ScaleRangeEdit")->setMaximumWidth(64);
    scale->addWidget(W("ScaleRangeEdit"));
    side->addLayout(scale);
    side->addWidget(W("ContourLabel"));
    side->addWidget(W("ContourEdit"));
    auto* look = new QGridLayout;
    look->addWidget(W("ColourMapLabel"), 0, 0);
    look->addWidget(W("ColourMapBox"), 0, 1);
    look->addWidget(W("PictureSizeLabel"), 1, 0);
    look->addWidget(W("PictureSizeEdit"), 1, 1);
    side->addLayout(look);
    side->addStretch(1);
    // The fixed side-panel width leaves all extra window width to the drawing area, which has
    // stretch 1 below.
    W("SidePanel")->setFixedWidth(tarnwick::TPFMainForm::SidePanelWidth + 44);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    paintWidget_->setMinimumSize(120, 120);
    paintWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    body->addWidget(paintWidget_, 1);
    body->addWidget(W("SidePanel"));
    auto* main = new QVBoxLayout(root);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(W("TopBar"));
    main->addLayout(body, 1);
}

bool TarnwickWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the drawing area are acted on. The event is still passed to
    // QMainWindow::eventFilter, so it is never consumed here.
    if (watched == paintWidget_ && event->type() == QEvent::Resize) {
        const auto* r = static_cast<QResizeEvent*>(event);
        // The position comes from the widget and the size from the event, which already carries
        // the new size.
        form_->PaintBox2.SetBounds(paintWidget_->x(), paintWidget_->y(), r->size().width(),
                                   r->size().height());
        form_->RunHandler([this] { form_->PaintAreaResized(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TarnwickWindow::closeEvent(QCloseEvent* event) {
    // Unsaved changes: the window logic asks whether to lose them.
    bool close = true;
    binding_->Act([&] { close = form_->FormCloseQuery(); });
    if (!close) {
        // Ignoring the event keeps the window open, and UserClose is then never called.
        event->ignore();
        return;
    }
    form_->UserClose();
    event->accept();
}

int RunTarnwickWindow(int argc, char** argv, const std::vector<std::string>& args) {
    // The QApplication must exist before any widget. Because the window is declared after it, the
    // window is also destroyed before it.
    QApplication app(argc, argv);
    TarnwickWindow window(args);
    window.show();
    return QApplication::exec();
}

} // namespace kelvara::gui
