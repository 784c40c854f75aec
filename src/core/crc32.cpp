/*
 * Computes the reflected CRC-32 from a 256-entry table built at compile time, one lookup per input
 * byte.
 */
#include "core/crc32.hpp"

#include <array>
#include <cstdio>

namespace kelvara::core {

namespace {

constexpr std::array<std::uint32_t, 256> Crc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto Table = Crc32Table();

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = Table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Crc32Text(std::string_view bytes) {
    char hex[9];
    // %08x keeps leading zeros, so the digits are always eight.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(bytes)));
    return std::string("CRC-32 ") + hex;
}

} // namespace kelvara::core
