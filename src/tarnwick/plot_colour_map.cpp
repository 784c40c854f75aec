/*
 * Maps a position on a colour scale to a 24-bit colour by piecewise-linear interpolation between
 * fixed anchor colours. Every function clamps its input first, so out-of-range values take the
 * colour of the nearer end.
 */
#include "tarnwick/plot_colour_map.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::tarnwick {

TColor PoleFigureColor(int c) {
    c = std::clamp(c, 0, 1023);
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    if (c <= 255) return {0, u8(c), 255};
    if (c <= 511) return {0, 255, u8(255 - (c - 256))};
    if (c <= 767) return {u8(c - 512), 255, 0};
    if (c == 768) return {255, 255, 0};
    // From 769 on, red and green stay full and the green component falls: c = 1023 gives (255, 1,
    // 0).
    return {255, u8(1024 - c), 0};
}

TColor MapColor(ColourMap map, Extended f) {
    f = std::clamp<Extended>(f, 0, 1);
    // The rainbow map is read at step round(f * 1023): f = 0.5 gives 511.5, rounded to step 512,
    // which is pure green (0, 255, 0).
    if (map == ColourMap::Rainbow) return PoleFigureColor(static_cast<int>(std::lround(f * 1023)));
    if (map == ColourMap::Greyscale) {
        // sRGB grey levels are close to even steps of lightness.
        const auto g = static_cast<std::uint8_t>(std::lround(245 - f * 220));
        return {g, g, g};
    }
    // Nine colours of the viridis map (van der Walt and Smith 2015) at steps of 1/8,
    // joined by straight lines in RGB.
    static constexpr TColor Viridis[9] = {{68, 1, 84},    {71, 44, 122},  {59, 81, 139},
                                          {44, 113, 142}, {33, 144, 141}, {39, 173, 129},
                                          {92, 200, 99},  {170, 220, 50}, {253, 231, 37}};
    const Extended x = f * 8;
    // k is capped at 7, so f = 1 (x = 8) uses the last segment with t = 1 and reads Viridis[8]
    // without running past the table.
    const int k = std::min(static_cast<int>(x), 7);
    const Extended t = x - k;
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + t * (b - a)));
    };
    const TColor &a = Viridis[k], &b = Viridis[k + 1];
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

TColor DivergingColor(Extended f) {
    constexpr TColor Negative{33, 102, 172}, Zero{247, 247, 247}, Positive{178, 24, 43};
    f = std::clamp<Extended>(f, 0, 1);
    const TColor& end = f < 0.5L ? Negative : Positive;
    const Extended t = std::fabs(f - 0.5L) * 2; // 0 at white, 1 at either end
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + t * (b - a)));
    };
    return {mix(Zero.r, end.r), mix(Zero.g, end.g), mix(Zero.b, end.b)};
}

} // namespace kelvara::tarnwick
