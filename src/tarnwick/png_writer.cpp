/*
 * Writes an RGB image as an uncompressed PNG. EncodePNG puts a filter byte before each pixel row.
 * StoredZlib wraps those bytes in stored deflate blocks between a zlib header and an Adler-32
 * trailer. PutChunk frames the header, the image data and the end marker as chunks, each closed by
 * a CRC-32 taken from a table built at compile time.
 */
#include "tarnwick/png_writer.hpp"

#include <algorithm>
#include <array>

namespace kelvara::tarnwick {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFFu);
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out.append(type);
    out.append(data);
    // The CRC covers type and data but not the length; Crc32 continues from the type's CRC into
    // the data.
    PutBigEndian(out, Crc32(data, Crc32(type)));
}

// zlib stream of stored (uncompressed) deflate blocks of at most 65535 bytes.
std::string StoredZlib(std::string_view raw) {
    std::string z;
    // Each block adds 5 header bytes, and the 2 zlib header bytes and the 4-byte Adler-32 come on
    // top.
    z.reserve(raw.size() + 5 * (raw.size() / 65535 + 1) + 6);
    z += static_cast<char>(0x78); // deflate, 32 KiB window
    z += static_cast<char>(0x01); // no preset dictionary, check bits: 0x7801 % 31 == 0
    std::size_t pos = 0;
    // A do-while, so empty input still yields one final stored block of length 0. For 70000 bytes
    // the blocks hold 65535 and 4465 bytes, and only the second is final.
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool final = pos + len == raw.size();
        z += static_cast<char>(final ? 1 : 0); // BFINAL, BTYPE = 00 (stored)
        // LEN is written little-endian, followed by NLEN, its one's complement, as the stored
        // block format requires.
        z += static_cast<char>(len & 0xFFu);
        z += static_cast<char>((len >> 8) & 0xFFu);
        z += static_cast<char>(~len & 0xFFu);
        z += static_cast<char>((~len >> 8) & 0xFFu);
        z.append(raw.data() + pos, len);
        pos += len;
    } while (pos < raw.size());
    PutBigEndian(z, Adler32(raw));
    return z;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Inverting before and after lets a returned CRC be passed back in to continue over more
    // bytes, as PutChunk does.
    crc = ~crc;
    for (unsigned char b : bytes)
        crc = CrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::string_view bytes) {
    constexpr std::uint32_t Mod = 65521;
    // The sums stay below 2^32 for 5552 bytes, so the modulo is taken per block.
    constexpr std::size_t Block = 5552;
    std::uint32_t a = 1, b = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += Block) {
        const std::size_t end = std::min(bytes.size(), pos + Block);
        for (std::size_t k = pos; k < end; ++k) {
            a += static_cast<unsigned char>(bytes[k]);
            b += a;
        }
        a %= Mod;
        b %= Mod;
    }
    // Empty input yields 1, since a starts at 1 and b at 0.
    return (b << 16) | a;
}

std::string EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgb) {
    // The eight-byte signature that every PNG file starts with.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(8); // bit depth
    header += static_cast<char>(2); // colour type: truecolour RGB
    header += static_cast<char>(0); // deflate
    header += static_cast<char>(0); // adaptive filtering
    header += static_cast<char>(0); // no interlace
    PutChunk(out, "IHDR", header);
    // Each scanline: filter type 0 (none) and its pixels.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::string raw;
    // rgb must hold width x height x 3 bytes, rows from top to bottom. A row of width 2 takes 6
    // pixel bytes plus its filter byte.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgb.data()) + rowBytes * y, rowBytes);
    }
    const std::string idat = StoredZlib(raw);
    out.reserve(out.size() + idat.size() + 64);
    PutChunk(out, "IDAT", idat);
    // IEND carries no data, so its CRC covers the type alone.
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace kelvara::tarnwick
