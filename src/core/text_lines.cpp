/*
 * Implements the shared line reader on any stream buffer, using sbumpc and sgetc. A CR LF pair is
 * recognised by peeking after the CR. Once the end of text or the end-of-file byte is met, ended_
 * latches and later reads return empty lines. Text in memory is read through a buffer that points
 * into the caller's string. That way SplitLines and LineStarts follow exactly the file rules, and
 * LineStarts can take byte offsets from the read position.
 */
#include "core/text_lines.hpp"

#include <algorithm>
#include <cerrno>
#include <exception>

namespace kelvara::core {

namespace {

bool EndsText(int c) {
    return c == std::char_traits<char>::eof() || c == EndOfFileByte;
}

// Reads a text in memory through a stream without copying it.
class ViewBuffer : public std::streambuf {
public:
    explicit ViewBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data()); // only ever read
        setg(begin, begin, begin + text.size());
    }
    // Counts the bytes consumed so far; LineStarts reads it before each line.
    std::size_t Offset() const { return static_cast<std::size_t>(gptr() - eback()); }
};

} // namespace

// The standard file buffer throws when the system reports a read error.
int LineReader::Next() {
    try {
        // A caught exception is reported as end of text with failed_ set. Reading then stops, and
        // Failed() tells the two causes apart.
        return buffer_->sbumpc();
    } catch (const std::exception&) {
        failed_ = true;
        return std::char_traits<char>::eof();
    }
}

int LineReader::Peek() {
    try {
        return buffer_->sgetc();
    } catch (const std::exception&) {
        failed_ = true;
        return std::char_traits<char>::eof();
    }
}

bool LineReader::AtEnd() {
    if (ended_) return true;
    // A stream without a buffer counts as ended. Peek consumes nothing, so an end-of-file byte
    // stays unread.
    if (buffer_ == nullptr || EndsText(Peek())) ended_ = true;
    return ended_;
}

std::string LineReader::ReadLine() {
    std::string line;
    if (AtEnd()) return line;
    for (;;) {
        const int c = Next();
        if (EndsText(c)) {
            ended_ = true;
            break;
        }
        if (c == '\n') break;
        // A lone CR ends the line. An LF right after it is consumed, so CR LF makes one line end
        // and not an extra empty line.
        if (c == '\r') {
            if (Peek() == '\n') Next();
            break;
        }
        // Characters past the limit are still consumed but dropped, so the rest of an over-long
        // line is skipped rather than starting a new line.
        if (line.size() < MaxLineLength) line.push_back(static_cast<char>(c));
    }
    return line;
}

// lines_ is bound to in_ before the open. This works because in_ is declared first and its own
// file buffer stays the same through open.
TextLineReader::TextLineReader(const std::string& fileName) : lines_(in_) {
    errno = 0; // so that a failed open leaves the system's reason in errno
    // Binary mode keeps the CR bytes, so the line rules here decide the line ends, not the
    // platform's translation.
    in_.open(fileName, std::ios::in | std::ios::binary);
    open_ = in_.is_open();
}

std::vector<std::string> SplitLines(std::string_view text, std::size_t maxLines) {
    ViewBuffer buffer(text);
    std::istream in(&buffer);
    LineReader reader(in);
    std::vector<std::string> lines;
    while (lines.size() < maxLines && !reader.AtEnd())
        lines.push_back(reader.ReadLine());
    return lines;
}

std::vector<std::size_t> LineStarts(std::string_view text) {
    ViewBuffer buffer(text);
    std::istream in(&buffer);
    LineReader reader(in);
    std::vector<std::size_t> starts;
    while (!reader.AtEnd()) {
        // The offset is taken before ReadLine, so it is where the line starts. For "ab\r\ncd" the
        // starts are 0 and 4.
        starts.push_back(buffer.Offset());
        reader.ReadLine();
    }
    return starts;
}

std::size_t TextEnd(std::string_view text) {
    // find returns npos when the byte is absent, and min turns that into the length.
    return std::min(text.find(EndOfFileByte), text.size());
}

} // namespace kelvara::core
