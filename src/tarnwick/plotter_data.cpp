#include "tarnwick/plotter_data.hpp"

#include <cmath>

#include "tarnwick/pf_mean.hpp"

namespace kelvara::tarnwick {

TPoint DrawnSymbolSize(const PlotterData& data) {
    const TPoint& s = data.Plot().SymbolSize;
    const Extended m = data.Magnification > 1 ? data.Magnification : 1;
    // Rounded up, so that magnified squares still meet.
    return {static_cast<int>(std::ceil(s.X * m - 1e-9L)),
            static_cast<int>(std::ceil(s.Y * m - 1e-9L))};
}

void RebuildPlotGrid(PlotterData& data, const RawArray& source, Extended rho) {
    BuildPlotGrid(source, data.Raw, rho, data.Grid);
    data.GridBase = data.Grid.GridZ;
    data.Mean = PoleFigureMean(source);
    Plot_Record& rec = data.Plot();
    rec.NPTS[1] = data.Grid.GridCount;
    SizePointArrays(rec, data.Grid.GridCount + 1);
}

} // namespace kelvara::tarnwick
