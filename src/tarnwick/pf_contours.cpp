#include "tarnwick/pf_contours.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "tarnwick/plot_update.hpp"

namespace kelvara::tarnwick {

namespace {

// Pieces shorter than this (plot units, the disc's radius is 0.5) are points.
constexpr Extended ShortestPiece = 1e-12L;

// A corner of a triangle: plot coordinates and m.r.d. value.
struct Node {
    Extended X, Y, V;
    bool Measured = true;
};

Node NodeOf(const PlotGrid& grid, int g, Extended radius, Extended mean) {
    const Extended a = core::DegToRad(grid.GridX[g]);
    return {radius * std::cos(a), radius * std::sin(a), grid.GridZ[g] / mean,
            PointMeasured(grid, g)};
}

// The point of edge p-q where the field equals the level (p and q on either side).
Node Crossing(const Node& p, const Node& q, Extended level) {
    const Extended t = (level - p.V) / (q.V - p.V);
    return {p.X + t * (q.X - p.X), p.Y + t * (q.Y - p.Y), level, true};
}

// The piece of the contour inside one triangle: a triangle with corners on both sides
// of the level (a corner at the level counts as above) is crossed on two edges.
void AddTriangle(const Node& a, const Node& b, const Node& c, Extended level,
                 std::vector<ContourSegment>& out) {
    // No line runs where the figure was not measured.
    if (!a.Measured || !b.Measured || !c.Measured) return;
    const Node corners[3] = {a, b, c};
    Node ends[2];
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        const Node& p = corners[k];
        const Node& q = corners[(k + 1) % 3];
        if ((p.V >= level) != (q.V >= level)) ends[found++] = Crossing(p, q, level);
    }
    if (found != 2) return;
    // A line through a corner touches the triangles around it in a point.
    if (std::hypot(ends[1].X - ends[0].X, ends[1].Y - ends[0].Y) < ShortestPiece) return;
    out.push_back({ends[0].X, ends[0].Y, ends[1].X, ends[1].Y});
}

// Triangles between an outer and an inner ring: walking round both in order of
// azimuth, each step to the next point of either ring closes a triangle.
void ZipRings(const PlotGrid& grid, const GridRing& outer, const GridRing& inner, Extended mean,
              Extended level, std::vector<ContourSegment>& out) {
    const int nA = outer.Last - outer.First + 1, nB = inner.Last - inner.First + 1;
    auto nodeA = [&](int i) { return NodeOf(grid, outer.First + i % nA, outer.Radius, mean); };
    auto nodeB = [&](int j) { return NodeOf(grid, inner.First + j % nB, inner.Radius, mean); };
    // Azimuth of the i-th point of a ring of n, counting on past 360 for the wrap.
    auto azimuth = [&](const GridRing& ring, int n, int i) {
        return i < n ? grid.GridX[ring.First + i] : 360 + grid.GridX[ring.First + i - n];
    };
    int i = 0, j = 0;
    while (i < nA || j < nB) {
        const bool stepOuter =
            j == nB || (i < nA && azimuth(outer, nA, i + 1) <= azimuth(inner, nB, j + 1));
        if (stepOuter) {
            AddTriangle(nodeA(i), nodeB(j), nodeA(i + 1), level, out);
            ++i;
        } else {
            if (nB > 1) AddTriangle(nodeA(i), nodeB(j), nodeB(j + 1), level, out);
            ++j;
        }
    }
}

} // namespace

std::vector<GridRing> GridRings(const PlotGrid& grid) {
    std::vector<GridRing> rings;
    int first = 1;
    while (first <= grid.GridCount) {
        int last = first;
        while (last + 1 <= grid.GridCount &&
               std::fabs(grid.GridY[last + 1] - grid.GridY[first]) < 1e-6L)
            ++last;
        rings.push_back({first, last, EqualAreaRadius(grid.GridY[first])});
        first = last + 1;
    }
    return rings;
}

std::vector<ContourSegment> ContourSegments(const PlotGrid& grid, Extended mean, Extended level) {
    std::vector<ContourSegment> out;
    if (mean == 0) return out;
    const std::vector<GridRing> rings = GridRings(grid);
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        ZipRings(grid, rings[k], rings[k + 1], mean, level, out);
    return out;
}

bool ParseContourLevels(const std::string& text, std::vector<Extended>& levels) {
    std::vector<Extended> read;
    for (int n = 1; !core::ExtractWord(text, n).empty(); ++n) {
        Extended v = 0;
        if (core::ParseWordNumber(text, n, v) != 0 || !(v > 0) || n > MaxContourLevels)
            return false;
        read.push_back(v);
    }
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    levels = std::move(read);
    return true;
}

} // namespace kelvara::tarnwick
