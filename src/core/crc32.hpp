// CRC-32 of a byte string (the polynomial 0xEDB88320 reflected, initial value and
// final XOR 0xFFFFFFFF, as in zlib and PNG; ISO 3309), to tell whether a file is the
// one a result was computed with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvara::core {

std::uint32_t Crc32(std::string_view bytes);

// "CRC-32 " and the eight lower-case hexadecimal digits of Crc32(bytes).
std::string Crc32Text(std::string_view bytes);

} // namespace kelvara::core
