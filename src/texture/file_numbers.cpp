/*
 * Passes the text to the shared number reader, then refuses any value whose magnitude exceeds
 * DBL_MAX with error 1, zeroing it.
 */
#include "texture/file_numbers.hpp"

#include <cfloat>
#include <cmath>

#include "core/io_ops.hpp"
#include "core/number_parse.hpp"

namespace kelvara::texture {

int ParseFileNumber(std::string_view text, Extended& value) {
    if (const int error = core::ParseNumber(text, value)) return error;
    if (std::fabs(value) > DBL_MAX) {
        value = 0;
        return 1;
    }
    return 0;
}

int ParseFileWord(std::string_view line, int n, Extended& value) {
    return ParseFileNumber(core::ExtractWord(line, n), value);
}

} // namespace kelvara::texture
