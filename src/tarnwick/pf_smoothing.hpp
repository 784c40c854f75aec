// Gaussian smoothing of the 5-degree pole figure along and across its rings.
#pragma once

#include <string>

#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// Weight of a 5-degree neighbour under a Gaussian of width s degrees: exp(-25/s^2).
Extended SmoothingWeight(Extended s);

// Smooths RawPF once with the three-point kernel (w, 1, w)/(2w + 1): first along each
// ring with the widths sPhi (cyclic in azimuth), then across the rings 1..17 with
// sPsi (the rim and centre rings are smoothed only along the ring). Only measured
// points (`coverage`, see RawPoleFigure) are smoothed and only measured neighbours
// enter the kernel, whose weights are then renormalised: the outermost ring of a
// partial figure is smoothed across with the ring inside it alone. A width that is
// zero leaves RawPF unchanged and returns the reason; otherwise an empty text.
std::string SmoothPoleFigure(RawArray& RawPF, Extended sPhi, Extended sPsi,
                             const RawArray& coverage);
// The same for a complete figure.
std::string SmoothPoleFigure(RawArray& RawPF, Extended sPhi, Extended sPsi);

} // namespace kelvara::tarnwick
