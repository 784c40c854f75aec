/*
 * Words and TAB fields are cut out by one scanner, NthRun. It skips runs of delimiters and returns
 * the n-th run of other characters as a view into the text. ExtractWord and ExtractTabField differ
 * only in the delimiter test, and each copies that view into a string. CountTabFields counts the
 * same runs without cutting them out, while SplitTabFields cuts at every TAB and so keeps empty
 * fields.
 */
#include "core/io_ops.hpp"

namespace kelvara::core {

namespace {

// The n-th maximal run of characters for which isDelimiter is false; n >= 1.
template <class Pred> std::string_view NthRun(std::string_view text, int n, Pred isDelimiter) {
    std::size_t pos = 0;
    const std::size_t len = text.size();
    for (int count = 1;; ++count) {
        while (pos < len && isDelimiter(text[pos]))
            ++pos;
        // Reaching the end while skipping delimiters means there are fewer than n runs. For
        // example, n = 3 on "a\tb\t" gives an empty result.
        if (pos == len) return {};
        const std::size_t start = pos;
        while (pos < len && !isDelimiter(text[pos]))
            ++pos;
        if (count == n) return text.substr(start, pos - start);
    }
}

bool IsTab(char c) {
    return c == '\t';
}

} // namespace

bool IsWordDelimiter(char c) {
    switch (c) {
    case '\t':
    case ' ':
    case '"':
    case '\'':
    case ',':
    case ';':
    case '\\':
        return true;
    default:
        return false;
    }
}

std::string ExtractWord(std::string_view text, int n) {
    // Without this check, NthRun would never reach count == n and would return empty, the same as
    // for a missing word.
    if (n <= 0) return "***";
    return std::string(NthRun(text, n, IsWordDelimiter));
}

std::string ExtractTabField(std::string_view text, int n) {
    if (n < 1) return "***";
    return std::string(NthRun(text, n, IsTab));
}

int CountTabFields(std::string_view text) {
    int count = 0;
    bool inField = false;
    for (char c : text) {
        if (IsTab(c)) {
            inField = false;
        } else if (!inField) {
            inField = true;
            ++count;
        }
    }
    return count;
}

std::vector<std::string> SplitTabFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) break;
        fields.emplace_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    fields.emplace_back(text.substr(start));
    return fields;
}

} // namespace kelvara::core
