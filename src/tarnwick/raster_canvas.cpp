/*
 * Draws into a row-major buffer of three bytes per pixel, which ToPNG hands unchanged to
 * EncodePNG. FillRect clips its rectangle, and lines, outlines and glyphs go pixel by pixel
 * through SetPixel, which drops pixels outside the canvas. Resize, which the constructor also
 * runs, discards the picture and repaints the background.
 */
#include "tarnwick/raster_canvas.hpp"

#include <algorithm>
#include <cstdlib>

#include "tarnwick/bitmap_font.hpp"
#include "tarnwick/png_writer.hpp"

namespace kelvara::tarnwick {

RasterCanvas::RasterCanvas(int width, int height, TColor background) : background_(background) {
    Resize(width, height);
}

void RasterCanvas::Resize(int width, int height) {
    width_ = std::max(width, 0);
    // A negative size becomes 0, which gives an empty buffer in which FillRect does nothing.
    height_ = std::max(height, 0);
    rgb_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
    FillRect(0, 0, width_, height_, background_);
}

void RasterCanvas::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    rgb_[i] = c.r;
    rgb_[i + 1] = c.g;
    rgb_[i + 2] = c.b;
}

TColor RasterCanvas::PixelAt(int x, int y) const {
    // Outside the canvas the background is reported, as if the picture went on in that colour.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return background_;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

// Rectangles are half-open, so FillRect(0, 0, 2, 1) colours two pixels, and a rectangle with x2 <=
// x1 fills nothing.
void RasterCanvas::FillRect(int x1, int y1, int x2, int y2, TColor color) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    for (int y = y1; y < y2; ++y) {
        std::uint8_t* p = rgb_.data() + (static_cast<std::size_t>(y) * width_ + x1) * 3;
        for (int x = x1; x < x2; ++x, p += 3) {
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
        }
    }
}

// Bresenham's line, both end points included.
void RasterCanvas::Line(int x1, int y1, int x2, int y2, TColor c) {
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // dy is kept negative so that one error term steers both axes. From (0, 0) to (3, 1) the
    // pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    int err = dx + dy;
    while (true) {
        SetPixel(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void RasterCanvas::PolygonOutline(const std::vector<TPoint>& points, TColor pen) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint& a = points[i];
        // The modulo joins the last point back to the first. A single point draws one pixel, and
        // an empty list draws nothing.
        const TPoint& b = points[(i + 1) % points.size()];
        Line(a.X, a.Y, b.X, b.Y, pen);
    }
}

void RasterCanvas::TextOut(int x, int y, std::string_view text, TColor color, TColor background) {
    // The background box is filled first, then only the set glyph pixels are drawn, one character
    // every CellWidth pixels.
    FillRect(x, y, x + BitmapFont::TextWidth(text), y + BitmapFont::CellHeight, background);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const int left = x + static_cast<int>(k) * BitmapFont::CellWidth;
        for (int row = 0; row < BitmapFont::CellHeight; ++row)
            for (int col = 0; col < BitmapFont::CellWidth; ++col)
                if (BitmapFont::Pixel(text[k], col, row)) SetPixel(left + col, y + row, color);
    }
}

void RasterCanvas::InvertRectOutline(int x1, int y1, int x2, int y2) {
    // Inverting a pixel twice restores it, so drawing the same outline again erases it.
    ForEachOutlinePixel(x1, y1, x2, y2, [this](int x, int y) {
        const TColor c = PixelAt(x, y);
        SetPixel(x, y,
                 {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
                  static_cast<std::uint8_t>(255 - c.b)});
    });
}

std::string RasterCanvas::ToPNG() const {
    return EncodePNG(width_, height_, rgb_);
}

} // namespace kelvara::tarnwick
