// Turning a pole figure about its centre (azimuth) and tilting it about the sample
// y axis.
#pragma once

#include <string>

#include "tarnwick/plotter_data.hpp"

namespace kelvara::tarnwick {

// Resamples every ring of the grid (points 1..count of X, Y, V; X and Y in degrees)
// so that the new value at azimuth X is the old value at X + phi: the figure turns
// by -phi, clockwise in the drawing. The centre keeps its value. Returns the new
// values, indexed as V.
RealArray RotateAzimuth(const RealArray& X, const RealArray& Y, const RealArray& V, int count,
                        Extended phi);

// Tilts the pole figure RawPF about the sample y axis by chi degrees into RotPF
// (for a positive chi the centre moves to polar angle chi at azimuth 0), then
// rebuilds the plot grid and GridBase from RotPF at resolution rho. With a log, one
// TAB-separated line per 5-degree point: theta, phi, theta', phi', u'x, u'y, u'z.
void TiltPoleFigure(PlotterData& data, Extended chi, Extended rho, std::string* log = nullptr);

} // namespace kelvara::tarnwick
