#include "tarnwick/pf_symmetry.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::tarnwick {

namespace {

// Tolerance in degrees for "same ring" and "mirror azimuth".
constexpr Extended Tol = 0.1L;

// Last point of the ring that starts at i: the run of points within Tol of Y_i.
int RingEnd(const PlotGrid& grid, int i) {
    int end = i;
    while (end + 1 <= grid.GridCount && std::fabs(grid.GridY[end + 1] - grid.GridY[i]) <= Tol)
        ++end;
    return end;
}

// First point j >= i of i's ring (which ends at `end`) with X_j = mirrorSum - X_i,
// or 0. The azimuths of a ring increase, so the partner is found by bisection.
int FindPartner(const PlotGrid& grid, int i, int end, Extended mirrorSum) {
    const RealArray& X = grid.GridX;
    const Extended target = mirrorSum - X[i];
    const auto first = X.begin() + i, last = X.begin() + end + 1;
    for (auto it = std::lower_bound(first, last, target - Tol); it != last && *it < target + Tol;
         ++it)
        if (std::fabs(*it + X[i] - mirrorSum) < Tol) return static_cast<int>(it - X.begin());
    return 0;
}

void AverageWithPartner(PlotGrid& grid, int i, int end, Extended mirrorSum) {
    const int j = FindPartner(grid, i, end, mirrorSum);
    if (j == 0 || j == i || std::fabs(grid.GridY[j] - grid.GridY[i]) >= Tol) return;
    const Extended mean = (grid.GridZ[i] + grid.GridZ[j]) / 2;
    grid.GridZ[i] = grid.GridZ[j] = mean;
}

// Runs `pair` for every point with the end of its ring.
template <class F> void ForEachPoint(PlotGrid& grid, F pair) {
    int start = 1;
    while (start <= grid.GridCount) {
        const int end = RingEnd(grid, start);
        for (int i = start; i <= end; ++i)
            pair(i, end);
        start = end + 1;
    }
}

} // namespace

void MirrorX(PlotGrid& grid) {
    ForEachPoint(grid, [&](int i, int end) { AverageWithPartner(grid, i, end, 360); });
}

void MirrorY(PlotGrid& grid) {
    ForEachPoint(grid, [&](int i, int end) {
        AverageWithPartner(grid, i, end, 180);
        AverageWithPartner(grid, i, end, 540);
    });
}

void SymmetrizeCylindrical(PlotGrid& grid) {
    int first = 1;
    while (first <= grid.GridCount) {
        int last = first;
        while (last + 1 <= grid.GridCount &&
               std::fabs(grid.GridY[last + 1] - grid.GridY[first]) <= Tol)
            ++last;
        Extended sum = 0;
        for (int i = first; i <= last; ++i)
            sum += grid.GridZ[i];
        const Extended mean = sum / (last - first + 1);
        for (int i = first; i <= last; ++i)
            grid.GridZ[i] = mean;
        first = last + 1;
    }
}

void SymmetrizeRaw(RawPoleFigure& raw, void (*operation)(PlotGrid&)) {
    constexpr int PerRing = RawRingPoints - 1;
    // The operations average values; run on the measured values (unmeasured ones as 0)
    // and on the coverage alike, their ratio is the average over the measured points
    // alone, and a point is measured afterwards when any point it was averaged with was.
    PlotGrid values, coverage;
    for (PlotGrid* grid : {&values, &coverage}) {
        grid->GridCount = RawRings * PerRing;
        grid->GridX.assign(grid->GridCount + 1, 0);
        grid->GridY.assign(grid->GridCount + 1, 0);
        grid->GridZ.assign(grid->GridCount + 1, 0);
    }
    auto each = [&](auto f) {
        for (int r = 0; r < RawRings; ++r)
            for (int j = 1; j <= PerRing; ++j)
                f(r * PerRing + j, RawIndex(r, j));
    };
    each([&](int g, int i) {
        const Extended m = IsMeasured(raw.Coverage[i]) ? 1 : 0;
        for (PlotGrid* grid : {&values, &coverage}) {
            grid->GridX[g] = raw.RawX[i];
            grid->GridY[g] = raw.RawY[i];
        }
        values.GridZ[g] = m * raw.RawPF[i];
        coverage.GridZ[g] = m;
    });
    operation(values);
    operation(coverage);
    each([&](int g, int i) {
        const Extended m = coverage.GridZ[g];
        if (m <= 0) return;
        // A complete figure (m = 1 everywhere) keeps the plain averages.
        raw.RawPF[i] = m == 1 ? values.GridZ[g] : values.GridZ[g] / m;
        raw.Coverage[i] = 1;
    });
    for (int r = 0; r < RawRings; ++r) {
        raw.RawPF[RawIndex(r, RawRingPoints)] = raw.RawPF[RawIndex(r, 1)];
        raw.Coverage[RawIndex(r, RawRingPoints)] = raw.Coverage[RawIndex(r, 1)];
    }
}

} // namespace kelvara::tarnwick
