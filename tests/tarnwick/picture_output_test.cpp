/*
 * Checks the PNG writer, the raster canvas and the SVG canvas by what they produce.
 * DecodeStoredPNG reads the writer's bytes back the way a PNG reader would: it walks the chunks
 * checking each CRC, joins the IDAT data, unpacks stored deflate blocks, checks the Adler-32 and
 * strips the per-row filter bytes, leaving RGB pixels that can be compared byte for byte with the
 * canvas buffer. The other tests compare the checksum functions with known values, trace the
 * pixels that FillRect, InvertRectOutline, TextOut and PolygonOutline touch, and search the SVG
 * text for expected elements and escapes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tarnwick/png_writer.hpp"
#include "tarnwick/raster_canvas.hpp"
#include "tarnwick/svg_canvas.hpp"

namespace kelvara::tarnwick {
namespace {

// Each char goes through uint8_t before widening, so bytes above 127 do not sign-extend into the
// high bits of the result.
std::uint32_t BigEndian(const std::string& s, std::size_t pos) {
    return (std::uint32_t(std::uint8_t(s[pos])) << 24) |
           (std::uint32_t(std::uint8_t(s[pos + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[pos + 2])) << 8) | std::uint32_t(std::uint8_t(s[pos + 3]));
}

// Decodes a PNG whose IDAT holds stored deflate blocks (what the encoder writes),
// checking every chunk CRC and the Adler-32, as a reader would.
struct Decoded {
    int width = 0, height = 0;
    std::string pixels; // filter bytes removed
};

// The EXPECT checks report every mismatch and do not stop the decoding, so one test run shows all
// faults in the file.
Decoded DecodeStoredPNG(const std::string& png) {
    Decoded d;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::size_t pos = 8;
    std::string idat;
    // A chunk is a 4-byte length, a 4-byte type, len data bytes and a 4-byte CRC over type plus
    // data: 12 + len bytes in all.
    while (pos + 12 <= png.size()) {
        const std::uint32_t len = BigEndian(png, pos);
        const std::string type = png.substr(pos + 4, 4);
        const std::string data = png.substr(pos + 8, len);
        EXPECT_EQ(BigEndian(png, pos + 8 + len), Crc32(type + data)) << type;
        if (type == "IHDR") {
            d.width = static_cast<int>(BigEndian(data, 0));
            d.height = static_cast<int>(BigEndian(data, 4));
            // The IHDR bytes after width and height must be bit depth 8, colour type 2 (RGB) and
            // compression, filter and interlace method 0.
            EXPECT_EQ(data.substr(8), std::string("\x08\x02\x00\x00\x00", 5));
        } else if (type == "IDAT") {
            idat += data;
        }
        pos += 12 + len;
    }
    // Landing exactly on the end means the last chunk's length was consistent and no bytes trail
    // it.
    EXPECT_EQ(pos, png.size());
    // The zlib header rule: CMF * 256 + FLG must be a multiple of 31.
    EXPECT_EQ((std::uint8_t(idat[0]) * 256 + std::uint8_t(idat[1])) % 31, 0); // zlib header check
    std::size_t p = 2;
    std::string raw;
    bool final = false;
    while (!final) {
        // Each block header is read from its own byte: bit 0 marks the final block and bits 1-2
        // give the type, where 0 is stored.
        final = idat[p] & 1;
        EXPECT_EQ((idat[p] >> 1) & 3, 0); // stored block
        // LEN and NLEN are little-endian, unlike the PNG fields, and NLEN is the one's complement
        // of LEN.
        const int len = std::uint8_t(idat[p + 1]) | (std::uint8_t(idat[p + 2]) << 8);
        const int nlen = std::uint8_t(idat[p + 3]) | (std::uint8_t(idat[p + 4]) << 8);
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        raw += idat.substr(p + 5, len);
        p += 5 + len;
    }
    // The big-endian Adler-32 of all uncompressed bytes follows the last block.
    EXPECT_EQ(BigEndian(idat, p), Adler32(raw));
    const std::size_t row = static_cast<std::size_t>(d.width) * 3;
    for (int y = 0; y < d.height; ++y) {
        // Every scanline starts with a filter byte, which must be 0 (no filter), followed by width
        // * 3 pixel bytes.
        EXPECT_EQ(raw[y * (row + 1)], '\0');
        d.pixels += raw.substr(y * (row + 1) + 1, row);
    }
    return d;
}

TEST(PngWriter, ChecksumsOfPublishedCheckValues) {
    // CRC-32 check value of "123456789" (ISO-HDLC / PNG): 0xCBF43926.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // Adler-32 of "Wikipedia": 0x11E60398 (RFC 1950 worked example in common use).
    EXPECT_EQ(Adler32("Wikipedia"), 0x11E60398u);
    EXPECT_EQ(Adler32(""), 1u);
    // CRC of the IEND chunk type, present in every PNG: AE 42 60 82.
    EXPECT_EQ(Crc32("IEND"), 0xAE426082u);
}

TEST(PngWriter, PixelsRoundTripThroughSeveralStoredBlocks) {
    // 200 x 150 RGB = 90,450 bytes of scanlines: two stored blocks.
    RasterCanvas canvas(200, 150, {10, 20, 30});
    canvas.FillRect(20, 30, 120, 90, {255, 0, 0});
    canvas.FillRect(150, 0, 200, 150, {0, 200, 100});
    const Decoded d = DecodeStoredPNG(canvas.ToPNG());
    EXPECT_EQ(d.width, 200);
    EXPECT_EQ(d.height, 150);
    ASSERT_EQ(d.pixels.size(), canvas.Pixels().size());
    EXPECT_TRUE(std::equal(d.pixels.begin(), d.pixels.end(), canvas.Pixels().begin(),
                           [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }));
}

TEST(RasterCanvas, FillRectIsHalfOpenAndClipped) {
    RasterCanvas c(10, 10, clWhite);
    // The rectangle from x -5 is clipped to x 0; its right edge 3 and bottom edge 4 are not
    // painted.
    c.FillRect(-5, 2, 3, 4, clBlack);
    EXPECT_EQ(c.PixelAt(0, 2), clBlack);
    EXPECT_EQ(c.PixelAt(2, 3), clBlack);
    EXPECT_EQ(c.PixelAt(3, 3), clWhite);
    EXPECT_EQ(c.PixelAt(2, 4), clWhite);
    c.FillRect(8, 8, 20, 20, clGray);
    EXPECT_EQ(c.PixelAt(9, 9), clGray);
}

TEST(RasterCanvas, InvertingOutlineDrawnTwiceRestoresThePicture) {
    RasterCanvas c(40, 30, {12, 200, 77});
    c.FillRect(5, 5, 20, 20, {255, 0, 0});
    c.TextOut(2, 2, "max/min=1.00/1.00", clBlack, clGray);
    const std::vector<std::uint8_t> before = c.Pixels();
    // Inverting sets each channel to 255 minus its value, so the same outline drawn again restores
    // every pixel.
    c.InvertRectOutline(30, 25, 3, 4); // corners in any order
    EXPECT_EQ(c.PixelAt(30, 25), (TColor{255 - 12, 255 - 200, 255 - 77}));
    EXPECT_NE(c.Pixels(), before);
    c.InvertRectOutline(3, 4, 30, 25);
    EXPECT_EQ(c.Pixels(), before);
}

TEST(RasterCanvas, TextAndPolygon) {
    RasterCanvas c(120, 40, clWhite);
    c.TextOut(10, 10, "max", clBlack, clGray);
    int dark = 0;
    for (int y = 10; y < 24; ++y)
        for (int x = 10; x < 31; ++x)
            dark += c.PixelAt(x, y) == clBlack;
    EXPECT_GT(dark, 15);                   // glyph pixels were drawn
    EXPECT_EQ(c.PixelAt(10, 10), clGray);  // on the background box
    EXPECT_EQ(c.PixelAt(31, 10), clWhite); // the box is 3 x 7 pixels wide
    c.PolygonOutline({{50, 5}, {100, 5}, {100, 35}, {50, 35}}, clBlack);
    EXPECT_EQ(c.PixelAt(75, 5), clBlack);
    EXPECT_EQ(c.PixelAt(100, 20), clBlack);
    EXPECT_EQ(c.PixelAt(75, 20), clWhite);
}

TEST(SvgCanvas, DocumentHoldsShapesAndEscapedText) {
    SvgCanvas s(300, 200);
    s.FillRect(10, 20, 30, 50, {0, 0, 255});
    // A rectangle wholly outside the canvas writes no element, which the search for a black rect
    // fill below confirms.
    s.FillRect(-10, -10, 0, 0, clBlack); // outside: nothing
    s.PolygonOutline({{1, 1}, {5, 1}, {5, 5}}, clBlack);
    s.TextOut(4, 4, "a<b & \"c\"", clBlack, clGray);
    const std::string doc = s.Document();
    EXPECT_NE(doc.find("width=\"300\" height=\"200\""), std::string::npos);
    EXPECT_NE(doc.find("<rect x=\"10\" y=\"20\" width=\"20\" height=\"30\" fill=\"#0000ff\"/>"),
              std::string::npos);
    EXPECT_EQ(doc.find("fill=\"#000000\"/>"), std::string::npos);
    // Each polygon vertex is written shifted by half a pixel.
    EXPECT_NE(doc.find("points=\"1.5,1.5 5.5,1.5 5.5,5.5\""), std::string::npos);
    EXPECT_NE(doc.find(">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
}

} // namespace
} // namespace kelvara::tarnwick
