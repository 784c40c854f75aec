/*
 * Reads text files byte by byte from the stream buffer, so that CR LF, LF and a lone CR each end a
 * line and byte 26 ends the file. The ended_ flag is set when opening fails or at the first end
 * byte, and after that AtEnd and ReadLine return at once.
 */
#include "texture/text_lines.hpp"

#include <cerrno>

namespace kelvara::texture {

namespace {
constexpr int EndOfFileByte = 26;
}

TextLineReader::TextLineReader(const std::string& fileName) {
    errno = 0; // so that a failed open leaves the system's reason in errno
    in_.open(fileName, std::ios::in | std::ios::binary);
    open_ = in_.is_open();
    ended_ = !open_;
}

bool TextLineReader::AtEnd() {
    if (ended_) return true;
    // sgetc only peeks, so the byte is left for ReadLine.
    const int c = in_.rdbuf()->sgetc();
    if (c == std::char_traits<char>::eof() || c == EndOfFileByte) ended_ = true;
    return ended_;
}

std::string TextLineReader::ReadLine() {
    std::string line;
    if (AtEnd()) return line;
    std::streambuf* buffer = in_.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof() || c == EndOfFileByte) {
            ended_ = true;
            break;
        }
        if (c == '\n') break;
        if (c == '\r') {
            // This consumes the LF of a CR LF pair, so the pair does not yield an extra empty
            // line.
            if (buffer->sgetc() == '\n') buffer->sbumpc();
            break;
        }
        // Bytes past the limit are still consumed, so the next call starts on the next line.
        if (line.size() < MaxLineLength) line.push_back(static_cast<char>(c));
    }
    return line;
}

} // namespace kelvara::texture
