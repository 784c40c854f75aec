#include "tarnwick/pf_symmetry.hpp"

#include <cmath>

namespace kelvara::tarnwick {

namespace {

// Tolerance in degrees for "same ring" and "mirror azimuth".
constexpr Extended Tol = 0.1L;

// First point j >= i of i's ring with X_j = mirrorSum - X_i, or 0.
int FindPartner(const PlotGrid& grid, int i, Extended mirrorSum) {
    const RealArray& X = grid.GridX;
    const RealArray& Y = grid.GridY;
    for (int j = i; j <= grid.GridCount && std::fabs(Y[j] - Y[i]) <= Tol; ++j)
        if (std::fabs(X[j] + X[i] - mirrorSum) < Tol) return j;
    return 0;
}

void AverageWithPartner(PlotGrid& grid, int i, Extended mirrorSum) {
    const int j = FindPartner(grid, i, mirrorSum);
    if (j == 0 || j == i || std::fabs(grid.GridY[j] - grid.GridY[i]) >= Tol) return;
    const Extended mean = (grid.GridZ[i] + grid.GridZ[j]) / 2;
    grid.GridZ[i] = grid.GridZ[j] = mean;
}

} // namespace

void MirrorX(PlotGrid& grid) {
    for (int i = 1; i <= grid.GridCount; ++i)
        AverageWithPartner(grid, i, 360);
}

void MirrorY(PlotGrid& grid) {
    for (int i = 1; i <= grid.GridCount; ++i) {
        AverageWithPartner(grid, i, 180);
        AverageWithPartner(grid, i, 540);
    }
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

} // namespace kelvara::tarnwick
