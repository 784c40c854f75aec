/*
 * Checks the text-splitting helpers against tables of inputs and expected results. Word extraction
 * splits at runs of seven delimiter characters, and tab-field extraction and counting use TAB
 * alone and skip empty fields. Splitting keeps every field, empty ones included, in its place.
 * Each table loop sets SCOPED_TRACE, so a failure names its input and field number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io_ops.hpp"

using namespace kelvara::core;

TEST(IsWordDelimiter, AcceptsExactlyTheSevenSeparators) {
    const std::string delimiters = "\t \"',;\\";
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        // Every byte value, including those that turn negative as a char, is checked, and byte 0
        // is expected to be no delimiter.
        const bool expected = c != 0 && delimiters.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(IsWordDelimiter(static_cast<char>(c)), expected);
    }
}

// A run of delimiters counts as one separator and leading ones are skipped: in " 2, 1;1" word 1 is
// "2", word 2 is "1" and word 4 is empty. A number of 0 or below gives "***" instead.
TEST(ExtractWord, SplitsAtRunsOfDelimiters) {
    struct Case {
        std::string text;
        int n;
        std::string word;
    } cases[] = {
        {" 2, 1;1", 1, "2"},   {" 2, 1;1", 2, "1"},
        {" 2, 1;1", 3, "1"},   {" 2, 1;1", 4, ""},
        {"a,,b", 2, "b"},      {"single", 1, "single"},
        {"single", 2, ""},     {"single", 0, "***"},
        {"single", -3, "***"}, {"", 1, ""},
        {" \t,;", 1, ""},      {"\"quoted\" 'x'", 2, "x"},
        {"1\\2", 2, "2"},      {"-1.5e3\t7 ", 1, "-1.5e3"},
        {"1 1 1", 3, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
        EXPECT_EQ(ExtractWord(c.text, c.n), c.word);
    }
}

// Blanks and commas belong to the field. Empty fields between TABs are skipped, so field 2 of
// "x\t\ty" is "y" and field 3 is empty.
TEST(ExtractTabField, UsesTabAsTheOnlySeparator) {
    struct Case {
        std::string text;
        int n;
        std::string field;
    } cases[] = {
        {"x\t\ty", 2, "y"},     {"x\t\ty", 3, ""},      {"\tx", 1, "x"},
        {"a b\tc,d", 1, "a b"}, {"a b\tc,d", 2, "c,d"}, {" \tz", 1, " "},
        {"x", 0, "***"},        {"x", -1, "***"},       {"", 1, ""},
        {"\t\t", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
        EXPECT_EQ(ExtractTabField(c.text, c.n), c.field);
    }
}

// A field holding only a blank still counts: " " gives 1.
TEST(CountTabFields, CountsNonEmptyFieldsOnly) {
    struct Case {
        std::string text;
        int count;
    } cases[] = {
        {"", 0}, {"\t\t", 0}, {"a", 1}, {"a\tb", 2}, {"a\t\tb\t", 2}, {"\t a \t", 1}, {" ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountTabFields(c.text), c.count);
    }
}

// Every field counted can be extracted, and the one after the last is empty.
TEST(CountTabFields, AgreesWithExtractTabField) {
    const std::string texts[] = {"1\t2\t\t3", "\t\tphi\tpsi\t", "one field", "a\tb\tc\td\te"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const int n = CountTabFields(text);
        // Fields 1 to n must all be non-empty.
        for (int i = 1; i <= n; ++i)
            EXPECT_FALSE(ExtractTabField(text, i).empty());
        EXPECT_TRUE(ExtractTabField(text, n + 1).empty());
    }
}

// The result always has one more entry than the text has TABs, so "" gives one empty field and
// "\t\t" gives three.
TEST(SplitTabFields, KeepsEveryFieldInItsPlace) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\tb", {"a", "b"}},
        {"a\t\tc", {"a", "", "c"}}, // an empty cell between two values
        {"\tx", {"", "x"}},         // an empty first cell
        {"x\t", {"x", ""}},         // a TAB ends the text
        {"\t\t", {"", "", ""}},     // a row of empty cells
        {" \t \t", {" ", " ", ""}}, // cells holding one blank stay blanks
        {"2 1 1\t1,5", {"2 1 1", "1,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitTabFields(c.text), c.fields);
    }
}
