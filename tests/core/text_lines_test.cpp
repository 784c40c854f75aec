/*
 * Tests line splitting with the same rules for a string (SplitLines), a file (TextLineReader) and
 * a stream (LineReader). LF, CR LF and a lone CR each end a line, an end-of-file byte ends the
 * text even in mid-line, and empty and blank lines are kept. An overlong line is cut to
 * MaxLineLength, and a missing file reads as empty. AllLines drains a reader by calling ReadLine
 * until AtEnd.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/text_lines.hpp"
#include "support/temp_folder.hpp"

using namespace kelvara::core;

namespace {

// AtEnd is asked before each ReadLine, so an empty file yields no lines rather than one empty
// line.
std::vector<std::string> AllLines(TextLineReader& reader) {
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    return lines;
}

// The same rules for a text in memory, a stream and a file.
TEST(LineReader, LineEndsOfEveryKindAndTheEndOfFileByte) {
    kelvara::testing::TempFolder folder;
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF, no line end at the end", "a\r\nb", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty line kept", "a\n\nb\n", {"a", "", "b"}},
        {"blank last line kept", "a\n \n", {"a", " "}},
        {"end-of-file byte after the last line",
         "a\r\nb\r\n\x1a"
         "junk\r\n",
         {"a", "b"}},
        {"end-of-file byte inside a line",
         "a\r\nb\x1a"
         "c\r\n",
         {"a", "b"}},
        {"TABs and empty fields untouched", "\ta\t\tb\t\n", {"\ta\t\tb\t"}},
        {"only a line end", "\n", {""}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.content), c.lines);
        // The same content goes through a file written into the temporary folder.
        TextLineReader file(folder.Write("f.txt", c.content));
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(AllLines(file), c.lines);
        std::istringstream stream(c.content);
        LineReader lines(stream);
        std::vector<std::string> read;
        while (!lines.AtEnd())
            read.push_back(lines.ReadLine());
        EXPECT_EQ(read, c.lines);
    }
}

TEST(LineReader, OverlongLineIsCutAndTheNextLineStillRead) {
    // Five characters over the limit: the cut-off tail must be dropped, not returned as an extra
    // line before "next".
    const std::string text = std::string(LineReader::MaxLineLength + 5, 'x') + "\nnext";
    const std::vector<std::string> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), LineReader::MaxLineLength);
    EXPECT_EQ(lines[1], "next");
}

TEST(LineReader, MissingFileIsNotOpenAndAtItsEnd) {
    // A missing file reports not open and already at its end, and ReadLine then gives an empty
    // string.
    TextLineReader reader("/nonexistent/folder/file.txt");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), "");
}

} // namespace
