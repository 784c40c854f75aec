/*
 * Keeps the plot grid in step with the 5-degree grid it shows. RebuildPlotGrid builds the grid,
 * marks its coverage and takes its statistics, then saves GridZ and Measured as GridBase and
 * MeasuredBase. TurnPlotGrid derives both again from those saved copies, so a rebuild must come
 * before any turn.
 */
#include "tarnwick/plotter_data.hpp"

#include <cmath>

#include "tarnwick/pf_combination.hpp"
#include "tarnwick/pf_mean.hpp"
#include "tarnwick/pf_rotation.hpp"

namespace kelvara::tarnwick {

TPoint DrawnSymbolSize(const PlotterData& data) {
    const TPoint& s = data.Plot().SymbolSize;
    // A view shown smaller than the full one keeps the plain size. The 1e-9 stops a whole product
    // such as 3 x 2 = 6 from being rounded up to 7 by a tiny floating error, while 3 x 1.5 = 4.5
    // still becomes 5.
    const Extended m = data.Magnification > 1 ? data.Magnification : 1;
    // Rounded up, so that magnified squares still meet.
    return {static_cast<int>(std::ceil(s.X * m - 1e-9L)),
            static_cast<int>(std::ceil(s.Y * m - 1e-9L))};
}

void RebuildPlotGrid(PlotterData& data, const RawArray& source, Extended rho) {
    RebuildPlotGrid(data, source, CoverageToChi(90), rho);
}

void TurnPlotGrid(PlotterData& data, Extended phi) {
    PlotGrid& grid = data.Grid;
    // Turning always starts from GridBase, so phi is the angle from the last build and is not
    // added to earlier turns.
    grid.GridZ = RotateAzimuth(grid.GridX, grid.GridY, data.GridBase, grid.GridCount, phi);
    if (data.MeasuredBase.empty()) return;
    // The flags are turned as values 0 and 1. IsMeasured then keeps only points whose turned value
    // stays whole.
    RealArray measured(data.MeasuredBase.size());
    for (std::size_t g = 0; g < measured.size(); ++g)
        measured[g] = data.MeasuredBase[g] ? 1 : 0;
    measured = RotateAzimuth(grid.GridX, grid.GridY, measured, grid.GridCount, phi);
    for (std::size_t g = 0; g < measured.size(); ++g)
        grid.Measured[g] = IsMeasured(measured[g]);
}

void RebuildPlotGrid(PlotterData& data, const RawArray& source, const RawArray& coverage,
                     Extended rho) {
    BuildPlotGrid(source, data.Raw, rho, data.Grid);
    SetGridCoverage(data.Grid, coverage, data.Raw);
    data.GridBase = data.Grid.GridZ;
    data.MeasuredBase = data.Grid.Measured;
    data.Statistics = MeasuredStatistics(source, coverage);
    // A difference figure is normalised by DifferenceScale rather than by its mean.
    data.Mean = data.Difference ? DifferenceScale : data.Statistics.Mean;
    data.MeasuredChi = MeasuredChiRange(coverage);
    Plot_Record& rec = data.Plot();
    rec.NPTS[1] = data.Grid.GridCount;
    SizePointArrays(rec, data.Grid.GridCount + 1);
}

} // namespace kelvara::tarnwick
