// Text grid binding: the model holds the cells, the current cell and the
// selection; the table only shows them. Mouse presses and drags select through
// the model (its mouse-down and cell-selection events), keys go to the model's
// key events first, typed cells become the model's cell edits.
#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>

#include "gui/qt_controls_grid.hpp"

namespace kelvara::gui {

namespace {

// Converts the model's std::string to a QString, read as UTF-8; every cell and title text passes
// through here.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Enter, Delete and Ctrl+C/X/V are the keys the model acts on itself, so Key keeps them from the
// table after raising the model's key events. Any other key still reaches the table, for example
// to start an edit.
bool IsGridCommandKey(const forms::KeyStroke& stroke) {
    using forms::Key;
    return stroke.key == Key::Enter || stroke.key == Key::Delete ||
           (stroke.Ctrl && (stroke.key == Key::C || stroke.key == Key::X || stroke.key == Key::V));
}

// The corner button of the table shows the title cell (0, 0).
class CornerPainter : public QObject {
public:
    // Installed as an event filter on the table's corner button and parented to it, so it is
    // deleted with the button.
    CornerPainter(GridWidget& grid, QObject* parent) : QObject(parent), grid_(grid) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only paint events are replaced. Every other event reaches the button unchanged.
        if (event->type() != QEvent::Paint) return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        QStyleOptionHeader option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = Q(grid_.Model().Cells(0, 0));
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        // The button takes no clicks but reads as a title, not greyed out.
        option.state |= QStyle::State_Enabled;
        option.palette = grid_.palette();
        QPainter painter(button);
        button->style()->drawControl(QStyle::CE_Header, &option, &painter, button);
        // Returning true stops the button's own painting, which would otherwise draw an empty
        // header over this one.
        return true;
    }

private:
    GridWidget& grid_;
};

class GridBinding;

// Enter and Ctrl+Enter in a cell editor first finish the edit, then go to the
// model's key events (Enter moves down, Ctrl+Enter fills the selection).
class GridDelegate : public QStyledItemDelegate {
public:
    // Filters the cell editor's key events. Every other editor behaviour comes from
    // QStyledItemDelegate.
    GridDelegate(GridBinding& binding, QObject* parent)
        : QStyledItemDelegate(parent), binding_(binding) {}
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    GridBinding& binding_;
};

// Also a QObject so that it can filter the events of the grid, its viewport and both header
// viewports.
class GridBinding : public ControlBinding, public QObject {
public:
    GridBinding(forms::TextGrid& model, FormBinding& binding, QWidget* parent)
        : ControlBinding(model, new GridWidget(model, binding, parent)), model_(model),
          binding_(binding) {
        // Object() is the GridWidget created in the initializer list just above, so the
        // static_cast holds.
        grid_ = static_cast<GridWidget*>(Object());
        grid_->setItemDelegate(new GridDelegate(*this, grid_));
        // With NoSelection the table's own mouse handling never changes the selection. The model
        // owns it, and ShowSelection only draws it.
        grid_->setSelectionMode(QAbstractItemView::NoSelection);
        // The viewport receives the mouse events and the grid receives the keys, so both are
        // filtered.
        grid_->viewport()->installEventFilter(this);
        grid_->installEventFilter(this);
        if (auto* corner = grid_->findChild<QAbstractButton*>())
            corner->installEventFilter(new CornerPainter(*grid_, corner));
        // Refresh writes items, and each write fires cellChanged, so the handler is skipped while
        // refreshing. Invalidate makes the next refresh rewrite the cell even when the model
        // rejects the edit and keeps its old text.
        QObject::connect(grid_, &QTableWidget::cellChanged, grid_, [this](int row, int col) {
            if (binding_.Refreshing()) return;
            std::string text = grid_->item(row, col)->text().toStdString();
            // Indices and text are taken before Act, because Act refreshes the table and may
            // change its items.
            int c = grid_->ModelCol(col), r = grid_->ModelRow(row);
            Invalidate();
            binding_.Act([&] { model_.UserEditCell(c, r, text); });
        });
        QObject::connect(grid_, &QTableWidget::currentCellChanged, grid_,
                         [this](int row, int col, int, int) {
                             // A row or column of -1 means there is no current cell, for example
                             // after the table was emptied.
                             if (binding_.Refreshing() || row < 0 || col < 0) return;
                             int c = grid_->ModelCol(col), r = grid_->ModelRow(row);
                             // MoveTo is only called for a real move, so selecting the cell the
                             // model already holds does nothing.
                             if (c != model_.Col() || r != model_.Row()) {
                                 Invalidate();
                                 binding_.Act([&] { model_.MoveTo(c, r); });
                             }
                         });
        // A vertical scroll bar that comes or goes changes the room of the columns.
        QObject::connect(grid_->verticalScrollBar(), &QScrollBar::rangeChanged, grid_, [this] {
            // The fit is deferred to the next event-loop pass, after the scroll bar has changed
            // the viewport width. fitting_ keeps the resulting sectionResized from storing the
            // squeezed width in the model.
            QTimer::singleShot(0, grid_, [this] {
                ++fitting_;
                FitLastColumn();
                --fitting_;
            });
        });
        // The title cells are the table's headers: a press on one is a press on the
        // model's title cell (column 0 of a row, or row 0 of a column).
        grid_->verticalHeader()->viewport()->installEventFilter(this);
        grid_->horizontalHeader()->viewport()->installEventFilter(this);
        // A column the user drags to a new width is stored in model pixels. For example, at scale
        // 1.5 a section of 150 pixels becomes ToModel(150) = 100.
        QObject::connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, grid_,
                         [this](int col, int, int size) {
                             if (!binding_.Refreshing() && fitting_ == 0)
                                 model_.SetColWidths(grid_->ModelCol(col), binding_.ToModel(size));
                         });
    }

    // A left press on a header section; the header goes on with its own handling (the
    // column titles are resized by dragging).
    void PressTitle(QHeaderView* header, QMouseEvent* mouse) {
        // logicalIndexAt gives -1 below or beside the last section. Such presses, and non-left
        // presses, leave the model alone.
        const int section = header->logicalIndexAt(mouse->position().toPoint());
        if (section < 0 || mouse->button() != Qt::LeftButton) return;
        const bool rowTitle = header->orientation() == Qt::Vertical;
        // A press on vertical-header section 2 of a model with fixed rows gives model row 3 and
        // column 0, so the model's title cell (0, 3) is pressed.
        const int c = rowTitle ? 0 : grid_->ModelCol(section);
        const int r = rowTitle ? grid_->ModelRow(section) : 0;
        binding_.Act([&] { model_.UserMouseDown(c, r); });
    }

    // Raises the model's key events for a key pressed in the grid or its editor;
    // false when the key must not go on to the table.
    bool Key(QKeyEvent* event) {
        switch (event->key()) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            // Returning true passes the bare modifier on to the table, and the model never sees
            // it.
            return true; // a modifier alone is no key of the grid
        default:
            break;
        }
        forms::KeyStroke stroke = KeyStrokeOf(event->key(), event->modifiers());
        bool command = IsGridCommandKey(stroke);
        // Every other key reaches the model first. The table only receives it afterwards if it is
        // not a command key.
        binding_.Act([&] { model_.RaiseKeyEvents(stroke); });
        return !command;
    }

    // The order matters: commitData fires cellChanged, so UserEditCell runs before the key event.
    // Focus then returns to the grid, so the following keys pass through the grid's filter again.
    void FinishEditAndKey(QWidget* editor, QKeyEvent* event, QAbstractItemDelegate* delegate) {
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_->setFocus();
        Key(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // While the model is being copied into the widgets, every event reaches Qt untouched.
        if (binding_.Refreshing()) return false;
        if (watched == grid_ && event->type() == QEvent::KeyPress)
            return !Key(static_cast<QKeyEvent*>(event));
        for (QHeaderView* header : {grid_->verticalHeader(), grid_->horizontalHeader()})
            if (watched == header->viewport() && event->type() == QEvent::MouseButtonPress) {
                PressTitle(header, static_cast<QMouseEvent*>(event));
                // false lets the header go on handling the press, so the column titles can still
                // be dragged to a new width.
                return false;
            }
        if (watched != grid_->viewport()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QModelIndex index = grid_->indexAt(mouse->position().toPoint());
            // This press is consumed below, so the table would not take focus by itself. Without
            // this, the following keys would not reach the grid.
            grid_->setFocus(Qt::MouseFocusReason);
            forms::MouseEvent m;
            m.Button = mouse->button() == Qt::RightButton ? forms::MouseButton::Right
                                                          : forms::MouseButton::Left;
            m.Shift = mouse->modifiers() & Qt::ShiftModifier;
            m.Ctrl = mouse->modifiers() & Qt::ControlModifier;
            m.X = static_cast<int>(mouse->position().x());
            m.Y = static_cast<int>(mouse->position().y());
            // A press outside any cell, or with a non-left button, only raises the model's
            // OnMouseDown through its owner's RunHandler. Left presses are swallowed, while right
            // and middle presses go on to the table.
            if (!index.isValid() || mouse->button() != Qt::LeftButton) {
                binding_.Act([&] {
                    if (model_.OnMouseDown)
                        model_.Owner().RunHandler([&] { model_.OnMouseDown(m); });
                });
                return mouse->button() == Qt::LeftButton;
            }
            int c = grid_->ModelCol(index.column()), r = grid_->ModelRow(index.row());
            // A left press on a cell becomes the model's own mouse-down. The model decides the new
            // current cell and selection, so the table never handles the press.
            binding_.Act([&] { model_.UserMouseDown(c, r, m); });
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Moves without the left button reach the table untouched.
            if (!(mouse->buttons() & Qt::LeftButton)) return false;
            QModelIndex index = grid_->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                int c = grid_->ModelCol(index.column()), r = grid_->ModelRow(index.row());
                binding_.Act([&] { model_.UserDragTo(c, r); });
            }
            // Every left-button drag is swallowed, even outside the cells, so the table never
            // scrolls or selects while dragging.
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Left releases are swallowed to match the presses consumed above.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        default:
            return false;
        }
    }

    void RefreshValue() override {
        // Only model column 0 and row 0 become headers, however many fixed ones the model has. For
        // example, ColCount 5 with FixedCols 1 gives 4 table columns.
        const int hc = model_.FixedCols() > 0 ? 1 : 0;
        const int hr = model_.FixedRows() > 0 ? 1 : 0;
        const int cols = model_.ColCount() - hc, rows = model_.RowCount() - hr;
        // Counts are compared first, so an unchanged grid keeps its items.
        if (grid_->columnCount() != cols) grid_->setColumnCount(cols);
        if (grid_->rowCount() != rows) grid_->setRowCount(rows);
        grid_->horizontalHeader()->setVisible(hr == 1);
        grid_->verticalHeader()->setVisible(hc == 1);
        const FormBinding& b = binding_;
        grid_->verticalHeader()->setDefaultSectionSize(b.ToWidget(model_.DefaultRowHeight()));
        grid_->verticalHeader()->setMinimumSectionSize(12);
        if (hc == 1) grid_->verticalHeader()->setFixedWidth(b.ToWidget(model_.ColWidths(0)));
        if (hr == 1) grid_->horizontalHeader()->setFixedHeight(b.ToWidget(model_.RowHeights(0)));
        for (int c = 0; c < cols; ++c) {
            // Only changed widths are set. setColumnWidth fires sectionResized, which is ignored
            // here because a refresh is running.
            if (grid_->columnWidth(c) != b.ToWidget(model_.ColWidths(c + hc)))
                grid_->setColumnWidth(c, b.ToWidget(model_.ColWidths(c + hc)));
            if (hr == 1)
                SetHeader(grid_->horizontalHeaderItem(c), c, true, model_.Cells(c + hc, 0));
        }
        for (int r = 0; r < rows; ++r) {
            if (grid_->rowHeight(r) != b.ToWidget(model_.RowHeights(r + hr)))
                grid_->setRowHeight(r, b.ToWidget(model_.RowHeights(r + hr)));
            if (hc == 1) SetHeader(grid_->verticalHeaderItem(r), r, false, model_.Cells(0, r + hr));
            for (int c = 0; c < cols; ++c)
                SetItem(r, c, model_.Cells(c + hc, r + hr));
        }
        // Editing starts on a double click or on typing only when the model is writable and its
        // options allow editing.
        bool editable = !model_.ReadOnly() && model_.Options().Editing;
        grid_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                              QAbstractItemView::AnyKeyPressed |
                                              QAbstractItemView::EditKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
        // FitLastColumn runs after the widths were reset from the model, which may have undone an
        // earlier fit.
        FitLastColumn();
        ShowSelection();
        // The corner paints cell (0, 0) itself, so it must be repainted whenever that text may
        // have changed.
        if (auto* corner = grid_->findChild<QAbstractButton*>()) corner->update();
    }

private:
    // An unchanged header text keeps its item. Otherwise a new item replaces it, and the table
    // takes ownership of it.
    void SetHeader(QTableWidgetItem* item, int index, bool horizontal, const std::string& text) {
        QString q = Q(text);
        if (item != nullptr && item->text() == q) return;
        if (horizontal)
            grid_->setHorizontalHeaderItem(index, new QTableWidgetItem(q));
        else
            grid_->setVerticalHeaderItem(index, new QTableWidgetItem(q));
    }

    void SetItem(int row, int col, const std::string& text) {
        QTableWidgetItem* item = grid_->item(row, col);
        if (item == nullptr) {
            // Empty cells get no item, so a grid that is mostly empty holds few items.
            if (text.empty()) return;
            grid_->setItem(row, col, new QTableWidgetItem(Q(text)));
        } else if (item->text().toStdString() != text) {
            item->setText(Q(text));
        }
    }

    // Columns that the window logic sized to fill the grid (it does not count a
    // vertical scroll bar) end at the grid's edge: the last one gives way.
    void FitLastColumn() {
        // Example: with a viewport of 400, a scroll bar of 17 and columns totalling 410, the last
        // column shrinks by 10. With a total of 430 nothing changes, and the grid scrolls
        // horizontally instead.
        const int last = grid_->columnCount() - 1;
        if (last < 0) return;
        int total = 0;
        for (int c = 0; c <= last; ++c)
            total += grid_->columnWidth(c);
        const int room = grid_->viewport()->width();
        const int bar = grid_->verticalScrollBar()->sizeHint().width();
        if (total > room && total <= room + bar + 2)
            grid_->setColumnWidth(last, grid_->columnWidth(last) - (total - room));
    }

    // The selection is drawn as the table's own (the table takes no selection
    // input: NoSelection only stops its mouse handling).
    void ShowSelection() {
        const forms::GridRect& s = model_.Selection();
        // A selection edge on a title cell maps to table index -1, and the range check below then
        // draws no selection.
        int left = grid_->TableCol(s.Left), right = grid_->TableCol(s.Right);
        int top = grid_->TableRow(s.Top), bottom = grid_->TableRow(s.Bottom);
        // The mode is only changed for the duration of these calls and is set back to NoSelection
        // at the end, so user input still cannot select.
        grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
        grid_->clearSelection();
        if (left >= 0 && top >= 0 && right >= left && bottom >= top)
            grid_->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
        int col = grid_->TableCol(model_.Col()), row = grid_->TableRow(model_.Row());
        // NoUpdate moves the current cell without touching the selection that was just drawn.
        if (col >= 0 && row >= 0) grid_->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
        grid_->setSelectionMode(QAbstractItemView::NoSelection);
    }

    forms::TextGrid& model_;
    FormBinding& binding_;
    GridWidget* grid_ = nullptr;
    // Above zero while FitLastColumn runs from the deferred fit, so sectionResized does not write
    // the fitted width into the model.
    int fitting_ = 0;
};

bool GridDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Covers both Return and keypad Enter. Returning true keeps the base delegate from
        // committing and closing the editor a second time.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            binding_.FinishEditAndKey(static_cast<QWidget*>(editor), key, this);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace

GridWidget::GridWidget(forms::TextGrid& model, const FormBinding& binding, QWidget* parent)
    : QTableWidget(parent), model_(model), binding_(binding) {
    // The corner button takes no clicks, and CornerPainter draws it as a title instead.
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Row heights come only from the model, so the user cannot drag them, while columns stay
    // resizable.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

int GridWidget::ModelCol(int tableCol) const {
    // Table index plus one when the model has fixed columns; for example, table column 0 is model
    // column 1. TableCol is the inverse and gives -1 for the title column.
    return tableCol + (model_.FixedCols() > 0 ? 1 : 0);
}
int GridWidget::ModelRow(int tableRow) const {
    return tableRow + (model_.FixedRows() > 0 ? 1 : 0);
}
int GridWidget::TableCol(int modelCol) const {
    return modelCol - (model_.FixedCols() > 0 ? 1 : 0);
}
int GridWidget::TableRow(int modelRow) const {
    return modelRow - (model_.FixedRows() > 0 ? 1 : 0);
}

// All model columns and rows are summed, including the title column and row, which the headers
// show, in widget pixels.
QSize GridWidget::sizeHint() const {
    // The whole grid when it is small; the room of a scroll bar is added.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_.ColCount(); ++c)
        width += binding_.ToWidget(model_.ColWidths(c));
    int height = 2 * frameWidth() + horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < model_.RowCount(); ++r)
        height += binding_.ToWidget(model_.RowHeights(r));
    return {width, height};
}

// Builds the grid binding. The widget it creates is parented to `parent`.
std::unique_ptr<ControlBinding> MakeGridBinding(forms::TextGrid& grid, FormBinding& binding,
                                                QWidget* parent) {
    return std::make_unique<GridBinding>(grid, binding, parent);
}

} // namespace kelvara::gui
