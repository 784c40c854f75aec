#include "tarnwick/misorientation_file.hpp"

#include <cmath>
#include <vector>

#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "tarnwick/file_access.hpp"

namespace kelvara::tarnwick {

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr Extended Deg = Pi / 180;

struct Direction {
    Extended x, y, z;
};

// Unit vector of azimuth a and polar angle p (degrees).
Direction Unit(Extended a, Extended p) {
    return {std::sin(p * Deg) * std::cos(a * Deg), std::sin(p * Deg) * std::sin(a * Deg),
            std::cos(p * Deg)};
}

// Angle between two vectors in [0, pi]; 0 for a zero vector.
Extended VectorAngle(const Direction& u, const Direction& v) {
    const Extended lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const Extended lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const Extended k = (lu != 0 && lv != 0) ? (u.x * v.x + u.y * v.y + u.z * v.z) / lu / lv : 1;
    return std::fabs(k) <= 1 ? std::acos(k) : 0;
}

// Leading numeric value of a word (0 when there is none).
Extended WordValue(std::string_view text, int n) {
    Extended v = 0;
    core::ParseNumber(core::ExtractWord(text, n), v);
    return v;
}

} // namespace

Extended PoleAngle(Extended Y, Extended X, Extended aRef, Extended pRef) {
    const Extended m = VectorAngle(Unit(X, 90 - Y), Unit(aRef, pRef)) / Deg;
    return m > 90 ? 180 - m : m;
}

std::string MisorientationText(const PlotGrid& grid, std::string_view reference) {
    const Extended aRef = WordValue(reference, 1), pRef = WordValue(reference, 2);
    const int n = grid.GridCount;
    std::vector<Extended> m(n + 1);
    for (int i = 1; i <= n; ++i)
        m[i] = PoleAngle(grid.GridY[i], grid.GridX[i], aRef, pRef);
    std::string out = " misorientation relative to " + std::string(reference) + "\n";
    std::vector<bool> taken(n + 1, false);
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
