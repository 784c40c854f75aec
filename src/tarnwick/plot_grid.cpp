/*
 * Resamples the 5-degree raw pole figure onto a display grid of concentric rings by bilinear
 * interpolation. PlotGridCount and BuildPlotGrid share RimPoints, so the count allotted matches
 * the points written. From the rim inwards the rings hold a, a - 6, a - 12, ... points, followed
 * by one centre point. SetGridCoverage reads the coverage array through the same interpolation at
 * each grid point.
 */
#include "tarnwick/plot_grid.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"

namespace kelvara::tarnwick {

namespace {

int RimPoints(Extended rho) {
    if (!(rho > 0)) return 0;
    // rho is the azimuth step at the rim in degrees: rho = 5 gives 72 rim points, and a zero,
    // negative or NaN rho gives none.
    return static_cast<int>(std::lround(360.0L / rho));
}

// (p - p0) / (p1 - p0), 0 for a zero-width cell.
Extended Fraction(Extended p, Extended p0, Extended p1) {
    const Extended width = p1 - p0;
    return width == 0 ? 0 : (p - p0) / width;
}

} // namespace

Extended InterpolatePF(const RawArray& P, const RawPoleFigure& coords, Extended Y, Extended X) {
    if (X == 360) X = 359.9999L;
    if (Y == 90) Y = 89.999L;
    // The cell's lower corner; clamped so that a coordinate a rounding error outside
    // [0, 90) x [0, 360) still reads the border cell.
    const int iy = std::clamp(static_cast<int>(std::trunc(Y / 5)), 0, RawRings - 2);
    const int ix = std::clamp(static_cast<int>(std::trunc(X / 5)), 0, RawRingPoints - 2);
    // Raw points run ring by ring from index 1, with RawRingPoints points per ring; p10 and p11
    // are the same azimuths one ring further on, 5 degrees higher in Y.
    const int p00 = RawRingPoints * iy + ix + 1;
    const int p01 = p00 + 1;
    const int p10 = p00 + RawRingPoints;
    const int p11 = p10 + 1;
    const RawArray& rx = coords.RawX;
    const RawArray& ry = coords.RawY;
    const Extended fx0 = Fraction(X, rx[p00], rx[p01]);
    const Extended fx1 = Fraction(X, rx[p10], rx[p11]);
    const Extended fy = Fraction(Y, ry[p00], ry[p11]);
    const Extended va = P[p00] + fx0 * (P[p01] - P[p00]);
    const Extended vb = P[p10] + fx1 * (P[p11] - P[p10]);
    return va + fy * (vb - va);
}

int PlotGridCount(Extended rho) {
    const int a = RimPoints(rho);
    // Example: rho = 5 gives a = 72 and m = 12 rings of 72, 66, ..., 6 points. That is 468 ring
    // points, plus the centre: 469 in all.
    const int m = a / 6;
    int count = 1;
    for (int j = 0; j < m; ++j)
        count += a - 6 * j;
    return count;
}

void BuildPlotGrid(const RawArray& S, const RawPoleFigure& coords, Extended rho, PlotGrid& grid) {
    const int a = RimPoints(rho);
    const int m = a / 6;
    const int count = PlotGridCount(rho);
    grid.GridCount = count;
    grid.GridX.assign(count + 1, 0);
    grid.GridY.assign(count + 1, 0);
    grid.GridZ.assign(count + 1, 0);
    int g = 0;
    for (int j = 0; j < m; ++j) {
        const int c = a - 6 * j;
        // Equal-area radius sin(chi / 2) / sqrt(2) falls linearly from 0.5 at the rim
        // to 0 at the centre: chi_j = 2 arcsin(sqrt(2)/2 (m - j) / m).
        const Extended arg = std::sqrt(2.0L) / 2 * (m - j) / m;
        const Extended halfChi = arg >= 1 ? core::Pi / 2 : std::asin(arg);
        const Extended y = 90 - 2 * core::RadToDeg(halfChi);
        for (int d = 1; d <= c; ++d) {
            ++g;
            grid.GridX[g] = (d - 1) * 360.0L / c;
            grid.GridY[g] = y;
            grid.GridZ[g] = InterpolatePF(S, coords, y, grid.GridX[g]);
        }
    }
    // The centre is written once after the rings and read at Y = 90, which InterpolatePF moves
    // just inside the last cell.
    ++g;
    grid.GridX[g] = 0;
    grid.GridY[g] = 90;
    grid.GridZ[g] = InterpolatePF(S, coords, 90, 0);
}

void SetGridCoverage(PlotGrid& grid, const RawArray& coverage, const RawPoleFigure& coords) {
    grid.Measured.assign(static_cast<std::size_t>(grid.GridCount) + 1, true);
    for (int g = 1; g <= grid.GridCount; ++g)
        grid.Measured[static_cast<std::size_t>(g)] =
            IsMeasured(InterpolatePF(coverage, coords, grid.GridY[g], grid.GridX[g]));
}

} // namespace kelvara::tarnwick
