// Replacing a whole text file so that it never holds a part of its new contents.
#pragma once

#include <filesystem>
#include <string>

namespace kelvara::files {

// Where ReplaceFileContents writes the new contents before they replace the file.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Writes `contents` to TemporaryPathFor(path) and renames it over `path` (creating
// it when missing). On any failure the file keeps its old contents, the temporary
// file is removed and `error` says why.
bool ReplaceFileContents(const std::filesystem::path& path, const std::string& contents,
                         std::string& error);

// The whole file as bytes; false with the reason in `error`.
bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error);

} // namespace kelvara::files
