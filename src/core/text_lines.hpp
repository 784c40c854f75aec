// The one line reader of both programs, for every text they read (worksheets, stress
// factor files, the material database, settings, ODF files, grain lists, pole figure
// files, scripts and memo texts). The rules are those of the files met in practice:
// LF, CR LF or a lone CR end a line, the DOS end-of-file byte (26) ends the text, a
// last line without a line end still counts and a final line end starts no further
// line. Characters of a line beyond MaxLineLength are dropped, so that a binary file
// without line ends cannot exhaust the memory.
#pragma once

#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::core {

inline constexpr char EndOfFileByte = 26;

// Reads the lines of a stream one by one; the stream must outlive the reader.
class LineReader {
public:
    explicit LineReader(std::istream& in) : buffer_(in.rdbuf()) {}

    // True when no character is left (or only what follows an end-of-file byte).
    bool AtEnd();
    // The next line without its line end; an empty text at the end.
    std::string ReadLine();
    // True when reading stopped because the system could not read on (an input/output
    // error), not because the text ended.
    bool Failed() const { return failed_; }

    static constexpr std::size_t MaxLineLength = std::size_t(1) << 20;

private:
    // Next character, or end of text (also after a read error).
    int Next();
    int Peek();

    std::streambuf* buffer_;
    bool ended_ = false;
    bool failed_ = false;
};

// A LineReader on a file it opens itself.
class TextLineReader {
public:
    // Opens the file; when that fails, errno holds the system's reason.
    explicit TextLineReader(const std::string& fileName);

    bool IsOpen() const { return open_; }
    bool AtEnd() { return lines_.AtEnd(); }
    std::string ReadLine() { return lines_.ReadLine(); }
    bool Failed() const { return lines_.Failed(); }

private:
    std::ifstream in_;
    bool open_ = false;
    LineReader lines_;
};

// Every line of a text held in memory, by the same rules; at most `maxLines` lines
// (the rest of the text is not split).
std::vector<std::string> SplitLines(std::string_view text,
                                    std::size_t maxLines = static_cast<std::size_t>(-1));

// Where each line of SplitLines(text) starts (offsets into the text), and where the
// text ends (its length, or the offset of the end-of-file byte): for edits that
// replace whole lines and keep every other byte.
std::vector<std::size_t> LineStarts(std::string_view text);
std::size_t TextEnd(std::string_view text);

} // namespace kelvara::core
