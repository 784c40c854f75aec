/*
 * Ties a toolkit-free form model, forms::Form and its controls, to Qt widgets. FormBinding makes
 * one ControlBinding per control, choosing the kind by dynamic_cast, and each binding owns a Qt
 * object parented under the widget of its control's parent. User input flows from widget signals
 * and event filters into the model's User methods, mostly through FormBinding::Act, which runs the
 * action and then refreshes, so the widgets are rewritten from the model after every step. Refresh
 * visits the bindings that report a change, moves widgets whose model parent changed, and holds
 * the refreshing_ counter up so that signals raised by its own writes are not taken for user
 * input. SyncGeometry goes the other way, copying widget geometry into the model in model units.
 */
#include "gui/qt_controls.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>

#include "core/text_lines.hpp"
#include "gui/qt_controls_grid.hpp"

namespace kelvara::gui {

namespace {

// fromStdString reads the text as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A press or release reports the button that caused it, and anything other than right or middle
// counts as left.
forms::MouseEvent MouseOf(const QMouseEvent* event) {
    forms::MouseEvent mouse;
    mouse.Button = event->button() == Qt::RightButton    ? forms::MouseButton::Right
                   : event->button() == Qt::MiddleButton ? forms::MouseButton::Middle
                                                         : forms::MouseButton::Left;
    // A move has no button of its own, so the held buttons decide: right when it is held,
    // otherwise left, even when nothing is held.
    if (event->type() == QEvent::MouseMove)
        mouse.Button = (event->buttons() & Qt::RightButton) ? forms::MouseButton::Right
                                                            : forms::MouseButton::Left;
    mouse.Shift = event->modifiers() & Qt::ShiftModifier;
    mouse.Ctrl = event->modifiers() & Qt::ControlModifier;
    mouse.Alt = event->modifiers() & Qt::AltModifier;
    // Positions are cut to whole pixels, in the widget's coordinates.
    mouse.X = static_cast<int>(event->position().x());
    mouse.Y = static_cast<int>(event->position().y());
    return mouse;
}

// Focus leaving a field (its exit event) and the keys that handlers react to.
// Focus that goes to another window (a message box) is no exit, as in a dialog
// box-driven window the field keeps its focus behind the box.
class FocusKeyFilter : public QObject {
public:
    FocusKeyFilter(forms::Control& control, FormBinding& binding, QObject* parent)
        : QObject(parent), control_(control), binding_(&binding) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget can outlive its binding: the window's destructor moves the focus
        // while it deletes the widgets, after the binding (a member) is gone.
        if (binding_.isNull()) return QObject::eventFilter(watched, event);
        // Only tab, backtab, mouse and shortcut moves count as an exit; focus lost during a
        // refresh, or to a popup or another window, does not.
        if (event->type() == QEvent::FocusOut && !binding_->Refreshing()) {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
                binding_->Act([this] { control_.UserExit(); });
        } else if (event->type() == QEvent::KeyPress && !binding_->Refreshing()) {
            auto* key = static_cast<QKeyEvent*>(event);
            forms::KeyStroke stroke = KeyStrokeOf(key->key(), key->modifiers());
            // Only Enter, Delete and the Ctrl combinations reach the model's key handlers; plain
            // C, X and V and every other key stay with the widget.
            if (stroke.key != forms::Key::Other && stroke.key != forms::Key::None &&
                (stroke.Ctrl || stroke.key == forms::Key::Enter ||
                 stroke.key == forms::Key::Delete)) {
                bool pass = true;
                binding_->Act([&] { pass = control_.RaiseKeyEvents(stroke); });
                // A handler that returns false consumes the key, so the widget never sees it.
                if (!pass) return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    forms::Control& control_;
    // The QPointer turns null when the FormBinding, a QObject, is destroyed, which is what the
    // check at the top of eventFilter relies on.
    QPointer<FormBinding> binding_;
};

void WatchFocusAndKeys(QWidget* widget, forms::Control& control, FormBinding& binding) {
    // The filter is a child of the widget, so it is deleted with it.
    widget->installEventFilter(new FocusKeyFilter(control, binding, widget));
}

// ---- One binding per kind of control ------------------------------------------------

class TextFieldBinding : public ControlBinding {
public:
    TextFieldBinding(forms::TextField& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QLineEdit(parent)), model_(model) {
        auto* edit = static_cast<QLineEdit*>(Object());
        // textEdited fires only for the user's edits, not for setText, so RefreshValue writing the
        // field does not feed back into the model.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, &binding](const QString& t) {
            binding.Act([&] { model_.UserType(t.toStdString()); });
        });
        WatchFocusAndKeys(edit, model, binding);
    }
    void RefreshValue() override {
        auto* edit = static_cast<QLineEdit*>(Object());
        QString text = Q(model_.Text());
        // Comparing first means setText runs only when the model's text differs, so the cursor and
        // selection stay put while the field already matches the model.
        if (edit->text() != text) edit->setText(text);
    }

private:
    forms::TextField& model_;
};

class LabelBinding : public ControlBinding {
public:
    LabelBinding(forms::Control& model, QWidget* parent)
        : ControlBinding(model, new QLabel(parent)) {}
    void RefreshValue() override {
        static_cast<QLabel*>(Object())->setText(Q(Control().Caption()));
    }
};

class ButtonBinding : public ControlBinding {
public:
    ButtonBinding(forms::Button& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QPushButton(parent)) {
        auto* button = static_cast<QPushButton*>(Object());
        // With autoDefault off the button does not act as a default button for Enter; Enter
        // reaches the model through the key filter.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button,
                         [&model, &binding] { binding.Act([&] { model.UserClick(); }); });
        WatchFocusAndKeys(button, model, binding);
    }
    void RefreshValue() override {
        static_cast<QPushButton*>(Object())->setText(Q(Control().Caption()));
    }
};

class CheckBoxBinding : public ControlBinding {
public:
    CheckBoxBinding(forms::CheckBox& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QCheckBox(parent)), model_(model) {
        auto* box = static_cast<QCheckBox*>(Object());
        // Qt has already toggled the box when clicked fires; after Invalidate, the refresh that
        // ends Act copies the model's Checked back, so a click that the model refuses does not
        // stick.
        QObject::connect(box, &QCheckBox::clicked, box, [this, &binding] {
            Invalidate();
            binding.Act([&] { model_.UserClick(); });
        });
        WatchFocusAndKeys(box, model, binding);
    }
    void RefreshValue() override {
        auto* box = static_cast<QCheckBox*>(Object());
        box->setText(Q(model_.Caption()));
        box->setChecked(model_.Checked());
    }

private:
    forms::CheckBox& model_;
};

class RadioButtonBinding : public ControlBinding {
public:
    RadioButtonBinding(forms::RadioButton& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QRadioButton(parent)), model_(model) {
        auto* radio = static_cast<QRadioButton*>(Object());
        // The model keeps one choice of a group on; the widgets only show it.
        radio->setAutoExclusive(false);
        QObject::connect(radio, &QRadioButton::clicked, radio, [this, &binding] {
            Invalidate();
            binding.Act([&] { model_.UserClick(); });
        });
        WatchFocusAndKeys(radio, model, binding);
    }
    void RefreshValue() override {
        auto* radio = static_cast<QRadioButton*>(Object());
        radio->setText(Q(model_.Caption()));
        radio->setChecked(model_.Checked());
    }

private:
    forms::RadioButton& model_;
};

class RadioGroupBinding : public ControlBinding {
public:
    RadioGroupBinding(forms::RadioGroup& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QGroupBox(parent)), model_(model), binding_(binding) {
        auto* box = static_cast<QGroupBox*>(Object());
        group_ = new QButtonGroup(box);
        // Like the single radio buttons, the group is not exclusive in Qt; the model's ItemIndex
        // decides which button is on.
        group_->setExclusive(false);
        // The layout belongs to the box and is fetched again in Rebuild through box->layout().
        new QGridLayout(box);
        // The id is the item index given to addButton in Rebuild.
        QObject::connect(group_, &QButtonGroup::idClicked, box, [this](int id) {
            Invalidate();
            binding_.Act([&] { model_.UserSelect(id); });
        });
    }
    void RefreshValue() override {
        auto* box = static_cast<QGroupBox*>(Object());
        box->setTitle(Q(model_.Caption()));
        // Buttons are rebuilt only when the items or the column count changed, not on every
        // refresh.
        if (items_ != model_.Items() || columns_ != model_.Columns()) Rebuild(box);
        for (auto* button : group_->buttons())
            button->setChecked(group_->id(button) == model_.ItemIndex());
    }

private:
    void Rebuild(QGroupBox* box) {
        // Deleting a button also takes it out of the group and the layout.
        for (auto* button : group_->buttons())
            delete button;
        items_ = model_.Items();
        columns_ = model_.Columns();
        auto* layout = static_cast<QGridLayout*>(box->layout());
        // rows is the item count divided by columns, rounded up, and items fill column by column:
        // 5 items in 2 columns give 3 rows, items 0 to 2 in the first column and 3 and 4 in the
        // second.
        int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            auto* radio = new QRadioButton(Q(items_[i]), box);
            radio->setAutoExclusive(false);
            group_->addButton(radio, i);
            layout->addWidget(radio, i % rows, i / rows);
        }
    }

    forms::RadioGroup& model_;
    FormBinding& binding_;
    QButtonGroup* group_;
    std::vector<std::string> items_;
    int columns_ = 0;
};

class ListBinding : public ControlBinding {
public:
    ListBinding(forms::DropDownList& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QComboBox(parent)), model_(model) {
        auto* combo = static_cast<QComboBox*>(Object());
        // Editable is read once here; the combo does not follow later changes of it.
        combo->setEditable(model.Editable());
        // NoInsert keeps typed text from adding items, so the list stays the model's.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Editable boxes size to 12 characters; fixed lists size to their longest item.
        combo->setSizeAdjustPolicy(model.Editable()
                                       ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                       : QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(12);
        // activated fires only for the user's choice, not for setCurrentIndex in RefreshValue.
        QObject::connect(combo, &QComboBox::activated, combo, [this, &binding](int index) {
            Invalidate();
            binding.Act([&] { model_.UserSelect(index); });
        });
        // Only an EditableList takes typed text, and its line edit gets the filter as well because
        // the line edit, not the combo, holds the focus and takes the keys.
        if (auto* editable = dynamic_cast<forms::EditableList*>(&model)) {
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                             [editable, &binding](const QString& t) {
                                 binding.Act([&] { editable->UserType(t.toStdString()); });
                             });
            WatchFocusAndKeys(combo->lineEdit(), model, binding);
        }
        WatchFocusAndKeys(combo, model, binding);
    }
    void RefreshValue() override {
        auto* combo = static_cast<QComboBox*>(Object());
        bool changed = false;
        if (items_ != model_.Items()) {
            items_ = model_.Items();
            // clear leaves no current item, so the index check below always sets the model's index
            // after a rebuild.
            combo->clear();
            for (const auto& item : items_)
                combo->addItem(Q(item));
            changed = true;
        }
        if (combo->currentIndex() != model_.ItemIndex()) {
            combo->setCurrentIndex(model_.ItemIndex());
            changed = true;
        }
        if (model_.Editable() && combo->currentText() != Q(model_.Text())) {
            combo->setEditText(Q(model_.Text()));
            changed = true;
        }
        // A name the program puts in that is longer than the box shows its beginning
        // (the line edit would scroll to its end). Text being typed is already the
        // model's, so it keeps its cursor.
        if (changed && model_.Editable()) combo->lineEdit()->setCursorPosition(0);
    }

private:
    forms::DropDownList& model_;
    std::vector<std::string> items_;
};

class MemoBinding : public ControlBinding {
public:
    MemoBinding(forms::Memo& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QPlainTextEdit(parent)), model_(model) {
        auto* edit = static_cast<QPlainTextEdit*>(Object());
        // textChanged also fires for setPlainText, hence the Refreshing test, which the line
        // edit's textEdited does not need.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit, &binding] {
            if (!binding.Refreshing())
                binding.Act([&] { model_.UserType(edit->toPlainText().toStdString()); });
        });
        WatchFocusAndKeys(edit, model, binding);
    }
    void RefreshValue() override {
        auto* edit = static_cast<QPlainTextEdit*>(Object());
        // Typing a line break changes the text but not yet the lines.
        if (core::SplitLines(edit->toPlainText().toStdString()) != model_.Lines())
            edit->setPlainText(Q(model_.Text()));
    }

private:
    forms::Memo& model_;
};

class StatusBarBinding : public ControlBinding {
public:
    StatusBarBinding(forms::StatusBar& model, const FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QStatusBar(parent)), model_(model), binding_(binding) {
        static_cast<QStatusBar*>(Object())->setSizeGripEnabled(false);
    }
    void RefreshValue() override {
        auto* bar = static_cast<QStatusBar*>(Object());
        const auto& panels = model_.Panels();
        // Labels are added as panels grow and never removed; surplus labels are hidden. Only the
        // label that is last when created stretches: for 3 panels, labels 0 and 1 get stretch 0
        // and label 2 gets 1.
        while (labels_.size() < panels.size()) {
            auto* label = new QLabel(bar);
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            bar->addWidget(label, labels_.size() + 1 == panels.size() ? 1 : 0);
            labels_.push_back(label);
        }
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            bool used = i < panels.size();
            labels_[i]->setVisible(used);
            if (!used) continue;
            labels_[i]->setText(Q(panels[i].Text));
            labels_[i]->setToolTip(Q(panels[i].Text));
            // Every panel but the last is fixed to its model width in widget units; the last gets
            // it as a minimum and takes the room left.
            if (i + 1 < panels.size())
                labels_[i]->setFixedWidth(binding_.ToWidget(panels[i].Width));
            else
                labels_[i]->setMinimumWidth(binding_.ToWidget(panels[i].Width));
        }
    }

private:
    forms::StatusBar& model_;
    const FormBinding& binding_;
    std::vector<QLabel*> labels_;
};

class PanelBinding : public ControlBinding {
public:
    // A GroupBox model gets a titled QGroupBox and any other panel a plain QFrame; only the group
    // box has a caption to refresh.
    PanelBinding(forms::Panel& model, QWidget* parent)
        : ControlBinding(model, dynamic_cast<forms::GroupBox*>(&model) != nullptr
                                    ? static_cast<QWidget*>(new QGroupBox(parent))
                                    : static_cast<QWidget*>(new QFrame(parent))) {}
    void RefreshValue() override {
        if (auto* box = dynamic_cast<QGroupBox*>(Object())) box->setTitle(Q(Control().Caption()));
    }
};

class PageControlBinding : public ControlBinding {
public:
    PageControlBinding(forms::PageControl& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QTabWidget(parent)), model_(model) {
        auto* tabs = static_cast<QTabWidget*>(Object());
        // currentChanged also fires for pages added and for setCurrentIndex during a refresh, so
        // both tests keep those from reaching the model.
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, &binding](int index) {
            if (!binding.Refreshing() && index != model_.ActivePageIndex()) {
                Invalidate();
                binding.Act([&] { model_.UserSelect(index); });
            }
        });
    }
    void RefreshValue() override {
        auto* tabs = static_cast<QTabWidget*>(Object());
        if (tabs->currentIndex() != model_.ActivePageIndex())
            tabs->setCurrentIndex(model_.ActivePageIndex());
    }

private:
    forms::PageControl& model_;
};

class TabSheetBinding : public ControlBinding {
public:
    TabSheetBinding(forms::TabSheet& model, QTabWidget* tabs)
        : ControlBinding(model, new QWidget(tabs)), model_(model), tabs_(tabs) {
        // The page adds itself to its parent's tab widget under the model's caption.
        tabs->addTab(static_cast<QWidget*>(Object()), Q(model.Caption()));
    }
    // Visibility, enabled state and hint belong to the tab, not to the page widget, so the base
    // version, which would hide the page itself, is replaced.
    void RefreshCommon() override {
        int index = tabs_->indexOf(static_cast<QWidget*>(Object()));
        tabs_->setTabVisible(index, model_.Visible());
        tabs_->setTabEnabled(index, model_.Enabled());
        tabs_->setTabToolTip(index, Q(model_.Hint()));
    }
    void RefreshValue() override {
        tabs_->setTabText(tabs_->indexOf(static_cast<QWidget*>(Object())), Q(model_.Caption()));
    }

private:
    forms::TabSheet& model_;
    QTabWidget* tabs_;
};

class SplitterBinding : public ControlBinding {
public:
    SplitterBinding(forms::Splitter& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new QSplitter(Qt::Horizontal, parent)), model_(model),
          binding_(binding) {
        auto* splitter = static_cast<QSplitter*>(Object());
        // Neither side can be dragged down to nothing.
        splitter->setChildrenCollapsible(false);
        QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                         [this, &binding](int pos, int) {
                             binding.SyncGeometry();
                             binding.Act([&] { model_.UserMove(binding.ToModel(pos)); });
                         });
    }
    void RefreshValue() override {
        auto* splitter = static_cast<QSplitter*>(Object());
        QList<int> sizes = splitter->sizes();
        const int position = binding_.ToWidget(model_.Position());
        // The model position is applied only when positive, with exactly two panes, and when it
        // differs from the current split in model units, so rounding between units cannot make the
        // split creep.
        if (model_.Position() > 0 && sizes.size() == 2 &&
            binding_.ToModel(sizes[0]) != model_.Position()) {
            // The position must be less than the combined width: with 1000 pixels in all and a
            // position of 300 the panes become 300 and 700.
            int total = sizes[0] + sizes[1];
            if (total > position) splitter->setSizes({position, total - position});
        }
    }

private:
    forms::Splitter& model_;
    FormBinding& binding_;
};

class PaintBoxBinding : public ControlBinding {
public:
    // The refresh callback lets the widget's mouse handlers refresh the whole form.
    PaintBoxBinding(forms::PaintBox& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new PaintBoxWidget(
                                    model, [&binding] { binding.Refresh(); }, parent)) {}
    // update only schedules a repaint; the drawing happens in paintEvent.
    void RefreshValue() override { static_cast<QWidget*>(Object())->update(); }
};

class PopupMenuBinding : public ControlBinding {
public:
    PopupMenuBinding(forms::PopupMenu& model, QWidget* parent)
        : ControlBinding(model, new QMenu(parent)) {}
    // A popup menu has no state to copy; it is shown only when a control asks for its context
    // menu.
    void RefreshCommon() override {}
    void RefreshValue() override {}
};

class MenuItemBinding : public ControlBinding {
public:
    // The action joins the menu of its parent popup, which must already be bound, or byControl_.at
    // throws std::out_of_range.
    MenuItemBinding(forms::MenuItem& model, FormBinding& binding, QMenu* menu)
        : ControlBinding(model, new QAction(menu)), model_(model) {
        auto* action = static_cast<QAction*>(Object());
        menu->addAction(action);
        QObject::connect(action, &QAction::triggered, action,
                         [this, &binding] { binding.Act([&] { model_.UserClick(); }); });
    }
    // A QAction is no widget, so the base version, which works on Widget(), would do nothing;
    // visibility, enabled state and hint go on the action instead.
    void RefreshCommon() override {
        auto* action = static_cast<QAction*>(Object());
        action->setVisible(model_.Visible());
        action->setEnabled(model_.Enabled());
        action->setToolTip(Q(model_.Hint()));
    }
    void RefreshValue() override { static_cast<QAction*>(Object())->setText(Q(model_.Caption())); }

private:
    forms::MenuItem& model_;
};

// A control of a kind without a widget of its own.
class NoWidgetBinding : public ControlBinding {
public:
    // With no object at all, Bind names nothing and the context menu, geometry and reparenting
    // steps skip this control.
    explicit NoWidgetBinding(forms::Control& model) : ControlBinding(model, nullptr) {}
    void RefreshCommon() override {}
    void RefreshValue() override {}
};

} // namespace

// Only the keys the handlers use are mapped and the rest are Other; modifiers are kept apart from
// the key, so Ctrl+V gives V with Ctrl set and Shift+Return gives Enter with Shift set.
forms::KeyStroke KeyStrokeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    forms::KeyStroke stroke;
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        stroke.key = forms::Key::Enter;
        break;
    case Qt::Key_Delete:
        stroke.key = forms::Key::Delete;
        break;
    case Qt::Key_C:
        stroke.key = forms::Key::C;
        break;
    case Qt::Key_X:
        stroke.key = forms::Key::X;
        break;
    case Qt::Key_V:
        stroke.key = forms::Key::V;
        break;
    default:
        stroke.key = forms::Key::Other;
        break;
    }
    stroke.Ctrl = modifiers & Qt::ControlModifier;
    stroke.Shift = modifiers & Qt::ShiftModifier;
    stroke.Alt = modifiers & Qt::AltModifier;
    return stroke;
}

// ---- PaintBoxWidget ----------------------------------------------------------------

PaintBoxWidget::PaintBoxWidget(forms::PaintBox& model, std::function<void()> refresh,
                               QWidget* parent)
    : QWidget(parent), model_(model), refresh_(std::move(refresh)) {
    // Tracking makes moves with no button held reach UserMouseMove.
    setMouseTracking(true);
}

void PaintBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A PaintHandler set from outside takes over painting, given a painter open on this widget;
    // without one the model paints itself.
    if (PaintHandler)
        PaintHandler(painter);
    else
        model_.UserPaint();
}

void PaintBoxWidget::mousePressEvent(QMouseEvent* event) {
    // Mouse events go straight to the model and then refresh the form, not through Act.
    model_.UserMouseDown(MouseOf(event));
    refresh_();
}

void PaintBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    model_.UserMouseMove(MouseOf(event));
    refresh_();
}

void PaintBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    model_.UserMouseUp(MouseOf(event));
    refresh_();
}

void PaintBoxWidget::resizeEvent(QResizeEvent*) {
    // The bounds stay in widget pixels, unconverted, which is why SyncGeometry skips paint boxes.
    model_.SetBounds(x(), y(), width(), height());
}

// ---- ControlBinding ----------------------------------------------------------------

QWidget* ControlBinding::Widget() const {
    // Null when there is no object, or when it is not a widget, as for a menu item's QAction.
    return dynamic_cast<QWidget*>(object_.data());
}

void ControlBinding::Refresh() {
    RefreshCommon();
    RefreshValue();
    // The revision is noted after both steps so that later changes can be told from this state.
    revision_ = control_.Revision();
}

void ControlBinding::RefreshCommon() {
    QWidget* widget = Widget();
    if (widget == nullptr) return;
    widget->setEnabled(control_.Enabled());
    widget->setToolTip(Q(control_.Hint()));
    // Qt shows a child with its parent; the model's own flag is what is copied.
    widget->setVisible(control_.Visible());
}

// ---- FormBinding -------------------------------------------------------------------

FormBinding::FormBinding(forms::Form& form, QWidget* root)
    : QObject(root), form_(form), root_(root) {
    // The counter is held up while widgets are made, so signals raised then, such as tabs being
    // added, are not taken for user input.
    ++refreshing_;
    // A parent must be bound before its children to host their widgets; otherwise ParentWidget
    // falls back to the root.
    for (forms::Control* control : form_.Controls())
        Bind(*control);
    // Controls that open a context menu.
    for (auto& binding : bindings_) {
        forms::PopupMenu* popup = binding->Control().Popup();
        QWidget* widget = binding->Widget();
        if (popup == nullptr || widget == nullptr) continue;
        // The popup must already be bound, or at throws; it needs no particular place in the list,
        // as bindings are all made above.
        QMenu* menu = dynamic_cast<QMenu*>(byControl_.at(popup)->Object());
        QWidget* target = widget;
        // A scroll area takes its mouse events in its viewport, so the menu request is hooked
        // there.
        if (auto* grid = dynamic_cast<QAbstractScrollArea*>(widget)) target = grid->viewport();
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, menu,
                [menu, target](const QPoint& pos) { menu->popup(target->mapToGlobal(pos)); });
    }
    --refreshing_;
    // Bindings are only created above; this full refresh is the first copy of the model into the
    // widgets.
    Refresh(true);
}

FormBinding::~FormBinding() {
    // The widgets live on until their parent deletes them; the signals they raise
    // meanwhile (a tab widget losing its pages, a field losing the focus) must not
    // reach the bindings that go now.
    for (const auto& binding : bindings_)
        if (QObject* object = binding->Object()) object->blockSignals(true);
}

// The root hosts controls with no parent, with an unbound parent, or with a parent that has no
// widget.
QWidget* FormBinding::ParentWidget(const forms::Control& control) const {
    if (control.Parent() == nullptr) return root_;
    auto it = byControl_.find(control.Parent());
    QWidget* parent = it == byControl_.end() ? nullptr : it->second->Widget();
    return parent != nullptr ? parent : root_;
}

// The first matching kind wins, so a kind derived from another in this list must be tested before
// it; a control of no listed kind gets a binding without a widget.
std::unique_ptr<ControlBinding> FormBinding::CreateBinding(forms::Control& control) {
    QWidget* parent = ParentWidget(control);
    if (auto* c = dynamic_cast<forms::TextField*>(&control))
        return std::make_unique<TextFieldBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::Label*>(&control))
        return std::make_unique<LabelBinding>(*c, parent);
    if (auto* c = dynamic_cast<forms::Button*>(&control))
        return std::make_unique<ButtonBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::CheckBox*>(&control))
        return std::make_unique<CheckBoxBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::RadioButton*>(&control))
        return std::make_unique<RadioButtonBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::RadioGroup*>(&control))
        return std::make_unique<RadioGroupBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::DropDownList*>(&control))
        return std::make_unique<ListBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::Memo*>(&control))
        return std::make_unique<MemoBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::TextGrid*>(&control))
        return MakeGridBinding(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::StatusBar*>(&control))
        return std::make_unique<StatusBarBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::Panel*>(&control))
        return std::make_unique<PanelBinding>(*c, parent);
    if (auto* c = dynamic_cast<forms::PageControl*>(&control))
        return std::make_unique<PageControlBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::TabSheet*>(&control))
        return std::make_unique<TabSheetBinding>(*c, dynamic_cast<QTabWidget*>(parent));
    if (auto* c = dynamic_cast<forms::Splitter*>(&control))
        return std::make_unique<SplitterBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::PaintBox*>(&control))
        return std::make_unique<PaintBoxBinding>(*c, *this, parent);
    if (auto* c = dynamic_cast<forms::PopupMenu*>(&control))
        return std::make_unique<PopupMenuBinding>(*c, root_);
    if (auto* c = dynamic_cast<forms::MenuItem*>(&control))
        return std::make_unique<MenuItemBinding>(
            *c, *this, dynamic_cast<QMenu*>(byControl_.at(control.Parent())->Object()));
    return std::make_unique<NoWidgetBinding>(control);
}

void FormBinding::Bind(forms::Control& control) {
    std::unique_ptr<ControlBinding> binding = CreateBinding(control);
    // The Qt object gets the control's name, so widgets can be found by name in Qt.
    if (QWidget* widget = binding->Widget())
        widget->setObjectName(Q(control.Name()));
    else if (binding->Object() != nullptr)
        binding->Object()->setObjectName(Q(control.Name()));
    // The parent is noted so that Refresh can tell when the model later moves the control.
    binding->SetLastParent(control.Parent());
    byControl_[&control] = binding.get();
    bindings_.push_back(std::move(binding));
}

QWidget* FormBinding::Widget(const forms::Control& control) const {
    auto it = byControl_.find(&control);
    return it == byControl_.end() ? nullptr : it->second->Widget();
}

QWidget* FormBinding::Widget(std::string_view name) const {
    forms::Control* control = form_.FindControl(name);
    return control == nullptr ? nullptr : Widget(*control);
}

QAction* FormBinding::Action(std::string_view menuItemName) const {
    forms::Control* control = form_.FindControl(menuItemName);
    auto it = control == nullptr ? byControl_.end() : byControl_.find(control);
    return it == byControl_.end() ? nullptr : dynamic_cast<QAction*>(it->second->Object());
}

QMenu* FormBinding::Menu(std::string_view popupMenuName) const {
    forms::Control* control = form_.FindControl(popupMenuName);
    auto it = control == nullptr ? byControl_.end() : byControl_.find(control);
    return it == byControl_.end() ? nullptr : dynamic_cast<QMenu*>(it->second->Object());
}

void FormBinding::Refresh(bool all) {
    // A counter, not a flag, so refreshes that start during a refresh keep it raised until the
    // outermost ends.
    ++refreshing_;
    if (all || formRevision_ != form_.Revision()) {
        formRevision_ = form_.Revision();
        if (QWidget* window = root_->window()) window->setWindowTitle(Q(form_.Caption()));
    }
    for (auto& binding : bindings_) {
        // A partial refresh visits only bindings that report a change; Refresh(true) visits all of
        // them.
        if (!all && !binding->Changed()) continue;
        forms::Control& control = binding->Control();
        if (binding->LastParent() != control.Parent()) {
            binding->SetLastParent(control.Parent());
            if (QWidget* widget = binding->Widget()) {
                QWidget* parent = ParentWidget(control);
                // setParent hides the widget in Qt; the binding's Refresh below shows it again
                // from the model's Visible.
                widget->setParent(parent);
                if (OnReparent) OnReparent(control, parent);
            }
        }
        binding->Refresh();
    }
    // AfterRefresh runs while the counter is still up, so what it changes is not taken for user
    // input either.
    if (AfterRefresh) AfterRefresh();
    --refreshing_;
}

void FormBinding::SyncGeometry() {
    for (auto& binding : bindings_) {
        QWidget* widget = binding->Widget();
        forms::Control& c = binding->Control();
        // A drawing area keeps true pixels (its own resize sets them).
        if (widget == nullptr || dynamic_cast<forms::TabSheet*>(&c) != nullptr ||
            dynamic_cast<forms::PaintBox*>(&c) != nullptr)
            continue;
        const QRect g = widget->geometry();
        const int x = ToModel(g.x()), y = ToModel(g.y());
        int w = ToModel(g.width()), h = ToModel(g.height());
        // A grid's columns are sized to the room beside its scroll bar.
        if (auto* grid = dynamic_cast<GridWidget*>(widget)) {
            const QScrollBar* bar = grid->verticalScrollBar();
            if (bar != nullptr && bar->isVisible()) w = ToModel(g.width() - bar->width());
        }
        // Bounds are written only when one differs, so controls whose geometry is unchanged are
        // left alone.
        if (x != c.Left() || y != c.Top() || w != c.Width() || h != c.Height())
            c.SetBounds(x, y, w, h);
    }
}

// Every user action goes through here so that the form is refreshed right after the model has
// handled it; callers do not refresh on their own.
void FormBinding::Act(const std::function<void()>& action) {
    action();
    Refresh();
}

} // namespace kelvara::gui
