/*
 * Reads a number from the start of a text and reports where reading stopped. ParseNumber and
 * ParseInteger skip leading blanks and TABs, measure the numeric prefix with NumberPrefix and
 * convert it with std::from_chars. They return 0 when the whole text is used. Otherwise they
 * return the 1-based position of the first unused character, or of the number itself when none
 * could be read, in which case the value is 0. The Try variants only test for 0, and the Word
 * variants parse the n-th word from ExtractWord.
 */
#include "core/number_parse.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/io_ops.hpp"

namespace kelvara::core {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of s that forms a number: [+-]digits[.digits][e[+-]digits];
// 0 when s starts with no digit (after an optional sign and point).
std::size_t NumberPrefix(std::string_view s, bool allowFraction) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    // A point counts only with a digit on at least one side: "5." takes the point, ".5" reads as
    // 0.5, and a lone "." is no number.
    if (allowFraction && i < s.size() && s[i] == '.') {
        std::size_t j = i + 1, frac = 0;
        while (j < s.size() && IsDigit(s[j]))
            ++j, ++frac;
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    if (digits == 0) return 0;
    if (allowFraction && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && IsDigit(s[j]))
            ++j, ++expDigits;
        // An exponent without digits is left as trailing text: "1e" reads 1, and ParseNumber
        // returns 2.
        if (expDigits > 0) i = j;
    }
    return i;
}

// from_chars rejects a leading '+'.
bool ConvertReal(std::string_view number, Extended& value) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    Extended v = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    // Out-of-range values and infinities fail here, and the caller then reports the position of
    // the number itself.
    if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::size_t SkipBlanks(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    return start;
}

} // namespace

int ParseNumber(std::string_view text, Extended& value) {
    value = 0;
    const std::size_t start = SkipBlanks(text);
    const std::size_t length = NumberPrefix(text.substr(start), true);
    if (length == 0) return static_cast<int>(start) + 1;
    if (!ConvertReal(text.substr(start, length), value)) {
        value = 0;
        return static_cast<int>(start) + 1;
    }
    // Trailing text keeps the parsed value: "12abc" gives 12 and returns 3.
    if (start + length < text.size()) return static_cast<int>(start + length) + 1;
    return 0;
}

int ParseInteger(std::string_view text, Integer& value) {
    value = 0;
    const std::size_t start = SkipBlanks(text);
    const std::size_t length = NumberPrefix(text.substr(start), false);
    if (length == 0) return static_cast<int>(start) + 1;
    std::string_view number = text.substr(start, length);
    if (number.front() == '+') number.remove_prefix(1);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    // The range check against Integer comes after reading into long long; a text beyond the long
    // long range already fails in from_chars.
    if (ec != std::errc() || v > std::numeric_limits<Integer>::max() ||
        v < std::numeric_limits<Integer>::min())
        return static_cast<int>(start) + 1;
    value = static_cast<Integer>(v);
    if (start + length < text.size()) return static_cast<int>(start + length) + 1;
    return 0;
}

bool TryParseNumber(std::string_view text, Extended& value) {
    return ParseNumber(text, value) == 0;
}

bool TryParseInteger(std::string_view text, Integer& value) {
    return ParseInteger(text, value) == 0;
}

int ParseWordNumber(std::string_view text, int n, Extended& value) {
    return ParseNumber(ExtractWord(text, n), value);
}

int ParseWordInteger(std::string_view text, int n, Integer& value) {
    return ParseInteger(ExtractWord(text, n), value);
}

// Errors are ignored. A missing or non-numeric word gives 0, and "3.5kg" gives 3.5 because the
// prefix value is kept.
Extended WordValue(std::string_view text, int n) {
    Extended value = 0;
    ParseWordNumber(text, n, value);
    return value;
}

} // namespace kelvara::core
