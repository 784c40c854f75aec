// "Calc DEC" of the "DEC/Stress/Strain" tab and the set-up of ORTN that every
// calculation of that tab starts with (CalcInit).
#include "kelvara/mainform_calcdec.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/eshelby.hpp"
#include "files/worksheet_columns.hpp"
#include "kelvara/calcdec_row.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/singular_stiffness.hpp"
#include "texture/odf_mrd.hpp"

namespace kelvara::mainform {

namespace {

constexpr int SingleCrystalRow = 1;
constexpr int AggregateRow = 8;
// One message for any phi, psi or h k l cell of a row that does not parse.
constexpr const char* NotValidInput = "Not a valid input!";
constexpr const char* TextureNeedsFijMessage =
    "Stress factors with texture are written in Fij notation: tick \"Fij notation\" and "
    "calculate again.";

EllipsoidAxisLength GrainShapeOf(const std::string& text) {
    return {core::WordValue(text, 1), core::WordValue(text, 2), core::WordValue(text, 3)};
}

// Columns the calculation writes, found by their titles; false when the worksheet
// lacks one of them.
struct ResultColumns {
    std::array<int, 6> F{}; // F11 F22 F33 F23 F13 F12
    int intensity = 0;      // I(ODF)
    int s1 = 0, s2 = 0;     // S1, 1/2 S2
};

// Matches a substring of the header cell in row 0, so a longer title that contains the text also
// counts.
bool HasTitle(const TextGrid& grid, int col, const char* title) {
    return grid.Cells(col, 0).find(title) != std::string::npos;
}

// The column found by GetStringGridColNum is checked against its header. Only the first missing
// title is recorded and reported. Fij mode needs the six F columns and I(ODF); otherwise it needs
// S1 and ½S2.
std::optional<ResultColumns> FindResultColumns(const TextGrid& grid, bool useFij,
                                               std::string& missing) {
    ResultColumns c;
    auto find = [&](const char* title, int& col) {
        col = files::GetStringGridColNum(grid, title);
        if (!HasTitle(grid, col, title) && missing.empty()) missing = title;
    };
    if (useFij) {
        for (int k = 0; k < 6; ++k)
            find(files::FColumnTitles[k], c.F[k]);
        find("I(ODF)", c.intensity);
    } else {
        find("S1", c.s1);
        find("½S2", c.s2);
    }
    if (!missing.empty()) return std::nullopt;
    return c;
}

} // namespace

void BindCalcDecEvents(TMainForm& form) {
    form.FijBtn.OnClick = [&form] { form.FijBtnClick(); };
}

void TMainForm::CalcInit() {
    OrientationsRec& o = *ORTN;
    // Cell fields (one message per field that is not a number), crystal class and the
    // cell's lattices.
    InitCrystalData(o.Cryst);
    o.AxisLength = GrainShapeOf(GrainshapeEdit.Text());
    // Both codes select the general inversion of the 6x6 form.
    o.InvSym = InvSymBox.Checked() ? core::inversion::Triclinic : core::inversion::General;
    SampleSymmetryChange();

    FloatVec a;
    Extended probe = 0;
    // A nonzero result from ParseNumber on the row's first cell sends the stored tensor to the
    // grid; otherwise the grid row is read into the tensor. The aggregate row below follows the
    // same rule.
    if (core::ParseNumber(RotationGrid.Cells(1, SingleCrystalRow), probe) != 0) {
        InitRotationGrid(core::PackCijkl(o.Lr), SingleCrystalRow);
    } else {
        ReadRotationGrid(a, SingleCrystalRow);
        o.Lr = core::ExpandCijkl(a);
    }
    if (core::ParseNumber(RotationGrid.Cells(1, AggregateRow), probe) != 0) {
        InitRotationGrid(core::PackCijkl(o.L), AggregateRow);
        // Derived constants are refreshed only when the grid was filled from the stored tensor.
        CalcBulkConst();
    } else {
        ReadRotationGrid(a, AggregateRow);
        o.L = core::ExpandCijkl(a);
    }
    // The compliances are copies of the stiffnesses, inverted in place. The aggregate uses the
    // sample symmetry and the single crystal uses the crystal system.
    o.M = o.L;
    InvertUserStiffness(Ui(), o.M, o.SYMMETRY, AggregateConstants);
    o.Mr = o.Lr;
    InvertUserStiffness(Ui(), o.Mr, o.Cryst.SYS, SingleCrystalConstants);

    o.AlwaysUpdateEshelby = false;
    // An axis that is zero or negative has no Eshelby tensor: the sphere stands in.
    if (const auto message = elasticity::GrainShapeMessage(o.AxisLength)) {
        Ui().Inform(*message);
        o.AxisLength = {1, 1, 1};
    }
    elasticity::UpdateEshelby(o);

    // The polar angles of the plane normal of the typed h k l, in the crystal frame, go into
    // CrystPolAngles.
    const std::string hkl = czhkl.Text();
    o.hkl = {{core::WordValue(hkl, 1), core::WordValue(hkl, 2), core::WordValue(hkl, 3)}};
    crystallography::PlaneNormalAngles(o.Cryst, o.hkl(1), o.hkl(2), o.hkl(3), o.CrystPolAngles.phi,
                                       o.CrystPolAngles.psi);
}

void TMainForm::FijBtnClick() {
    OrientationsRec& o = *ORTN;
    // The time shown covers the whole click: the set-up (Eshelby tensors) included.
    const auto start = std::chrono::steady_clock::now();
    StatusBar1.SetPanelText(2, "");
    Repaint();
    // A grain shape that is no ellipsoid stops before anything is computed.
    if (const auto message = elasticity::GrainShapeMessage(GrainShapeOf(GrainshapeEdit.Text()))) {
        Ui().Inform(*message);
        return;
    }
    CalcInit();
    // This runs after CalcInit, which fills o.Cryst from the cell fields.
    if (const auto cell = crystallography::CheckCell(o.Cryst);
        cell != crystallography::CellStatus::Valid) {
        Ui().Inform(crystallography::CellStatusText(cell));
        return;
    }

    const bool useFij = UseFij.Checked();
    const bool useODF = UseODFBtn.Checked();
    if (useODF && !useFij) {
        Ui().Inform(TextureNeedsFijMessage);
        return;
    }
    std::string missing;
    const std::optional<ResultColumns> out = FindResultColumns(StrainGrid, useFij, missing);
    if (!out) {
        Ui().Inform("The worksheet has no column \"" + missing + "\"!");
        return;
    }

    // The count is not checked here; CalcRowFactors can end the loop with NoIntervals.
    Integer intervals = 0;
    core::ParseInteger(IntegIntervals.Text(), intervals);
    o.IIntervls = intervals;

    const int hklCol = GetStringGridColNum("h k l");
    const int phiCol = GetStringGridColNum("phi");
    const int psiCol = GetStringGridColNum("psi");
    const Integer selectedCode = FCode();
    // Each distinct message is kept once and shown after the loop, not once per row.
    std::vector<std::string> notAvailable; // one message per model that gave none
    // Reports the problem and moves the grid cursor to the offending cell. `return stopAt(...)`
    // ends the click.
    auto stopAt = [this](int col, int row, const std::string& message) {
        Ui().Inform(message);
        StrainGrid.MoveTo(col, row);
    };

    // Computed once and shared by every row.
    const Extended odfMean = texture::ODFMeanIntensity(o);
    const RowSettings settings{intervals, useODF, useFij, odfMean};
    // Row 0 is the header. The loop ends after the last row whose next row has a psi that parses.
    // Example: rows 1 to 3 filled and row 4 empty computes rows 1, 2 and 3 and stops without a
    // message.
    for (int r = 1; r < StrainGrid.RowCount(); ++r) {
        Extended phiDeg = 0, psiDeg = 0;
        if (!core::TryParseNumber(StrainGrid.Cells(phiCol, r), phiDeg))
            return stopAt(phiCol, r, NotValidInput);
        if (!core::TryParseNumber(StrainGrid.Cells(psiCol, r), psiDeg))
            return stopAt(psiCol, r, NotValidInput);
        const std::optional<ReflectionCell> cell =
            ParseReflectionCell(StrainGrid.Cells(hklCol, r), selectedCode);
        if (!cell) return stopAt(hklCol, r, NotValidInput);
        const RowResult row = CalcRowFactors(
            o, *cell, {.phi = core::Degrees(phiDeg), .psi = core::Degrees(psiDeg)}, settings);
        switch (row.status) {
        case RowStatus::BadGrainShape:
            return stopAt(hklCol, r, row.message);
        case RowStatus::NoLatticePlanes:
            return stopAt(hklCol, r, NotValidInput);
        case RowStatus::NoIntervals:
            Ui().Inform(row.message);
            return;
        case RowStatus::Calculated:
            break;
        }
        // A row whose model gave no factors is still written; its message is added to the list.
        if (!row.available &&
            std::find(notAvailable.begin(), notAvailable.end(), row.message) == notAvailable.end())
            notAvailable.push_back(row.message);

        const RowTexts texts = FormatRowResult(row);
        if (useFij) {
            for (int k = 0; k < 6; ++k)
                StrainGrid.SetCells(out->F[k], r, texts.F[k]);
        } else {
            StrainGrid.SetCells(out->s1, r, texts.s1);
            StrainGrid.SetCells(out->s2, r, texts.s2);
        }

        Extended nextPsi = 0;
        const bool more = r + 1 < StrainGrid.RowCount() &&
                          core::TryParseNumber(StrainGrid.Cells(psiCol, r + 1), nextPsi);
        if (useFij) StrainGrid.SetCells(out->intensity, r, texts.intensity);
        // Columns 2, 3 and 4 are fixed positions here, not the columns found by title.
        StatusBar1.SetPanelText(1, "Calculating Fij for " + StrainGrid.Cells(2, r) + "at (" +
                                       StrainGrid.Cells(3, r) + StrainGrid.Cells(4, r) + ")");
        Repaint();
        if (!more) break;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    StatusBar1.SetPanelText(1, "computation time: " + std::to_string(elapsed.count()) + " ms.");
    Repaint();
    // Resized once, after all results are written.
    SizeStrainGridColumns();
    for (const std::string& message : notAvailable)
        Ui().Inform(message);
}

} // namespace kelvara::mainform
