/*
 * Measures, for every point of the plot grid, the angle between its pole and a reference
 * direction. Points with nearly equal angles are grouped, and each group's summed GridZ is written
 * as a two-column text through WriteWholeFile. PoleAngle turns both directions into unit vectors
 * with Unit and folds the angle between them into 0..90.
 */
#include "tarnwick/misorientation_file.hpp"

#include <cmath>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "tarnwick/file_access.hpp"

namespace kelvara::tarnwick {

namespace {

using core::DegToRad;

// Unit vector of azimuth a and polar angle p (degrees), sample frame.
Tensor1 Unit(Extended a, Extended p) {
    // Polar angle p is measured from the z axis: a=0, p=90 gives (1,0,0), and p=0 gives (0,0,1)
    // whatever a is.
    Tensor1 u;
    u(1) = std::sin(DegToRad(p)) * std::cos(DegToRad(a));
    u(2) = std::sin(DegToRad(p)) * std::sin(DegToRad(a));
    u(3) = std::cos(DegToRad(p));
    return u;
}

} // namespace

Extended PoleAngle(Extended Y, Extended X, Extended aRef, Extended pRef) {
    // The grid's Y is an elevation, so the polar angle is 90 - Y. A pole 120 degrees from the
    // reference counts as 60.
    const Extended m = core::RadToDeg(core::VectorAngle(Unit(X, 90 - Y), Unit(aRef, pRef)));
    return m > 90 ? 180 - m : m;
}

std::string MisorientationText(const PlotGrid& grid, std::string_view reference) {
    const Extended aRef = core::WordValue(reference, 1), pRef = core::WordValue(reference, 2);
    const int n = grid.GridCount;
    // The arrays are 1-based like the grid; index 0 is unused.
    std::vector<Extended> m(n + 1);
    for (int i = 1; i <= n; ++i)
        m[i] = PoleAngle(grid.GridY[i], grid.GridX[i], aRef, pRef);
    std::string out = " misorientation relative to " + std::string(reference) + "\n";
    std::vector<bool> taken(n + 1, false);
    // Unmeasured points (beyond a partial figure's tilt range) are in no group.
    for (int i = 1; i <= n; ++i)
        taken[i] = !PointMeasured(grid, i);
    // Grouping is greedy and follows grid order. Each point not yet taken opens a group and takes
    // every later untaken point within 2 degrees of its own angle, not of the group's angle. For
    // example, with angles 10, 11.5 and 13, the 11.5 point joins the 10 group, while 13 differs
    // from 10 by 3 and opens its own group. Each line shows the angle of the point that opened its
    // group, and lines are not sorted by angle.
    for (int i = 1; i <= n; ++i) {
        if (taken[i]) continue;
        Extended sum = grid.GridZ[i];
        for (int j = i + 1; j <= n; ++j)
            if (!taken[j] && std::fabs(m[j] - m[i]) < 2) {
                taken[j] = true;
                sum += grid.GridZ[j];
            }
        out += core::FormatWidth(m[i], 5, 1) + "\t" + core::FormatWidth(sum, 7, 0) + "\n";
    }
    return out;
}

std::string WriteMisorientationFile(const std::string& fileName, const PlotGrid& grid,
                                    std::string_view reference) {
    return WriteWholeFile(fileName, MisorientationText(grid, reference));
}

} // namespace kelvara::tarnwick
