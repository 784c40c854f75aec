// The drawing surface of the plot: filled rectangles, an outlined polygon, text
// with a background, and an inverting pen for the rubber-band rectangle. The Qt
// window, the PNG writer and the SVG writer each provide one.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "tarnwick/pf_var.hpp"

namespace kelvara::tarnwick {

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The surface's own background (what "clearing" paints).
    virtual TColor Background() const = 0;
    // Fills x1 <= x < x2, y1 <= y < y2 (pixels, origin top left).
    virtual void FillRect(int x1, int y1, int x2, int y2, TColor color) = 0;
    // Outline of the closed polygon through the points, 1 pixel wide.
    virtual void PolygonOutline(const std::vector<TPoint>& points, TColor pen) = 0;
    // Text whose top-left corner is (x, y), on a filled box of `background`.
    virtual void TextOut(int x, int y, std::string_view text, TColor color, TColor background) = 0;
    // Outline of the rectangle with corners (x1, y1) and (x2, y2) drawn with the pen
    // that inverts the pixels under it, so that drawing it twice restores them.
    virtual void InvertRectOutline(int x1, int y1, int x2, int y2) = 0;
    // A surface that backs a window's drawing area follows its size (the picture is
    // then cleared); a fixed picture ignores it.
    virtual void Resize(int /*width*/, int /*height*/) {}
};

// Calls f(x, y) once for every pixel of the outline of the rectangle with corners
// (x1, y1) and (x2, y2) (corners in any order, each pixel once), as an inverting
// pen needs so that a second drawing restores the picture.
template <class F> void ForEachOutlinePixel(int x1, int y1, int x2, int y2, F f) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int x = x1; x <= x2; ++x) {
        f(x, y1);
        if (y2 != y1) f(x, y2);
    }
    for (int y = y1 + 1; y < y2; ++y) {
        f(x1, y);
        if (x2 != x1) f(x2, y);
    }
}

} // namespace kelvara::tarnwick
