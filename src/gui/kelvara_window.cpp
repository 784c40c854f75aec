/*
 * Builds the Qt main window around the window logic's form. A FormBinding supplies a widget for
 * each form control, and the Layout methods arrange those widgets into Qt layouts tab by tab,
 * leaving named empty slots where the compound name box can be put. The constructor hands this
 * window and a refresh callback to QtUiServices, lays out all tabs, refreshes once, and then sizes
 * grids and the window. Resize events of four watched widgets are merged into one deferred form
 * resize, and closing raises the form's close once. RunKelvaraWindow creates application,
 * services, form and window in that order and runs the event loop.
 */
#include "gui/kelvara_window.hpp"

#include <algorithm>
#include <initializer_list>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "elasticity/cij_fields.hpp"
#include "gui/picture_renderer.hpp"
#include "gui/qt_controls.hpp"
#include "kelvara/mainform.hpp"

namespace kelvara::gui {

namespace {

// Upper bounds of the first window size in pixels; a smaller screen lowers them.
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 800;
constexpr int kNumberFieldWidth = 78;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A label with a control's caption (the caption of a field names it).
QLabel* CaptionOf(const forms::Control& control, QWidget* parent) {
    auto* label = new QLabel(Q(control.Caption()), parent);
    return label;
}

// Layout inside a box, with the margins of a compact scientific tool.
template <class L> L* LayoutOf(QWidget* box) {
    // Constructing L with the box as parent installs it as the box's layout, so each box is given
    // a layout through here only once.
    auto* layout = new L(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    return layout;
}

// A column of boxes from the top, the free room below them.
QVBoxLayout* TopColumn(std::initializer_list<QWidget*> boxes) {
    auto* column = new QVBoxLayout;
    for (QWidget* box : boxes)
        column->addWidget(box);
    // The stretch takes the free height, keeping the boxes packed at the top.
    column->addStretch(1);
    return column;
}

// Two columns side by side, sharing the page's width as leftShare : rightShare.
void PlaceColumns(QGridLayout* grid, QLayout* left, QLayout* right, int leftShare, int rightShare) {
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    // Stretch factors share spare width: 2 and 3 give the left column two fifths.
    grid->setColumnStretch(0, leftShare);
    grid->setColumnStretch(1, rightShare);
}

} // namespace

KelvaraWindow::KelvaraWindow(mainform::TMainForm& form, QtUiServices& ui)
    : form_(form), ui_(ui), root_(new QWidget(this)) {
    setCentralWidget(root_);
    // The binding must exist before any Widget() call below; its widgets are created under root_.
    binding_ = std::make_unique<FormBinding>(form_, root_);
    // The window logic counts pixels of an 8-point font 13 pixels high whose
    // characters are 5 pixels wide on average.
    const QFontMetrics metrics(font());
    // The scale never drops below 1: a font 16 pixels high with 7-pixel characters gives max(1,
    // 1.23, 1.4) = 1.4, so the logic's pixel sizes grow by the larger ratio.
    binding_->SetScale(std::max({1.0, metrics.height() / 13.0, metrics.averageCharWidth() / 5.0}));
    ui_.SetWindow(this);
    // The lambda captures this, which is why the destructor clears it before the window goes away.
    ui_.SetRefresh([this] { binding_->Refresh(); });

    auto* rootLayout = new QVBoxLayout(root_);
    rootLayout->setContentsMargins(5, 5, 5, 0);
    rootLayout->addWidget(binding_->Widget(form_.PageControl1));
    // The status bar, like the splitter and plot, is fetched by object name and Qt type.
    setStatusBar(binding_->WidgetAs<QStatusBar>("StatusBar1"));

    LayoutIsotropicTab();
    LayoutStressTab();
    LayoutSettingsTab();
    LayoutTextureTab();
    // Must follow the tab layouts, which create the "CompoundSlot" and "AnElConstSlot" layouts;
    // without them it finds no slot and returns.
    PlaceCompoundNameBox();

    // When the form moves the compound name box under another control, it is placed again into
    // that control's slot.
    binding_->OnReparent = [this](forms::Control& control, QWidget*) {
        if (&control == &form_.CompoundNameBox) PlaceCompoundNameBox();
    };
    binding_->AfterRefresh = [this] { UpdateTitle(); };
    // The grids size their columns from their boxes' widths and their own.
    for (const forms::Control* c : {static_cast<forms::Control*>(&form_.AnElConstBox),
                                    static_cast<forms::Control*>(&form_.GroupBox3),
                                    static_cast<forms::Control*>(&form_.RotationGrid),
                                    static_cast<forms::Control*>(&form_.StrainGrid)})
        binding_->Widget(*c)->installEventFilter(this);

    // Runs before the size hints are read below, so the grids are capped at the height they have
    // after it.
    binding_->Refresh(true);
    // A maximum height equal to the size hint keeps these grids from growing taller than their
    // rows need.
    for (forms::TextGrid* grid :
         {&form_.RotationGrid, &form_.ODFGrid, &form_.MultiphaseGrid, &form_.TwinFractionGrid})
        binding_->Widget(*grid)->setMaximumHeight(binding_->Widget(*grid)->sizeHint().height());
    // As wide as the three panes of the stress tab want, on screens that have room.
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    resize(room.isEmpty() ? kWindowWidth : std::min(kWindowWidth, room.width()),
           room.isEmpty() ? kWindowHeight : std::min(kWindowHeight, room.height()));
}

KelvaraWindow::~KelvaraWindow() {
    // Both are cleared so that the services keep no pointer to, or callback into, this window.
    ui_.SetRefresh(nullptr);
    ui_.SetWindow(nullptr);
}

void KelvaraWindow::LayoutIsotropicTab() {
    FormBinding& b = *binding_;
    auto* page = b.Widget(form_.TabSheet1);
    auto* grid = LayoutOf<QGridLayout>(page);

    // Material, symmetry, cell and reference.
    auto* compound = b.Widget(form_.CompoundGroupBox);
    auto* cg = LayoutOf<QGridLayout>(compound);
    // Only the caption is laid out here; the name box itself goes into the empty slot next to it,
    // found later by its object name.
    cg->addWidget(new QLabel(Q(form_.CompoundNameBox.Caption()), compound), 0, 0);
    auto* slot = new QHBoxLayout;
    slot->setObjectName("CompoundSlot");
    cg->addLayout(slot, 0, 1);
    cg->addWidget(CaptionOf(form_.CrystalSymmetryBox, compound), 1, 0);
    cg->addWidget(b.Widget(form_.CrystalSymmetryBox), 1, 1);
    auto* cell = b.Widget(form_.UnitCellGroupBox);
    auto* cellGrid = LayoutOf<QGridLayout>(cell);
    forms::TextField* cellFields[] = {&form_.aEdit,     &form_.bEdit,    &form_.cEdit,
                                      &form_.alphaEdit, &form_.betaEdit, &form_.gammaEdit};
    // The six cell parameters form two rows: captions in row 0, fields under them in row 1.
    for (int i = 0; i < 6; ++i) {
        cellGrid->addWidget(CaptionOf(*cellFields[i], cell), 0, i);
        QWidget* field = b.Widget(*cellFields[i]);
        field->setMinimumWidth(60);
        cellGrid->addWidget(field, 1, i);
    }
    // The unit cell box spans both columns of row 2.
    cg->addWidget(cell, 2, 0, 1, 2);
    cg->addWidget(CaptionOf(form_.ReferenceMemo, compound), 3, 0, 1, 2);
    QWidget* memo = b.Widget(form_.ReferenceMemo);
    memo->setFixedHeight(90);
    cg->addWidget(memo, 4, 0, 1, 2);
    cg->addWidget(b.Widget(form_.AddDBButton), 5, 1, Qt::AlignRight);
    cg->setColumnStretch(1, 1);

    // Aggregate constants of the untextured polycrystal.
    auto* macro = b.Widget(form_.MacroConstGroupBox);
    auto* mg = LayoutOf<QGridLayout>(macro);
    // The button sits in row 0, so the four moduli fill rows 1 to 4.
    mg->addWidget(b.Widget(form_.CalcMaConstButton), 0, 0, 1, 2, Qt::AlignLeft);
    forms::TextField* moduli[] = {&form_.YoungEdit, &form_.ShearEdit, &form_.PoissonEdit,
                                  &form_.BulkEdit};
    for (int i = 0; i < 4; ++i) {
        mg->addWidget(CaptionOf(*moduli[i], macro), i + 1, 0);
        QWidget* field = b.Widget(*moduli[i]);
        field->setFixedWidth(140);
        mg->addWidget(field, i + 1, 1, Qt::AlignLeft);
    }
    mg->setColumnStretch(1, 1);

    // Single-crystal constants: Cij in row i, column j of the upper triangle.
    auto* cij = b.Widget(form_.CijGroupBox);
    auto* cijGrid = LayoutOf<QGridLayout>(cij);
    cijGrid->setHorizontalSpacing(4);
    for (int i = 1; i <= 6; ++i)
        for (int j = i; j <= 6; ++j) {
            // Each Cij takes two layout columns, caption at 2(j-1) and field after it: C23 lands
            // in row 1, columns 2 and 3. Lower-triangle cells stay empty, giving a staircase.
            forms::TextField* field = form_.CijField(elasticity::CijElement(i, j));
            cijGrid->addWidget(CaptionOf(*field, cij), i - 1, 2 * (j - 1), Qt::AlignRight);
            QWidget* widget = b.Widget(*field);
            widget->setFixedWidth(kNumberFieldWidth);
            cijGrid->addWidget(widget, i - 1, 2 * (j - 1) + 1);
        }
    // Columns 0 to 11 hold the fields; column 12 takes the spare width.
    cijGrid->setColumnStretch(12, 1);

    // Isotropic DECs of one reflection.
    auto* dec = b.Widget(form_.DECGroupBox);
    auto* dv = LayoutOf<QVBoxLayout>(dec);
    auto* hkl = new QHBoxLayout;
    for (forms::TextField* f : {&form_.HEdit, &form_.KEdit, &form_.LEdit}) {
        hkl->addWidget(CaptionOf(*f, dec));
        QWidget* field = b.Widget(*f);
        field->setFixedWidth(50);
        hkl->addWidget(field);
        hkl->addSpacing(6);
    }
    hkl->addWidget(b.Widget(form_.CalcKELVARABtn));
    hkl->addStretch(1);
    dv->addLayout(hkl);
    auto* results = new QHBoxLayout;
    for (forms::TextField* f : {&form_.s1Edit, &form_.s2Edit}) {
        results->addWidget(CaptionOf(*f, dec));
        QWidget* field = b.Widget(*f);
        field->setFixedWidth(130);
        results->addWidget(field);
        results->addSpacing(6);
    }
    results->addWidget(b.Widget(form_.DECUnitLabel));
    results->addSpacing(18);
    results->addWidget(CaptionOf(form_.dEdit, dec));
    QWidget* spacing = b.Widget(form_.dEdit);
    spacing->setFixedWidth(130);
    results->addWidget(spacing);
    results->addStretch(1);
    dv->addLayout(results);

    // Left column: compound and aggregate constants; right column: Cij and DECs, sharing the width
    // 2:3.
    PlaceColumns(grid, TopColumn({compound, macro}), TopColumn({cij, dec}), 2, 3);
}

void KelvaraWindow::LayoutStressTab() {
    FormBinding& b = *binding_;
    auto* page = b.Widget(form_.TabSheet2);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    // The splitter becomes the page's only child; its three panes are added at the end.
    auto* splitter = b.WidgetAs<QSplitter>("Splitter1");
    pageLayout->addWidget(splitter);

    // Left: elastic constants, models and the special functions.
    auto* left = b.Widget(form_.AnElConstBox);
    auto* lv = LayoutOf<QVBoxLayout>(left);
    auto* top = new QHBoxLayout;
    // Filled by PlaceCompoundNameBox while the name box belongs to AnElConstBox; stretch 1 gives
    // it the room the buttons leave.
    auto* slot = new QHBoxLayout;
    slot->setObjectName("AnElConstSlot");
    top->addLayout(slot, 1);
    top->addWidget(b.Widget(form_.LoadBtn));
    top->addWidget(CaptionOf(form_.SampleSymmetry, left));
    top->addWidget(b.Widget(form_.SampleSymmetry));
    lv->addLayout(top);
    auto* tools = new QHBoxLayout;
    for (forms::Control* c : {static_cast<forms::Control*>(&form_.IsoTensor),
                              static_cast<forms::Control*>(&form_.CalcMaConstBtn),
                              static_cast<forms::Control*>(&form_.CijBulk),
                              static_cast<forms::Control*>(&form_.BulkToCijBtn)})
        tools->addWidget(b.Widget(*c));
    lv->addLayout(tools);
    auto* shape = new QHBoxLayout;
    shape->addWidget(CaptionOf(form_.GrainshapeEdit, left));
    QWidget* shapeField = b.Widget(form_.GrainshapeEdit);
    shapeField->setFixedWidth(120);
    shape->addWidget(shapeField);
    shape->addStretch(1);
    lv->addLayout(shape);
    // The constant grid shows all its rows where there is room, and scrolls
    // when the special functions take some of it.
    QWidget* rotation = b.Widget(form_.RotationGrid);
    rotation->setMinimumHeight(180);
    // Stretch 10 against the final stretch 1 gives the grid most of the spare height.
    lv->addWidget(rotation, 10);
    lv->addWidget(b.Widget(form_.UseODFBtn));
    auto* models = new QGridLayout;
    forms::RadioButton* choices[] = {&form_.ReussBtn,   &form_.MVoigtBtn, &form_.KroenerBtn,
                                     &form_.InvKroener, &form_.HillBtn,   &form_.VoigtBttn,
                                     &form_.VookWittBtn};
    // Three buttons per row: i = 4 goes to row 1, column 1, and the seventh sits alone in row 2.
    for (int i = 0; i < 7; ++i)
        models->addWidget(b.Widget(*choices[i]), i / 3, i % 3);
    lv->addLayout(models);

    auto* special = b.Widget(form_.SpecialFunctionsGroupBox);
    auto* sg = LayoutOf<QGridLayout>(special);
    // Counts on past the three fields, so the button lands in column 3.
    int col = 0;
    for (forms::TextField* f : {&form_.zhkl, &form_.xhkl, &form_.cphi}) {
        sg->addWidget(CaptionOf(*f, special), 0, col);
        QWidget* field = b.Widget(*f);
        field->setFixedWidth(80);
        sg->addWidget(field, 1, col++);
    }
    sg->addWidget(b.Widget(form_.CalcSCTensorBtn), 1, col);
    sg->addWidget(CaptionOf(form_.DirConstHKLEdit, special), 2, 0);
    sg->addWidget(b.Widget(form_.DirConstHKLEdit), 2, 1);
    sg->addWidget(b.Widget(form_.lamdaODFBtn), 2, 2);
    sg->addWidget(b.Widget(form_.Button2), 3, 0, 1, 2);
    sg->addWidget(b.Widget(form_.FitSCConstantsBtn), 3, 2, 1, 2);
    sg->addWidget(b.Widget(form_.MakeTransIso), 4, 0, 1, 4);
    // Columns 0 to 3 hold the controls; column 4 takes the spare width.
    sg->setColumnStretch(4, 1);
    lv->addWidget(special);
    lv->addStretch(1);

    // Right: the worksheet and its commands.
    auto* right = b.Widget(form_.GroupBox3);
    auto* rv = LayoutOf<QVBoxLayout>(right);
    auto* commands = new QHBoxLayout;
    for (forms::Control* c : {static_cast<forms::Control*>(&form_.LoadGridDataBtn),
                              static_cast<forms::Control*>(&form_.SaveGridDataBtn),
                              static_cast<forms::Control*>(&form_.StrainBtn),
                              static_cast<forms::Control*>(&form_.StressBtn),
                              static_cast<forms::Control*>(&form_.FijBtn)})
        commands->addWidget(b.Widget(*c));
    QWidget* hkl = b.Widget(form_.czhkl);
    hkl->setFixedWidth(80);
    hkl->setToolTip("Reflection h k l of the stress factor calculation");
    commands->addWidget(hkl);
    commands->addStretch(1);
    rv->addLayout(commands);
    auto* second = new QHBoxLayout;
    second->addWidget(b.Widget(form_.CalcPFBtn));
    second->addWidget(b.Widget(form_.UseFij));
    auto* loadFij = b.Widget(form_.LoadFijGroupBox);
    auto* lg = LayoutOf<QHBoxLayout>(loadFij);
    lg->addWidget(b.Widget(form_.LoadFij));
    lg->addWidget(CaptionOf(form_.strainedit, loadFij));
    QWidget* strain = b.Widget(form_.strainedit);
    strain->setFixedWidth(70);
    lg->addWidget(strain);
    second->addWidget(loadFij);
    second->addStretch(1);
    rv->addLayout(second);
    auto* fix = b.Widget(form_.GroupBox4);
    auto* fg = LayoutOf<QGridLayout>(fix);
    forms::CheckBox* flags[] = {&form_.sig11box, &form_.sig22box, &form_.sig33box, &form_.sig23box,
                                &form_.sig13box, &form_.sig12box, &form_.d0box,    &form_.eps0box};
    // Eight flags in two rows of four.
    for (int i = 0; i < 8; ++i)
        fg->addWidget(b.Widget(*flags[i]), i / 4, i % 4);
    auto* third = new QHBoxLayout;
    third->addWidget(fix);
    third->addStretch(1);
    rv->addLayout(third);
    // The worksheet takes stretch 3 against the result row's 1, so spare height is split 3:1.
    rv->addWidget(b.Widget(form_.StrainGrid), 3);
    // The results of Calc Stress per dataset under the worksheet.
    auto* results = new QHBoxLayout;
    QWidget* resultTable = b.Widget(form_.StressResultGrid);
    resultTable->setMinimumHeight(80);
    results->addWidget(resultTable, 1);
    auto* resultCommands = new QVBoxLayout;
    resultCommands->addWidget(b.Widget(form_.CopyResultsBtn));
    resultCommands->addWidget(b.Widget(form_.ExportResultsBtn));
    resultCommands->addStretch(1);
    results->addLayout(resultCommands);
    rv->addLayout(results, 1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->addWidget(LayoutPlotBox());
    // The left pane keeps its width when the window resizes; worksheet and plot share the change.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    // Starting widths in pixels of left, worksheet and plot panes.
    splitter->setSizes({480, 560, 480});
}

// The sin^2(psi) plot, painted from the window logic's picture at the widget's size.
QWidget* KelvaraWindow::LayoutPlotBox() {
    FormBinding& b = *binding_;
    auto* box = b.Widget(form_.PlotGroupBox);
    auto* layout = LayoutOf<QVBoxLayout>(box);
    auto* plot = b.WidgetAs<PaintBoxWidget>("Sin2PsiBox");
    plot->setMinimumSize(180, 200);
    // Each paint asks the form for a picture at the widget's current size; the handler captures
    // plot and this.
    plot->PaintHandler = [this, plot](QPainter& painter) {
        RenderPicture(painter, form_.Sin2PsiPlotPicture(plot->width(), plot->height()));
    };
    layout->addWidget(plot, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(b.Widget(form_.ExportPlotBtn));
    commands->addWidget(b.Widget(form_.CopyPlotBtn));
    commands->addStretch(1);
    layout->addLayout(commands);
    return box;
}

void KelvaraWindow::LayoutSettingsTab() {
    FormBinding& b = *binding_;
    auto* page = b.Widget(form_.TabSheet3);
    auto* grid = LayoutOf<QGridLayout>(page);

    auto* general = new QVBoxLayout;
    // Appends a row of caption, fixed-width field and stretch to the general column; it captures
    // by reference and is used only within this method.
    auto addField = [&](forms::Control& field, int width) {
        auto* row = new QHBoxLayout;
        row->addWidget(CaptionOf(field, page));
        QWidget* widget = b.Widget(field);
        widget->setFixedWidth(width);
        row->addWidget(widget);
        row->addStretch(1);
        general->addLayout(row);
    };
    addField(form_.OrtDistBox, 100);
    general->addWidget(b.Widget(form_.MaConstUseGrains));
    general->addWidget(b.Widget(form_.ReadWtsBox));
    addField(form_.IterNumEdit, 60);
    general->addWidget(b.Widget(form_.InvSymBox));
    addField(form_.IntegIntervals, 60);
    general->addSpacing(8);
    general->addWidget(b.Widget(form_.DiscreteGrainsLabel));
    addField(form_.OrientationDistEdit, 60);
    general->addSpacing(8);
    auto* axes = CaptionOf(form_.CartAxesBox, page);
    axes->setWordWrap(true);
    general->addWidget(axes);
    QWidget* axesBox = b.Widget(form_.CartAxesBox);
    axesBox->setFixedWidth(220);
    general->addWidget(axesBox);
    general->addSpacing(8);
    general->addWidget(b.Widget(form_.ShowHiddenFunctions));
    general->addStretch(1);

    auto* special = b.Widget(form_.SpecialSettingsGroupBox);
    auto* sg = LayoutOf<QGridLayout>(special);
    sg->addWidget(b.Widget(form_.TaylorFactorBtn), 0, 0);
    sg->addWidget(b.Widget(form_.SchmidtFactorBtn), 1, 0);
    sg->addWidget(b.Widget(form_.Button5), 2, 0);
    sg->addWidget(b.Widget(form_.PlasticityFactorBox), 0, 1, 1, 2);
    auto* loading = new QHBoxLayout;
    loading->addWidget(CaptionOf(form_.LoadingDirectionEdit, special));
    QWidget* direction = b.Widget(form_.LoadingDirectionEdit);
    direction->setToolTip("Tension along this direction: components along RD, TD and ND "
                          "(1 0 0, 0 1 0, 1 1 0 for RD, TD, 45 degrees)");
    loading->addWidget(direction);
    sg->addLayout(loading, 1, 1, 1, 2);
    sg->addWidget(b.Widget(form_.TexturedFactorBtn), 2, 1, 1, 2);
    sg->addWidget(b.Widget(form_.SymEquiPos), 3, 0);
    QWidget* equi = b.Widget(form_.SymEquiEdit);
    equi->setToolTip("Euler angles phi1 PHI phi2 [deg] of the orientation");
    sg->addWidget(equi, 3, 1);
    sg->addWidget(b.Widget(form_.RaiseFon), 4, 0);
    QWidget* fon = b.Widget(form_.FonEdit);
    fon->setToolTip("Added to every ODF value when the ODF contains zeros");
    sg->addWidget(fon, 4, 1);
    sg->addWidget(CaptionOf(form_.TexCompWindowEdit, special), 5, 0);
    sg->addWidget(b.Widget(form_.TexCompWindowEdit), 5, 1);
    auto* compound = b.Widget(form_.CompoundODFGroupBox);
    auto* cg = LayoutOf<QGridLayout>(compound);
    cg->addWidget(b.Widget(form_.CompleteODFSymBtn), 0, 0);
    cg->addWidget(b.Widget(form_.CompleteODFRulesBtn), 1, 0);
    QWidget* odfGrid = b.Widget(form_.ODFGrid);
    // A fixed vertical policy keeps the grid at its hint height while it takes the width.
    odfGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cg->addWidget(odfGrid, 2, 0);
    cg->addWidget(b.Widget(form_.CalcCompoundODF), 2, 1, Qt::AlignTop);
    sg->addWidget(compound, 6, 0, 1, 3);
    sg->setColumnStretch(2, 1);

    auto* multi = b.Widget(form_.MultiPhaseBox);
    auto* mg = LayoutOf<QVBoxLayout>(multi);
    QWidget* multiGrid = b.Widget(form_.MultiphaseGrid);
    multiGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mg->addWidget(multiGrid);

    // The general settings and the special and multiphase boxes share the page width equally.
    PlaceColumns(grid, general, TopColumn({special, multi}), 1, 1);
}

void KelvaraWindow::LayoutTextureTab() {
    FormBinding& b = *binding_;
    auto* page = b.Widget(form_.TabSheet4);
    auto* pv = LayoutOf<QVBoxLayout>(page);
    auto* box = b.Widget(form_.TextureGroupBox);
    auto* bv = LayoutOf<QVBoxLayout>(box);
    QWidget* twins = b.Widget(form_.TwinFractionGrid);
    twins->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bv->addWidget(twins);
    auto* buttons = new QGridLayout;
    forms::Button* list[] = {&form_.CalcTwinFracBtn, &form_.WtsFileBtn, &form_.WriteSymEquiPosBtn,
                             &form_.WriteODFBtn,     &form_.TexCompBtn, &form_.GrainsFileBtn,
                             &form_.Button1,         &form_.FijODFBtn,  &form_.EulerAnglesBtn};
    // All nine buttons form one row.
    for (int i = 0; i < 9; ++i)
        buttons->addWidget(b.Widget(*list[i]), 0, i);
    bv->addLayout(buttons);
    pv->addWidget(box);
    auto* components = b.Widget(form_.ComponentGroupBox);
    auto* cv = LayoutOf<QVBoxLayout>(components);
    auto* row = new QHBoxLayout;
    QWidget* table = b.Widget(form_.ComponentGrid);
    table->setToolTip("Name and Bunge angles phi1 PHI phi2 [deg] of each component (RD along X)");
    row->addWidget(table);
    row->addWidget(CaptionOf(form_.ComponentSpreadEdit, components));
    row->addWidget(b.Widget(form_.ComponentSpreadEdit));
    row->addWidget(b.Widget(form_.ComponentFractionBtn));
    row->addStretch(1);
    cv->addLayout(row);
    pv->addWidget(components);
    pv->addStretch(1);
}

void KelvaraWindow::PlaceCompoundNameBox() {
    QWidget* box = binding_->Widget(form_.CompoundNameBox);
    QWidget* parent = binding_->Widget(*form_.CompoundNameBox.Parent());
    // Nothing happens while the current parent has no widget.
    if (parent == nullptr) return;
    // The slot is chosen by parent: AnElConstBox uses "AnElConstSlot", any other parent
    // "CompoundSlot"; findChild searches the parent's descendants by object name.
    auto* slot = parent->findChild<QHBoxLayout*>(
        parent == binding_->Widget(form_.AnElConstBox) ? "AnElConstSlot" : "CompoundSlot");
    if (slot == nullptr) return;
    // Qt hides a widget whose parent changes, so the visibility is set again from the form
    // afterwards.
    box->setParent(parent);
    slot->addWidget(box);
    box->setVisible(form_.CompoundNameBox.Visible());
}

void KelvaraWindow::RaiseResize() {
    // Geometry is synced first so the form's resize handler sees the current sizes.
    binding_->SyncGeometry();
    binding_->Act([this] { form_.UserResize(root_->width(), root_->height()); });
}

void KelvaraWindow::UpdateTitle() {
    QString title = Q(form_.Caption());
    const std::string& material = form_.CompoundNameBox.Text();
    if (!material.empty()) title += " - " + Q(material);
    // The title is set only when it changes, since this runs after every refresh.
    if (windowTitle() != title) setWindowTitle(title);
}

bool KelvaraWindow::eventFilter(QObject* watched, QEvent* event) {
    // Once the layouts and scroll bars have settled, one resize event for all.
    if (event->type() == QEvent::Resize && !resizePending_) {
        resizePending_ = true;
        QTimer::singleShot(0, this, [this] {
            resizePending_ = false;
            RaiseResize();
        });
    }
    // The event is never consumed here, so the watched widget still handles it.
    return QMainWindow::eventFilter(watched, event);
}

void KelvaraWindow::closeEvent(QCloseEvent* event) {
    // closed_ keeps UserClose from running twice if close events repeat; the close is accepted
    // whatever the form does.
    if (!closed_) {
        closed_ = true;
        binding_->Act([this] { form_.UserClose(); });
    }
    event->accept();
}

int RunKelvaraWindow(const std::filesystem::path& programDir,
                     const std::vector<std::string>& arguments) {
    // QApplication keeps using argc and argv for its lifetime, so they are static; the program's
    // own arguments go to the form, not to Qt.
    static int argc = 1;
    static char name[] = "kelvara";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QtUiServices ui;
    mainform::TMainForm form(ui, programDir, arguments);
    // Destruction runs in reverse, so the window clears its hold on the services before they are
    // destroyed.
    KelvaraWindow window(form, ui);
    window.show();
    return app.exec();
}

} // namespace kelvara::gui
