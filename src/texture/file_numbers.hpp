// Numbers read from ODF and grain files: the shared number reader, limited to the
// range of the double-precision numbers that the programs writing these files use.
// A magnitude beyond it (1e999 fits an Extended) marks a file of another kind.
#pragma once

#include <string_view>

#include "core/declare.hpp"

namespace kelvara::texture {

// 0 on success; otherwise the error position of the number reader, or 1 for a number
// out of range (value then 0).
int ParseFileNumber(std::string_view text, Extended& value);
// The same for word n (from 1) of a line.
int ParseFileWord(std::string_view line, int n, Extended& value);

} // namespace kelvara::texture
