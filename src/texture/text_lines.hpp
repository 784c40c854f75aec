// Line-by-line reading of the text files the user picks (ODF sections, ODF exports,
// grain lists), with the conventions of the files met in practice: CR LF, LF or a
// lone CR end a line, the DOS end-of-file byte (26) ends the file, and a last line
// without a line end still counts.
#pragma once

#include <fstream>
#include <string>

namespace kelvara::texture {

class TextLineReader {
public:
    // Opens the file; when that fails, errno holds the system's reason.
    explicit TextLineReader(const std::string& fileName);

    bool IsOpen() const { return open_; }
    // True when no character is left (or only what follows an end-of-file byte).
    bool AtEnd();
    // The next line without its line end; an empty text at the end of the file.
    // Characters beyond MaxLineLength are dropped.
    std::string ReadLine();

    static constexpr std::size_t MaxLineLength = std::size_t(1) << 20;

private:
    std::ifstream in_;
    bool open_ = false;
    bool ended_ = false;
};

} // namespace kelvara::texture
