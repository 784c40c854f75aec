// The elastic-constant grid of the "DEC/Stress/Strain" tab: aggregate constants to
// directional moduli and back, "Make Cij isotropic" and the single-crystal tensor in
// a frame given by crystal directions ("Calc SC Tensor").
#include "kelvara/mainform.hpp"

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/symmetry_class.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/lattice_vectors.hpp"
#include "elasticity/crystal_frame.hpp"
#include "elasticity/engineering_constants.hpp"

namespace kelvara::mainform {

namespace {

// Row indices used with ReadRotationGrid and InitRotationGrid: the sample (aggregate) constants
// sit in row 8 and the single-crystal constants in row 1. The other tab files use the same
// numbers, so they must change together.
constexpr int AggregateRow = 8;
constexpr int SingleCrystalRow = 1;

} // namespace

// Each lambda captures the form's this pointer, so the form must outlive any click on these
// controls.
void TMainForm::BindAggregateEvents() {
    CijBulk.OnClick = [this] { CijBulkClick(); };
    BulkToCijBtn.OnClick = [this] { BulkToCijBtnClick(); };
    IsoTensor.OnClick = [this] { IsoTensorClick(); };
    CalcSCTensorBtn.OnClick = [this] { CalcSCTensorBtnClick(); };
    CalcMaConstBtn.OnClick = [this] { CalcMaConstBtnClick(); };
}

// Reads the aggregate row and derives engineering constants under ORTN->SYMMETRY. E goes to row
// 14, G to row 15, and Poisson ratios to rows 16 and 17, in columns 1 to 3. Moduli get 2 decimals
// and ratios 4.
void TMainForm::CalcBulkConst() {
    FloatVec a;
    ReadRotationGrid(a, AggregateRow);
    const elasticity::EngineeringConstants e = elasticity::CalcBulkConst(a, ORTN->SYMMETRY);
    // Column c of rows 16 and 17 holds a pair: column 1 holds nu12 over nu21, column 2 nu13 over
    // nu31, and column 3 nu23 over nu32. ReCalcMacroConst reads the cells back in this layout, so
    // the two methods must stay in step.
    const Extended nu[2][3] = {{e.nu12, e.nu13, e.nu23}, {e.nu21, e.nu31, e.nu32}};
    for (int c = 1; c <= 3; ++c) {
        RotationGrid.SetCells(c, 14, core::FormatWidth(e.E[c - 1], 6, 2));
        RotationGrid.SetCells(c, 15, core::FormatWidth(e.G[c - 1], 6, 2));
        RotationGrid.SetCells(c, 16, core::FormatWidth(nu[0][c - 1], 6, 4));
        RotationGrid.SetCells(c, 17, core::FormatWidth(nu[1][c - 1], 6, 4));
    }
}

// Runs the other way: the edited constants of rows 14 to 17 and the tensor now in the aggregate
// row go to elasticity::ReCalcMacroConst, and the tensor it returns replaces the aggregate row.
void TMainForm::ReCalcMacroConst() {
    FloatVec a;
    ReadRotationGrid(a, AggregateRow);
    auto cell = [this](int col, int row) {
        return core::WordValue(RotationGrid.Cells(col, row), 1);
    };
    elasticity::EngineeringConstants e;
    for (int c = 1; c <= 3; ++c) {
        e.E[c - 1] = cell(c, 14);
        e.G[c - 1] = cell(c, 15);
    }
    e.nu12 = cell(1, 16);
    e.nu13 = cell(2, 16);
    e.nu23 = cell(3, 16);
    e.nu21 = cell(1, 17);
    e.nu31 = cell(2, 17);
    e.nu32 = cell(3, 17);
    InitRotationGrid(elasticity::ReCalcMacroConst(a, e), AggregateRow);
}

void TMainForm::CijBulkClick() {
    CalcBulkConst();
}

void TMainForm::BulkToCijBtnClick() {
    ReCalcMacroConst();
}

// The order matters. CalcBulkConst reads the grid, so the aggregate row must be written before it.
// The single-crystal row is then rewritten from ORTN->Lr.
void TMainForm::IsoTensorClick() {
    FloatVec v;
    ReadRotationGrid(v, SingleCrystalRow);
    CalcIsoMaConst(v);
    ORTN->L = core::ExpandCijkl(v);
    InitRotationGrid(v, AggregateRow);
    CalcBulkConst();
    InitRotationGrid(core::PackCijkl(ORTN->Lr), SingleCrystalRow);
}

// Lr is taken from the single-crystal row, and the rotation angle is typed in degrees and
// converted to radians. InitCrystalData must run before the direction lambda is called, because
// that lambda converts u v w with o.Cryst.
void TMainForm::CalcSCTensorBtnClick() {
    OrientationsRec& o = *ORTN;
    FloatVec v;
    ReadRotationGrid(v, SingleCrystalRow);
    o.Lr = core::ExpandCijkl(v);
    const Extended omega = core::DegToRad(core::WordValue(cphi.Text(), 1));
    InitCrystalData(o.Cryst);
    // Directions typed as lattice components u v w, turned into Cartesian crystal-frame
    // vectors with the cell matrix.
    auto direction = [&o](const std::string& text) {
        return crystallography::LatticeToCartesian(
            o.Cryst, core::WordValue(text, 1), core::WordValue(text, 2), core::WordValue(text, 3));
    };
    const auto t = elasticity::SingleCrystalTensorInFrame(
        o.Lr, direction(xhkl.Text()), direction(zhkl.Text()), omega, MakeTransIso.Checked());
    // An empty result means the two directions give no frame, and nothing is changed.
    if (!t) {
        Ui().Inform(std::string(elasticity::DegenerateFrameMessage));
        return;
    }
    // The rotated tensor is stored as triclinic before CalcBulkConst, which reads ORTN->SYMMETRY.
    // SetListIndexfromSS shows that symmetry in the list.
    o.SYMMETRY = core::symmetry::Triclinic;
    SetListIndexfromSS();
    InitRotationGrid(core::PackCijkl(*t), AggregateRow);
    CalcBulkConst();
}

} // namespace kelvara::mainform
