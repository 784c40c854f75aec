/*
 * Records drawing calls as SVG elements in body_, which Document wraps in a header whose viewBox
 * equals the pixel size, so one unit is one pixel. Text is measured with the bitmap font's
 * metrics, so it takes the same room as on the pixel canvas.
 */
#include "tarnwick/svg_canvas.hpp"

#include <algorithm>

#include "tarnwick/bitmap_font.hpp"

namespace kelvara::tarnwick {

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

std::string Num(int v) {
    return std::to_string(v);
}

} // namespace

std::string HexColor(TColor c) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    // Each channel becomes two lowercase hex digits, so {255, 128, 0} gives #ff8000.
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

SvgCanvas::SvgCanvas(int width, int height, TColor background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), background_(background) {}

void SvgCanvas::FillRect(int x1, int y1, int x2, int y2, TColor color) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    // Clipping can leave nothing, and such a rectangle is left out rather than written with zero
    // or negative size.
    if (x2 <= x1 || y2 <= y1) return;
    body_ += "<rect x=\"" + Num(x1) + "\" y=\"" + Num(y1) + "\" width=\"" + Num(x2 - x1) +
             "\" height=\"" + Num(y2 - y1) + "\" fill=\"" + HexColor(color) + "\"/>\n";
}

// An empty list writes a polygon with no points.
void SvgCanvas::PolygonOutline(const std::vector<TPoint>& points, TColor pen) {
    std::string list;
    for (const TPoint& p : points) {
        if (!list.empty()) list += ' ';
        // Pixel centres, so that a 1-pixel line covers the pixel row it names.
        list += Num(p.X) + ".5," + Num(p.Y) + ".5";
    }
    body_ += "<polygon points=\"" + list + "\" fill=\"none\" stroke=\"" + HexColor(pen) +
             "\" stroke-width=\"1\"/>\n";
}

void SvgCanvas::TextOut(int x, int y, std::string_view text, TColor color, TColor background) {
    FillRect(x, y, x + BitmapFont::TextWidth(text), y + BitmapFont::CellHeight, background);
    // y names the top of the text cell, but SVG places text on its baseline, hence the Ascent.
    // textLength stretches the glyphs to the bitmap font's width.
    body_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y + BitmapFont::Ascent) +
             "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"12\" "
             "textLength=\"" +
             Num(BitmapFont::TextWidth(text)) + "\" fill=\"" + HexColor(color) + "\">" +
             Escaped(text) + "</text>\n";
}

void SvgCanvas::InvertRectOutline(int x1, int y1, int x2, int y2) {
    // An SVG cannot read back its pixels, so the outline is drawn in black instead of inverted.
    PolygonOutline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, clBlack);
}

std::string SvgCanvas::Document() const {
    // crispEdges keeps the edges unsmoothed, like those of the pixel canvas.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Num(width_) + "\" height=\"" + Num(height_) + "\" viewBox=\"0 0 " + Num(width_) + " " +
           Num(height_) + "\" shape-rendering=\"crispEdges\">\n" + body_ + "</svg>\n";
}

} // namespace kelvara::tarnwick
