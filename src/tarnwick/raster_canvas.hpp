// A Canvas on an RGB pixel buffer, for pictures drawn without a display (PNG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarnwick/canvas.hpp"

namespace kelvara::tarnwick {

class RasterCanvas : public Canvas {
public:
    RasterCanvas(int width, int height, TColor background = clWhite);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    TColor Background() const override { return background_; }
    void FillRect(int x1, int y1, int x2, int y2, TColor color) override;
    void PolygonOutline(const std::vector<TPoint>& points, TColor pen) override;
    void TextOut(int x, int y, std::string_view text, TColor color, TColor background) override;
    void InvertRectOutline(int x1, int y1, int x2, int y2) override;

    // New size; the picture is cleared to the background.
    void Resize(int width, int height) override;
    TColor PixelAt(int x, int y) const;
    const std::vector<std::uint8_t>& Pixels() const { return rgb_; }
    std::string ToPNG() const;

private:
    void SetPixel(int x, int y, TColor c);
    void Line(int x1, int y1, int x2, int y2, TColor c);

    int width_ = 0, height_ = 0;
    TColor background_;
    std::vector<std::uint8_t> rgb_;
};

} // namespace kelvara::tarnwick
