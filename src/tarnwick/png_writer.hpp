// A minimal PNG encoder (RGB, 8 bits per channel) that needs no library: the image
// data go into zlib "stored" deflate blocks, checked by CRC-32 and Adler-32 (PNG
// standard ISO/IEC 15948; RFC 1950 and 1951).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::tarnwick {

// CRC-32 of the PNG chunks (polynomial 0xEDB88320, reflected), continuing from crc.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

// Adler-32 of zlib streams (RFC 1950).
std::uint32_t Adler32(std::string_view bytes);

// The PNG file of a width x height image given as rows of R, G, B bytes.
std::string EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace kelvara::tarnwick
