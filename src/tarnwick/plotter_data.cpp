#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

void RebuildPlotGrid(PlotterData& data, const RawArray& source, Extended rho) {
    BuildPlotGrid(source, data.Raw, rho, data.Grid);
    data.GridBase = data.Grid.GridZ;
    Plot_Record& rec = data.Plot();
    rec.NPTS[1] = data.Grid.GridCount;
    SizePointArrays(rec, data.Grid.GridCount + 1);
}

} // namespace kelvara::tarnwick
