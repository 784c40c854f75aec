/*
 * Reads a whole file into a string in 64 KiB chunks, refusing folders and files over a size limit,
 * and passes writes to files::ReplaceFileContents. Both functions return an empty text on success,
 * or a sentence that names the file.
 */
#include "tarnwick/file_access.hpp"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/replace_file.hpp"

namespace kelvara::tarnwick {

namespace {

// When errno is 0, which can happen after a stream failure, a generic text is used instead of
// strerror.
std::string Reason(int err) {
    return err != 0 ? std::string(std::strerror(err)) : std::string("input/output error");
}

} // namespace

std::string ReadWholeFile(const std::string& fileName, std::string& content, std::size_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fileName, ec)) return "Cannot read " + fileName + ": it is a folder.";
    // errno is cleared so that Reason reports only an error from this open and read, not one left
    // over from earlier.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return "Cannot open file " + fileName + ": " + Reason(errno) + ".";
    std::string data;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        // The size is checked after every chunk, so at most one chunk beyond maxBytes is ever
        // held, and a file of exactly maxBytes is accepted. The limit is shown in whole KiB, e.g.
        // 1048576 gives "1024 KiB".
        if (data.size() > maxBytes)
            return "Cannot read " + fileName + ": the file is larger than " +
                   std::to_string(maxBytes / 1024) + " KiB.";
    }
    // A normal end of file stops the loop without setting badbit. `content` is assigned only on
    // success, so on any error it keeps its old value.
    if (in.bad()) return "Cannot read file " + fileName + ": " + Reason(errno) + ".";
    content = std::move(data);
    return {};
}

std::string WriteWholeFile(const std::string& fileName, std::string_view content) {
    std::string error;
    if (files::ReplaceFileContents(fileName, std::string(content), error)) return {};
    // The writer's message is turned into a sentence: its first letter is capitalised and a full
    // stop is added.
    error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
    return error + ".";
}

} // namespace kelvara::tarnwick
