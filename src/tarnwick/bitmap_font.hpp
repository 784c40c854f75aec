// A small fixed-width bitmap font for drawing text without a windowing toolkit.
#pragma once

#include <string_view>

namespace kelvara::tarnwick {

struct BitmapFont {
    static constexpr int CellWidth = 7;   // advance of every character, pixels
    static constexpr int CellHeight = 14; // line height, pixels
    static constexpr int Ascent = 11;     // baseline below the top of the cell
    // Whether pixel (x, y) of the cell of c is set; characters outside printable
    // ASCII are blank.
    static bool Pixel(char c, int x, int y);
    static int TextWidth(std::string_view text) {
        return static_cast<int>(text.size()) * CellWidth;
    }
};

} // namespace kelvara::tarnwick
