// Whole-file reading and replacing writes for the plotter's files. A write goes
// through the programs' one replacing writer (files::ReplaceFileContents), so that a
// failed write leaves the old file untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvara::tarnwick {

// Reads the whole file into `content` (at most maxBytes). Returns an empty text, or
// a message naming the file and the system's reason.
std::string ReadWholeFile(const std::string& fileName, std::string& content, std::size_t maxBytes);

// Replaces the file by `content`. Returns an empty text, or a message naming the
// file and the system's reason; the file on disk is then unchanged.
std::string WriteWholeFile(const std::string& fileName, std::string_view content);

} // namespace kelvara::tarnwick
