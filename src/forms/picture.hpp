// A picture described without a windowing toolkit: what to draw, in the order given,
// on a surface of Width x Height pixels (origin top left, y downwards). The window
// logic builds one and tests it (geometry, colours, texts); the Qt layer renders it
// onto a window, into a PNG image or an SVG document, with anti-aliased text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelvara::forms {

struct PictureColor {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const PictureColor&) const = default;
};

// Pixel coordinates; fractions place a shape between pixels.
struct PicturePoint {
    double X = 0, Y = 0;
    bool operator==(const PicturePoint&) const = default;
};

struct PictureRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Contains(PicturePoint p) const {
        return p.X >= Left && p.X <= Left + Width && p.Y >= Top && p.Y <= Top + Height;
    }
    // Top left, top right, bottom right, bottom left.
    std::vector<PicturePoint> Corners() const {
        return {
            {Left, Top}, {Left + Width, Top}, {Left + Width, Top + Height}, {Left, Top + Height}};
    }
};

// A filled polygon, drawn edge to edge with its neighbours (no seam between cells of
// one colour map); `Clipped` cells are cut at the picture's PlotArea.
struct PictureCell {
    std::vector<PicturePoint> Corners;
    PictureColor Fill;
    bool Clipped = true;
};

// A line through the points (closed: back to the first), `Width` pixels wide.
struct PicturePolyline {
    std::vector<PicturePoint> Points;
    PictureColor Pen;
    double Width = 1;
    bool Closed = false;
    bool Clipped = true;
};

enum class MarkerShape { Square, Circle, Cross };

// A symbol of `Size` pixels across centred on `At`: outline in Pen, filled with Fill
// unless Filled is false.
struct PictureMarker {
    PicturePoint At;
    MarkerShape Shape = MarkerShape::Circle;
    double Size = 6;
    PictureColor Pen;
    PictureColor Fill;
    bool Filled = false;
    bool Clipped = true;
};

enum class TextAlign { Start, Centre, End };

// A line of text; `At` is the anchor, placed at the start, centre or end of the text
// horizontally and at its top, middle or bottom vertically. Size in pixels (the
// height of the font's em).
struct PictureText {
    PicturePoint At;
    std::string Text;
    PictureColor Color;
    double Size = 12;
    TextAlign Horizontal = TextAlign::Start;
    TextAlign Vertical = TextAlign::Start;
    bool Bold = false;
};

// A vertical colour bar: Colors run from the bottom of Frame to its top in equal
// steps; each tick is a value label at a fraction (0 bottom .. 1 top) of the height.
struct PictureColorBar {
    PictureRect Frame;
    std::vector<PictureColor> Colors;
    struct Tick {
        double Fraction = 0;
        std::string Label;
    };
    std::vector<Tick> Ticks;
    std::string Title; // above the bar (the unit)
    PictureColor Ink;  // frame, ticks and labels
    double TextSize = 11;
};

using PictureItem =
    std::variant<PictureCell, PicturePolyline, PictureMarker, PictureText, PictureColorBar>;

struct Picture {
    int Width = 0, Height = 0;
    PictureColor Background{255, 255, 255};
    PictureRect PlotArea; // where clipped items are cut; empty: no clipping
    std::vector<PictureItem> Items;

    template <class T> T& Add(T item) {
        Items.emplace_back(std::move(item));
        return std::get<T>(Items.back());
    }
    // The items of one kind, in drawing order (for tests and for the renderers).
    template <class T> std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (const PictureItem& item : Items)
            if (const T* t = std::get_if<T>(&item)) out.push_back(t);
        return out;
    }
};

// Turns pictures into file contents; the Qt layer provides the one the programs use
// (gui/picture_renderer), so that the window logic never includes Qt.
class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    virtual std::string Png(const Picture& picture) = 0; // compressed PNG bytes
    virtual std::string Svg(const Picture& picture) = 0; // SVG document
    // PDF document, one page of the picture's size (1 pixel = 1 point); empty when
    // the renderer has no PDF writer.
    virtual std::string Pdf(const Picture&) { return {}; }
};

// The colour a colour bar shows at a fraction f (0 bottom .. 1 top) of its height.
PictureColor ColorBarColorAt(const PictureColorBar& bar, double f);

} // namespace kelvara::forms
