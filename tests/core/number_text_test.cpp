/*
 * Tests reading numbers and integers from text and writing extended reals back as text. The
 * parsers return 0 on success or the 1-based position of the first bad character, and leave the
 * value of any leading part read before the error. The word variants first cut a word out of the
 * text and report positions within that word. The formatting tests fix rounding to significant
 * digits, padding of decimals, exponent forms and right alignment.
 */
#include <gtest/gtest.h>

#include "core/number_format.hpp"
#include "core/number_parse.hpp"

using namespace kelvara;
using namespace kelvara::core;

TEST(ParseNumber, AcceptsPointNumbersWithLeadingBlanks) {
    struct Case {
        const char* text;
        long double value;
    } cases[] = {{"1.5", 1.5L}, {"  -2", -2.0L},    {"+3.25e2", 325.0L}, {".5", 0.5L},
                 {"7.", 7.0L},  {"\t1E-3", 0.001L}, {"0", 0.0L},         {"-0.125", -0.125L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The -99 preset shows that the value is written in every case, also on error.
        Extended v = -99;
        EXPECT_EQ(ParseNumber(c.text, v), 0);
        EXPECT_EQ(v, c.value);
    }
}

TEST(ParseNumber, ReportsErrorPositionAndLeadingValue) {
    struct Case {
        const char* text;
        int position;
        long double value;
    } cases[] = {
        {"1,5", 2, 1.0L},  // comma is no decimal separator
        {"2.5 ", 4, 2.5L}, // nothing may follow the number
        {"abc", 1, 0.0L},  {"", 1, 0.0L},
        {"  x", 3, 0.0L},  {"1e99999", 1, 0.0L}, // overflows even an extended real
        {"nan", 1, 0.0L},  {"inf", 1, 0.0L},
        {"-", 1, 0.0L},    {"12e", 3, 12.0L}, // dangling exponent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Extended v = -99;
        EXPECT_EQ(ParseNumber(c.text, v), c.position);
        EXPECT_EQ(v, c.value);
    }
}

TEST(ParseNumber, KeepsExtendedPrecision) {
    Extended v = 0;
    ASSERT_EQ(ParseNumber("0.1", v), 0);
    EXPECT_EQ(v, 0.1L); // the long double nearest to 1/10, not the double one
}

TEST(ParseInteger, RejectsFractionsAndOverflow) {
    Integer v = 0;
    EXPECT_EQ(ParseInteger(" 42", v), 0);
    EXPECT_EQ(v, 42);
    // "4.2" fails at the point, position 2, but 4 is kept as the leading value.
    EXPECT_EQ(ParseInteger("4.2", v), 2);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(ParseInteger("99999999999", v), 1);
}

// The number in word n: the word as ExtractWord cuts it, read by ParseNumber.
TEST(ParseWordNumber, ReadsTheWordAndReportsWithinIt) {
    struct Case {
        const char* text;
        int n;
        int error;
        Extended value;
    } cases[] = {
        {"1 1 0 3 1 1 4", 4, 0, 3},   // model code of a worksheet "h k l" cell
        {"  2.5,-1e2;7", 2, 0, -100}, // comma and semicolon separate words
        {"1 2x 3", 2, 2, 2},          // leading part, error at the x within the word
        {"1 2", 3, 1, 0},             // missing word
        {"1 2", 0, 1, 0},             // there is no word 0
        {"", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / word " + std::to_string(c.n));
        // A missing word, number 0 or empty text gives error 1 and value 0. WordValue returns the
        // same value without the error code.
        Extended value = -1;
        EXPECT_EQ(ParseWordNumber(c.text, c.n, value), c.error);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(WordValue(c.text, c.n), c.value);
    }
    Integer code = -1;
    EXPECT_EQ(ParseWordInteger("1 1 0 3", 4, code), 0);
    EXPECT_EQ(code, 3);
    // A fraction in the word is an error for the integer reader.
    EXPECT_NE(ParseWordInteger("1 1 0 3.5", 4, code), 0);
}

TEST(FloatToStrF, FixedRoundsToPrecisionThenPadsDecimals) {
    struct Case {
        // precision counts significant digits, and digits is the number of decimals after padding.
        // Example: 3.14159265 with precision 3 rounds to 3.14 and is padded to "3.14000". When the
        // integer part needs more digits than precision, as 123456789 with 7 does, the text
        // switches to exponent form. A result that rounds to zero loses its sign: -0.001 gives
        // "0.00".
        long double value;
        int precision, digits;
        const char* text;
    } cases[] = {
        {1.2814094L, 7, 6, "1.281409"},
        {-1.2814094L, 7, 6, "-1.281409"},
        {3.14159265L, 3, 5, "3.14000"},
        {12345.678L, 7, 2, "12345.68"},
        {0.00012345L, 7, 2, "0.00"},
        {-0.001L, 7, 2, "0.00"},
        {0.006L, 7, 2, "0.01"},
        {1.170859L, 8, 5, "1.17086"},
        {123456789.0L, 7, 2, "1.234568E+8"},
        {173.0L, 15, 5, "173.00000"},
        {0.0L, 7, 3, "0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, FloatFormat::Fixed, c.precision, c.digits), c.text);
    }
}

TEST(FloatToStrF, ExponentAndGeneral) {
    // Here digits sets the exponent width, so "E+02" and "E-04" keep two digits. FloatToStr gives
    // up to 15 significant digits with no trailing zeros, and exponents with no plus sign or
    // leading zeros, as in "1E20".
    EXPECT_EQ(FloatToStrF(123.456L, FloatFormat::Exponent, 3, 2), "1.23E+02");
    EXPECT_EQ(FloatToStrF(0.000123L, FloatFormat::Exponent, 3, 2), "1.23E-04");
    EXPECT_EQ(FloatToStr(237.0L), "237");
    EXPECT_EQ(FloatToStr(0.5L), "0.5");
    EXPECT_EQ(FloatToStr(2.866L), "2.866");
    EXPECT_EQ(FloatToStr(1.0e20L), "1E20");
    EXPECT_EQ(FloatToStr(-1.5e-7L), "-1.5E-7");
    EXPECT_EQ(FloatToStr(0.0001L), "0.0001");
    EXPECT_EQ(FloatToStr(1.0L / 3.0L), "0.333333333333333");
}

TEST(FormatWidth, RightAlignsFixedPoint) {
    // Pads with blanks on the left to the width. A wider number is not cut: 123456 in width 3
    // stays whole.
    EXPECT_EQ(FormatWidth(3.14159L, 8, 3), "   3.142");
    EXPECT_EQ(FormatWidth(-12.5L, 5, 1), "-12.5");
    EXPECT_EQ(FormatWidth(123456.0L, 3, 0), "123456");
    EXPECT_EQ(FormatIntWidth(42, 4), "  42");
}
