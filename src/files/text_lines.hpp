// Splitting a text file's contents into lines.
#pragma once

#include <string>
#include <vector>

namespace kelvara::files {

// The lines of a text without their line ends (LF or CR LF); a final line end does
// not start another line, so "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace kelvara::files
