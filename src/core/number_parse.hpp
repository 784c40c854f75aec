// The one number reader of both programs: a point as decimal separator whatever
// the locale, leading blanks allowed, nothing after the number.
#pragma once

#include <string_view>

#include "core/declare.hpp"

namespace kelvara::core {

// Reads text as a real number. Returns 0 on success, otherwise the 1-based
// position of the first character that does not belong to the number; value then
// holds the leading numeric part (0 when there is none). Overflowing, infinite and
// NaN texts are errors with value 0.
int ParseNumber(std::string_view text, Extended& value);

// As ParseNumber for a whole number (no point, no exponent), range of Integer.
int ParseInteger(std::string_view text, Integer& value);

// Convenience forms: true when the text is a number.
bool TryParseNumber(std::string_view text, Extended& value);
bool TryParseInteger(std::string_view text, Integer& value);

// The number in word n (from 1, as ExtractWord counts words) of a text: the error
// position of ParseNumber within that word, 0 on success; a missing word is an error
// at position 1 with value 0.
int ParseWordNumber(std::string_view text, int n, Extended& value);
int ParseWordInteger(std::string_view text, int n, Integer& value);

// The leading numeric part of word n, 0 when there is none: for inputs that fall back
// silently instead of reporting a bad number.
Extended WordValue(std::string_view text, int n);

} // namespace kelvara::core
