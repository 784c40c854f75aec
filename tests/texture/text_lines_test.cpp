/*
 * Checks that TextLineReader splits a file at LF, CR LF or a lone CR, keeps empty lines, adds no
 * empty last line after a final line end, and drops everything from the end-of-file byte onward,
 * even within a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texture/odf_test_support.hpp"
#include "texture/text_lines.hpp"

using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

// Reads until AtEnd, so an empty file gives an empty list.
std::vector<std::string> AllLines(const std::string& file) {
    TextLineReader reader(file);
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());
    return lines;
}

TEST(TextLineReader, LineEndsOfEveryKindAndTheEndOfFileByte) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF, no line end at the end", "a\r\nb", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"empty line kept", "a\n\nb\n", {"a", "", "b"}},
        {"end-of-file byte after the last line",
         "a\r\nb\r\n\x1a"
         "junk\r\n",
         {"a", "b"}},
        {"end-of-file byte inside a line",
         "a\r\nb\x1a"
         "c\r\n",
         {"a", "b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllLines(folder.Write("f.txt", c.content)), c.lines);
    }
}

TEST(TextLineReader, MissingFileIsNotOpenAndAtItsEnd) {
    // A path that cannot be opened reads as an empty file: AtEnd is already true and ReadLine
    // gives an empty string.
    TextLineReader reader("/nonexistent/folder/file.txt");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), "");
}

} // namespace
