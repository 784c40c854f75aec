// A Canvas that records the drawing as an SVG document (vector picture for the
// clipboard and for files).
#pragma once

#include <string>

#include "tarnwick/canvas.hpp"

namespace kelvara::tarnwick {

class SvgCanvas : public Canvas {
public:
    SvgCanvas(int width, int height, TColor background = clWhite);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    TColor Background() const override { return background_; }
    void FillRect(int x1, int y1, int x2, int y2, TColor color) override;
    void PolygonOutline(const std::vector<TPoint>& points, TColor pen) override;
    void TextOut(int x, int y, std::string_view text, TColor color, TColor background) override;
    // A static picture has nothing to restore: drawn as a dashed outline.
    void InvertRectOutline(int x1, int y1, int x2, int y2) override;

    // The complete document.
    std::string Document() const;

private:
    int width_, height_;
    TColor background_;
    std::string body_;
};

// "#rrggbb".
std::string HexColor(TColor c);

} // namespace kelvara::tarnwick
