// Splitting of texts into words and TAB-separated fields; every reader of numbers
// takes its pieces of text from here before parsing them.
#pragma once

#include <string>
#include <string_view>

namespace kelvara::core {

// TAB, blank, double quote, single quote, comma, semicolon and backslash.
bool IsWordDelimiter(char c);

// The n-th word (from 1) of text: maximal runs of non-delimiters, runs of delimiters
// count as one separator. Empty when text has fewer than n words, "***" when n <= 0.
std::string ExtractWord(std::string_view text, int n);

// As ExtractWord with TAB as the only delimiter: empty fields are skipped and blanks
// are ordinary characters. "***" when n < 1, empty when there are fewer fields.
std::string ExtractTabField(std::string_view text, int n);

// Number of non-empty TAB-separated fields; 0 for an empty text.
int CountTabFields(std::string_view text);

} // namespace kelvara::core
