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

// The 5-degree grid of the figure RawPF turned by phi degrees about its centre (as
// RotateAzimuth turns: the new value at azimuth X is the old one at X + phi) and then
// tilted about the sample y axis by chi degrees (for a positive chi the centre moves
// to polar angle chi at azimuth 0). Each point takes the bilinear value of RawPF at
// the direction Rz(phi) Ry(chi)^-1 u; a direction below the equator is read at its
// opposite. With a log, one TAB-separated line per 5-degree point: theta, phi, theta',
// phi', u'x, u'y, u'z.
RawArray TurnAndTilt(const RawPoleFigure& raw, Extended phi, Extended chi,
                     std::string* log = nullptr);

// The coverage of TurnAndTilt(raw, phi, chi): 1 where the turned and tilted point was
// taken from measured points only, else 0.
RawArray TurnAndTiltCoverage(const RawPoleFigure& raw, Extended phi, Extended chi);

// TurnAndTilt of data.Raw into RotPF, then the plot grid and GridBase rebuilt from
// RotPF at resolution rho.
void TiltPoleFigure(PlotterData& data, Extended chi, Extended rho, std::string* log = nullptr,
                    Extended phi = 0);

} // namespace kelvara::tarnwick
