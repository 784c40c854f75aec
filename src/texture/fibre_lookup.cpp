#include "texture/fibre_lookup.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/fibre_path.hpp"
#include "texture/grid_turns.hpp"

namespace kelvara::texture {

namespace {

constexpr double kToDegrees = 180 / std::numbers::pi;
constexpr int kSteps = 360 / ODFGridStep; // grid lines of phi1, phi2 in [0, 360)

// Largest |tan| of a difference taken by the series: 5.7 degrees, a little more than a
// cell, so that nodes a rounding outside their piece's cell still qualify.
constexpr double kMaxTan = 0.1;

// arctan u for |u| <= kMaxTan by its series up to u^15 / 15 (the first term left out,
// u^17 / 17, is below 6e-19), the polynomial in u^2 evaluated in pairs of terms
// (Estrin's scheme) for a short chain of dependent operations.
inline double SmallArcTangent(double u) {
    const double u2 = u * u, u4 = u2 * u2, u8 = u4 * u4;
    const double p01 = 1 - u2 * (1.0 / 3), p23 = 1.0 / 5 - u2 * (1.0 / 7);
    const double p45 = 1.0 / 9 - u2 * (1.0 / 11), p67 = 1.0 / 13 - u2 * (1.0 / 15);
    return u * ((p01 + u4 * p23) + u8 * (p45 + u4 * p67));
}

// An angle found from the grid line next to 0 or 360 degrees, taken into [0, 360) as
// EulerFromMatrixDouble takes its turns: within 1e-8 radians of 360 it is the small
// angle above 0 (at 360 itself ClampToStore would move it into the cell below, to
// another value), below 1e-10 radians exactly 0.
inline double Turn(double degrees) {
    constexpr double tidy = 1e-8 * kToDegrees, zero = 1e-10 * kToDegrees;
    if (degrees > 360 - tidy) degrees -= 360;
    if (degrees < 0) degrees = degrees > -tidy ? -degrees : degrees + 360;
    return degrees < zero ? 0 : degrees;
}

// The points whose angles are PHI, phi1 and phi2 (in this order): (g33, sin PHI) with
// sin PHI = |(g31, g32)|, (-g32, g31) and (g23, g13).
struct AnglePoints {
    double x[3], y[3];
    explicit AnglePoints(const double (&g)[3][3])
        : x{g[2][2], -g[2][1], g[1][2]}, y{std::sqrt(g[2][0] * g[2][0] + g[2][1] * g[2][1]),
                                           g[2][0], g[0][2]} {}
};

// PHI in [5, 175] (cells 1 .. 34) keeps EulerFromMatrix away from its branch at the
// poles.
bool WithinPoles(int iP) {
    return iP >= 1 && iP <= ODFn_phiFull - 3;
}

// The sector k of the point (x, y), 5 k <= its angle < 5 k + 5 degrees, which is where
// y cos 5k - x sin 5k >= 0 > y cos 5(k+1) - x sin 5(k+1); found by steps from the sector
// `from` to the neighbouring ones, around the circle when periodic (phi1, phi2), within
// 0 .. 180 degrees otherwise (PHI). -1 when it lies farther away.
int SectorNear(double x, double y, int from, bool periodic) {
    constexpr int kMaxSteps = 3;
    const GridTurnTable& lines = GridTurns();
    const auto side = [&](int k) { return y * lines.cosDouble[k] - x * lines.sinDouble[k]; };
    int k = from;
    for (int step = 0; step <= kMaxSteps; ++step) {
        if (!periodic && (k < 0 || k >= kSteps / 2)) return -1;
        const int next = periodic ? (k + 1) % kSteps : k + 1;
        if (side(k) < 0)
            k = periodic ? (k + kSteps - 1) % kSteps : k - 1;
        else if (side(next) >= 0)
            k = next;
        else
            return k;
    }
    return -1;
}

} // namespace

FibreLookup::FibreLookup(const OrientationsRec& record, const FibrePath& path)
    : record_(record), limits_(record) {
    path.Entries(a_, b_, c_);
}

void FibreLookup::Orientation(double cw, double sw, double (&g)[3][3]) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g[i][j] = a_[i][j] + b_[i][j] * cw + c_[i][j] * sw;
}

double FibreLookup::Lookup(double phi1, double PHI, double phi2) {
    ClampToStore(limits_, phi1, PHI, phi2);
    const ODFCellIndex index = CellOf(phi1, PHI, phi2);
    if (!(index == index_) || !haveCell_) {
        cell_ = CellAt<double>(record_, index);
        index_ = index;
        haveCell_ = true;
    }
    return cell_.At(phi1, PHI, phi2);
}

double FibreLookup::LookupMatrix(const double (&g)[3][3]) {
    const crystallography::EulerAnglesDouble e = crystallography::EulerFromMatrixDouble(g);
    return Lookup(e.phi1 * kToDegrees, e.PHI * kToDegrees, e.phi2 * kToDegrees);
}

double FibreLookup::At(double cw, double sw) {
    double g[3][3];
    Orientation(cw, sw, g);
    return LookupMatrix(g);
}

void FibreLookup::Piece(double cm, double sm) {
    double g[3][3];
    Orientation(cm, sm, g);
    if (lines_ && LinesFromLastPiece(g)) return;
    const crystallography::EulerAnglesDouble e = crystallography::EulerFromMatrixDouble(g);
    double phi1 = e.phi1 * kToDegrees, PHI = e.PHI * kToDegrees, phi2 = e.phi2 * kToDegrees;
    ClampToStore(limits_, phi1, PHI, phi2);
    const ODFCellIndex index = CellOf(phi1, PHI, phi2);
    lines_ = WithinPoles(index.iP);
    line1_ = index.i1;
    lineP_ = index.iP;
    line2_ = index.i2;
}

bool FibreLookup::LinesFromLastPiece(const double (&g)[3][3]) {
    const AnglePoints p(g);
    const int kP = SectorNear(p.x[0], p.y[0], lineP_, false);
    const int k1 = SectorNear(p.x[1], p.y[1], line1_, true);
    const int k2 = SectorNear(p.x[2], p.y[2], line2_, true);
    if (!WithinPoles(kP) || k1 < 0 || k2 < 0) return false;
    lineP_ = kP;
    line1_ = k1;
    line2_ = k2;
    return true;
}

void FibreLookup::AtNodes(const double (&cw)[kPieceNodes], const double (&sw)[kPieceNodes],
                          double (&w)[kPieceNodes]) {
    if (!lines_) {
        for (int n = 0; n < kPieceNodes; ++n)
            w[n] = At(cw[n], sw[n]);
        return;
    }
    double degrees[3][kPieceNodes];
    bool small[kPieceNodes];
    AnglesFromLines(cw, sw, degrees, small);
    for (int n = 0; n < kPieceNodes; ++n)
        w[n] = small[n] ? Lookup(Turn(degrees[1][n]), degrees[0][n], Turn(degrees[2][n]))
                        : At(cw[n], sw[n]);
}

// PHI is the angle of (g33, sin PHI) with sin PHI = |(g31, g32)|, phi1 that of
// (-g32, g31) and phi2 that of (g23, g13). Each point turned back by its grid line k to
// (X, Y) has the angle 5 k degrees plus arctan(Y / X), when that is small. The loops
// run over the nodes of the piece, which share their lines, without a branch, so that
// the compiler can run them on vector registers.
void FibreLookup::AnglesFromLines(const double (&cw)[kPieceNodes], const double (&sw)[kPieceNodes],
                                  double (&degrees)[3][kPieceNodes],
                                  bool (&small)[kPieceNodes]) const {
    const GridTurnTable& lines = GridTurns();
    const auto entry = [&](int i, int j, int n) {
        return a_[i][j] + b_[i][j] * cw[n] + c_[i][j] * sw[n];
    };
    double x[3][kPieceNodes], y[3][kPieceNodes];
    for (int n = 0; n < kPieceNodes; ++n) {
        const double g13 = entry(0, 2, n), g23 = entry(1, 2, n), g31 = entry(2, 0, n),
                     g32 = entry(2, 1, n), g33 = entry(2, 2, n);
        x[0][n] = g33;
        y[0][n] = std::sqrt(g31 * g31 + g32 * g32);
        x[1][n] = -g32;
        y[1][n] = g31;
        x[2][n] = g23;
        y[2][n] = g13;
    }
    const int k[3] = {lineP_, line1_, line2_};
    double margin[3][kPieceNodes]; // > 0 where X > 0 and |Y| < kMaxTan X
    for (int i = 0; i < 3; ++i) {
        const double c = lines.cosDouble[k[i]], s = lines.sinDouble[k[i]];
        for (int n = 0; n < kPieceNodes; ++n) {
            const double X = x[i][n] * c + y[i][n] * s, Y = y[i][n] * c - x[i][n] * s;
            margin[i][n] = std::min(X, kMaxTan * X - std::fabs(Y));
            degrees[i][n] = ODFGridStep * k[i] + SmallArcTangent(Y / X) * kToDegrees;
        }
    }
    for (int n = 0; n < kPieceNodes; ++n)
        small[n] = margin[0][n] > 0 && margin[1][n] > 0 && margin[2][n] > 0;
}

} // namespace kelvara::texture
