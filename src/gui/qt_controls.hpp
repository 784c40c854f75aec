// Generic binding of a window's controls (kelvara::forms) to Qt widgets: one
// widget per control, the model's state copied into the widgets after every
// handler and on Repaint, and the widgets' user signals turned into the model's
// events. A slot never computes anything: it calls the model's User* action and
// then refreshes the widgets.
//
// Widgets by control kind: TextField - QLineEdit, Label - QLabel, Memo -
// QPlainTextEdit, DropDownList - QComboBox, EditableList - editable QComboBox,
// CheckBox - QCheckBox, RadioButton - QRadioButton, RadioGroup - QGroupBox of
// QRadioButtons, Button - QPushButton, TextGrid - GridWidget (QTableWidget whose
// header row and column show the title cells), StatusBar - QStatusBar of QLabel
// panels, Panel - QFrame, GroupBox - QGroupBox, PageControl - QTabWidget, TabSheet
// - its page, Splitter - QSplitter (the window puts the two boxes into it),
// PaintBox - PaintBoxWidget, PopupMenu - QMenu, MenuItem - QAction.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.hpp"
#include "forms/forms.hpp"

class QAction;
class QMenu;
class QPainter;

namespace kelvara::gui {

class ControlBinding;
class FormBinding;

// Key of a Qt key event as the window logic names it.
forms::KeyStroke KeyStrokeOf(int qtKey, Qt::KeyboardModifiers modifiers);

// A drawing area; paintEvent calls PaintHandler (or raises the model's paint
// event), mouse events go to the model with pixel positions.
class PaintBoxWidget : public QWidget {
public:
    PaintBoxWidget(forms::PaintBox& model, std::function<void()> refresh, QWidget* parent);
    // Draws with the painter of the current paint event (set by the window).
    std::function<void(QPainter&)> PaintHandler;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    forms::PaintBox& model_;
    std::function<void()> refresh_;
};

// A text grid: header row and column show the fixed title cells (the corner
// shows cell 0,0); the model keeps the current cell and the selection.
class GridWidget : public QTableWidget {
public:
    GridWidget(forms::TextGrid& model, const FormBinding& binding, QWidget* parent);
    forms::TextGrid& Model() const { return model_; }
    // Column and row of the model at a table index.
    int ModelCol(int tableCol) const;
    int ModelRow(int tableRow) const;
    int TableCol(int modelCol) const;
    int TableRow(int modelRow) const;
    QSize sizeHint() const override;

private:
    forms::TextGrid& model_;
    const FormBinding& binding_;
};

class FormBinding : public QObject {
public:
    // Creates the widget of every control of `form`, each inside the widget of
    // its box (or `root` for controls directly on the form). The window then
    // arranges them in layouts.
    FormBinding(forms::Form& form, QWidget* root);
    ~FormBinding() override;

    forms::Form& Model() const { return form_; }
    QWidget* Root() const { return root_; }

    QWidget* Widget(const forms::Control& control) const;
    QWidget* Widget(std::string_view name) const;
    template <class W> W* WidgetAs(std::string_view name) const {
        return dynamic_cast<W*>(Widget(name));
    }
    QAction* Action(std::string_view menuItemName) const;
    QMenu* Menu(std::string_view popupMenuName) const;

    // Copies the model into the widgets of every control that changed since the
    // last refresh (every control when `all`), and the caption into the window.
    void Refresh(bool all = false);
    // Runs a user's action on the model (one of its User* calls), then refreshes.
    void Act(const std::function<void()>& action);
    bool Refreshing() const { return refreshing_ > 0; }
    // Widget pixels per model pixel: the model's column widths, row heights and
    // panel widths are multiplied by it, widget sizes divided by it when copied
    // into the model (a window whose fonts are larger than the model assumes).
    double Scale() const { return scale_; }
    void SetScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }
    int ToWidget(int modelPixels) const { return static_cast<int>(modelPixels * scale_ + 0.5); }
    int ToModel(int widgetPixels) const { return static_cast<int>(widgetPixels / scale_ + 0.5); }

    // Copies the widgets' positions and sizes into the model (before an event
    // whose handler does layout arithmetic, such as the window's resize).
    void SyncGeometry();

    // Called at the end of every refresh (the window adds to its title).
    std::function<void()> AfterRefresh;

    // Called when the model moved a control into another box (after the
    // widget was re-parented); the window puts it into its layout there.
    std::function<void(forms::Control&, QWidget* newParent)> OnReparent;

private:
    void Bind(forms::Control& control);
    std::unique_ptr<ControlBinding> CreateBinding(forms::Control& control);
    QWidget* ParentWidget(const forms::Control& control) const;

    forms::Form& form_;
    QWidget* root_;
    std::vector<std::unique_ptr<ControlBinding>> bindings_;
    std::map<const forms::Control*, ControlBinding*> byControl_;
    unsigned long formRevision_ = ~0ul;
    int refreshing_ = 0;
    double scale_ = 1.0;
};

// Every binding copies its control's common state (visible, enabled, tool tip)
// and its own value; `Changed` tells whether the control moved since last time.
class ControlBinding {
public:
    ControlBinding(forms::Control& control, QObject* object) : control_(control), object_(object) {}
    virtual ~ControlBinding() = default;
    forms::Control& Control() const { return control_; }
    QObject* Object() const { return object_; }
    QWidget* Widget() const;
    bool Changed() const { return revision_ != control_.Revision(); }
    // The widget changed itself (a click): copy the model back at the next refresh
    // even if the model did not change.
    void Invalidate() { revision_ = ~0ul; }
    void Refresh();
    const forms::Control* LastParent() const { return lastParent_; }
    void SetLastParent(const forms::Control* parent) { lastParent_ = parent; }

protected:
    virtual void RefreshCommon();
    virtual void RefreshValue() = 0;

private:
    forms::Control& control_;
    QPointer<QObject> object_; // null once Qt deleted the widget
    unsigned long revision_ = ~0ul;
    const forms::Control* lastParent_ = nullptr;
};

} // namespace kelvara::gui
