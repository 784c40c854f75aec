/*
 * Validates a unit cell given by a, b, c, alpha, beta, gamma and derives its metric g, the inverse
 * f, the cell matrix BMatrix and the reciprocal cell. CellTrig computes the cosines and sines once
 * per call and is shared by the status check, the volume and the matrices. BuildCrystalData runs
 * CalcCellMatrix and then CalcReciprocalCell, which also fills g and f. A cell that is not valid
 * does not raise an error. Its derived matrices, vectors and reciprocal values are set to zero,
 * and CheckCell with CellStatusText reports why.
 */
#include "crystallography/unit_cell.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"

namespace kelvara::crystallography {

using core::ArcCosine;
using core::Pi;

namespace {

// Cosines and sines of the three cell angles, computed once per operation.
struct CellTrig {
    Extended ca, cb, cg, sa, sb, sg;
    // CellCosine makes 90-degree angles give an exact cosine of 0.
    explicit CellTrig(const CrystalData& cell)
        : ca(CellCosine(cell.alpha)), cb(CellCosine(cell.beta)), cg(CellCosine(cell.gamma)),
          sa(std::sin(cell.alpha)), sb(std::sin(cell.beta)), sg(std::sin(cell.gamma)) {}
    // 1 - ca^2 - cb^2 - cg^2 + 2 ca cb cg = (V / abc)^2.
    Extended VolumeRadicand() const { return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg; }
};

// The interval is open, so 0 and 180 degrees are rejected.
bool IsAngle(Extended x) {
    return x > 0 && x < Pi;
}

CellStatus Status(const CrystalData& cell, const CellTrig& t) {
    for (Extended edge : {cell.a, cell.b, cell.c})
        if (!(edge > 0) || !std::isfinite(edge)) return CellStatus::EdgeNotPositive;
    for (Extended angle : {cell.alpha, cell.beta, cell.gamma})
        if (!IsAngle(angle)) return CellStatus::AngleOutOfRange;
    // Example: alpha = beta = gamma = 120 degrees gives 1 - 3(0.25) + 2(-0.125) = 0, so the angles
    // are in range but still do not close a cell.
    if (!(t.VolumeRadicand() > 0)) return CellStatus::AnglesDoNotCloseCell;
    return CellStatus::Valid;
}

Extended Volume(const CrystalData& cell, const CellTrig& t) {
    // A cell that is not valid has volume 0, which CalcReciprocalCell takes as its signal to clear
    // everything.
    if (Status(cell, t) != CellStatus::Valid) return 0;
    return cell.a * cell.b * cell.c * std::sqrt(t.VolumeRadicand());
}

Tensor1 Column(const Tensor2& m, int j) {
    return Tensor1{{m(1, j), m(2, j), m(3, j)}};
}

Tensor1 Row(const Tensor2& m, int i) {
    return Tensor1{{m(i, 1), m(i, 2), m(i, 3)}};
}

} // namespace

Extended CellCosine(Extended angle) {
    const Extended c = std::cos(angle);
    // cos of pi/2 in long double is a tiny nonzero value. Setting it to 0 keeps right-angle cells
    // exactly orthogonal in g and BMatrix.
    return std::fabs(c) < 1e-18L ? 0 : c;
}

CellStatus CheckCell(const CrystalData& cell) {
    return Status(cell, CellTrig(cell));
}

std::string CellStatusText(CellStatus status) {
    switch (status) {
    case CellStatus::Valid:
        // A valid cell has an empty message, so callers can test for emptiness.
        return "";
    case CellStatus::EdgeNotPositive:
        return "The cell edges a, b and c must be positive.";
    case CellStatus::AngleOutOfRange:
        return "The cell angles alpha, beta and gamma must lie between 0 and 180 degrees.";
    case CellStatus::AnglesDoNotCloseCell:
        return "The cell angles alpha, beta and gamma do not form a cell.";
    }
    return "";
}

Extended CellVolume(const CrystalData& cell) {
    return Volume(cell, CellTrig(cell));
}

void CalcMetricTensors(CrystalData& cell) {
    const CellTrig t(cell);
    const Extended a = cell.a, b = cell.b, c = cell.c;
    // g(i, j) is the dot product of basis vectors i and j: a^2 on the diagonal, ab cos gamma off
    // it, and so on.
    cell.g = Tensor2{{a * a, a * b * t.cg, a * c * t.cb, //
                      a * b * t.cg, b * b, b * c * t.ca, //
                      a * c * t.cb, b * c * t.ca, c * c}};
    // f is the inverse of g, which is the reciprocal metric. It is zero when the cell is not valid
    // or the inversion fails.
    if (Status(cell, t) != CellStatus::Valid || !core::Invert3(cell.g, cell.f)) cell.f = Tensor2{};
}

void CalcCellMatrix(CrystalData& cell) {
    const CellTrig t(cell);
    Tensor2& B = cell.BMatrix;
    B = Tensor2{};
    if (Status(cell, t) == CellStatus::Valid) {
        const Extended a = cell.a, b = cell.b, c = cell.c;
        // Angle between the projections of a and b on the plane normal to c (= pi - gamma*).
        const Extended S = ArcCosine((t.cg - t.ca * t.cb) / (t.sa * t.sb));
        // Example: all angles 90 degrees give S = pi/2, so cS = 0 and sS = 1.
        const Extended cS = CellCosine(S), sS = std::sin(S);
        switch (cell.AxisSetting) {
        case 1:
            // For a right-angled cell every setting, this one included, reduces to diag(a, b, c).
            // The default branch then has V / (ab) = c.
            B = Tensor2{{a * t.sb, b * t.sa * cS, 0, //
                         0, b * t.sa * sS, 0,        //
                         a * t.cb, b * t.ca, c}};
            break;
        case 2:
            B = Tensor2{{a * t.sb * sS, 0, 0,        //
                         a * t.sb * cS, b * t.sa, 0, //
                         a * t.cb, b * t.ca, c}};
            break;
        default:
            B = Tensor2{{a, b * t.cg, c * t.cb,                        //
                         0, b * t.sg, c * (t.ca - t.cb * t.cg) / t.sg, //
                         0, 0, Volume(cell, t) / (a * b * t.sg)}};
        }
    }
    // The columns of B are a, b and c in Cartesian components. They are all zero for a cell that
    // is not valid.
    cell.a_vec = Column(B, 1);
    cell.b_vec = Column(B, 2);
    cell.c_vec = Column(B, 3);
}

void CalcReciprocalCell(CrystalData& cell) {
    CalcMetricTensors(cell);
    const CellTrig t(cell);
    const Extended V = Volume(cell, t);
    // A zero volume means the cell is not valid. Every reciprocal quantity is cleared so that no
    // division by V happens.
    if (V == 0) {
        cell.f = Tensor2{};
        cell.ra = cell.rb = cell.rc = 0;
        cell.ralpha = cell.rbeta = cell.rgamma = 0;
        cell.ra_vec = cell.rb_vec = cell.rc_vec = Tensor1{};
        return;
    }
    // Example: a cubic cell with edge a gives ra = a^2 / a^3 = 1/a and reciprocal angles of 90
    // degrees.
    cell.ra = cell.b * cell.c * t.sa / V;
    cell.rb = cell.a * cell.c * t.sb / V;
    cell.rc = cell.a * cell.b * t.sg / V;
    // f(2, 3) = b* . c* = rb rc cos alpha*, and likewise for the other two angles.
    cell.ralpha = ArcCosine(cell.f(2, 3) / (cell.rb * cell.rc));
    cell.rbeta = ArcCosine(cell.f(1, 3) / (cell.ra * cell.rc));
    cell.rgamma = ArcCosine(cell.f(1, 2) / (cell.ra * cell.rb));
    // Row i of f gives the components of the i-th reciprocal vector along a, b, c, because a*_i =
    // f_ij a_j.
    cell.ra_vec = Row(cell.f, 1);
    cell.rb_vec = Row(cell.f, 2);
    cell.rc_vec = Row(cell.f, 3);
}

CellStatus BuildCrystalData(CrystalData& cell) {
    // CalcReciprocalCell fills g and f as well.
    CalcCellMatrix(cell);
    CalcReciprocalCell(cell);
    // The status is returned after building, so a cell that is not valid still leaves consistent
    // zeroed data.
    return CheckCell(cell);
}

// The cell is taken by value, so building the metric does not change the caller's cell.
Extended DSpacing(CrystalData cell, Extended h, Extended k, Extended l) {
    CalcMetricTensors(cell);
    const Extended x[3] = {h, k, l};
    Extended s = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            s += x[i - 1] * x[j - 1] * cell.f(i, j);
    // s = |h a* + k b* + l c*|^2 = 1/d^2. Example: cubic a = 4 and (1 1 0) give s = 2/16, so d =
    // 4/sqrt 2. The result is 0 for (0 0 0) or a cell that is not valid.
    return s > 0 ? 1 / std::sqrt(s) : 0;
}

} // namespace kelvara::crystallography
