// Contour lines of the plotted pole figure at chosen m.r.d. levels. The plot grid's
// rings are joined into triangles in the equal-area disc (each pair of neighbouring
// rings zipped in order of azimuth, the innermost ring fanned to the centre) and the
// field is taken linear on every triangle, so that a line crosses a triangle at most
// once as a straight piece and the pieces of neighbouring triangles meet.
#pragma once

#include <string>
#include <vector>

#include "tarnwick/plot_grid.hpp"

namespace kelvara::tarnwick {

// A straight piece of a contour line in plot coordinates (the equal-area disc of
// radius 0.5, x towards azimuth 0, y towards azimuth 90).
struct ContourSegment {
    Extended X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The rings of the plot grid in grid order (rim first, the centre last): first and
// last grid index of each and its equal-area radius.
struct GridRing {
    int First = 0, Last = 0;
    Extended Radius = 0;
};
std::vector<GridRing> GridRings(const PlotGrid& grid);

// The contour of GridZ / mean at `level` m.r.d.: where the field passes the level
// along an edge of a triangle, linearly interpolated. Nothing for a mean of 0.
std::vector<ContourSegment> ContourSegments(const PlotGrid& grid, Extended mean, Extended level);

// The levels typed as numbers separated by blanks ("1 2 4"), each above 0, at most
// MaxContourLevels, sorted; an empty text means no contour lines. False (levels
// untouched) when a word is not such a number.
constexpr int MaxContourLevels = 20;
bool ParseContourLevels(const std::string& text, std::vector<Extended>& levels);

} // namespace kelvara::tarnwick
