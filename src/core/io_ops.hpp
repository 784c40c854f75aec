// Splitting of texts into words and TAB-separated fields; every reader of numbers
// takes its pieces of text from here before parsing them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Every TAB-separated field in its place, empty ones included: k TABs give k + 1
// fields ("a\t\tc" gives "a", "", "c"; the empty text gives one empty field). This is
// how grid rows travel through the clipboard and the worksheet file, so that a cell
// left empty by a spreadsheet keeps the following values in their columns.
std::vector<std::string> SplitTabFields(std::string_view text);

} // namespace kelvara::core
