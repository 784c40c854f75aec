#include "tarnwick/plotter_data.hpp"

#include <cmath>

namespace kelvara::tarnwick {

TPoint DrawnSymbolSize(const PlotterData& data) {
    const TPoint& s = data.Plot().SymbolSize;
    const Extended m = data.Magnification > 1 ? data.Magnification : 1;
    return {static_cast<int>(std::lround(s.X * m)), static_cast<int>(std::lround(s.Y * m))};
}

void RebuildPlotGrid(PlotterData& data, const RawArray& source, Extended rho) {
    BuildPlotGrid(source, data.Raw, rho, data.Grid);
    data.GridBase = data.Grid.GridZ;
    Plot_Record& rec = data.Plot();
    rec.NPTS[1] = data.Grid.GridCount;
    SizePointArrays(rec, data.Grid.GridCount + 1);
}

} // namespace kelvara::tarnwick
