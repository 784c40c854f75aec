/*
 * Reads worksheet cells: blanks are trimmed, a cell must parse as one whole number, error
 * positions refer to the untrimmed cell, and the refusal message adds a hint for a decimal comma
 * or for several numbers.
 */
#include "stress/worksheet_rows.hpp"

#include "core/number_parse.hpp"

namespace kelvara::stress {

namespace {

// Only spaces count as blanks; a cell of blanks gives the empty view.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

int ParseCellNumber(std::string_view cell, Extended& value) {
    const std::string_view text = TrimBlanks(cell);
    // A blank cell is refused at position 1, with value 0.
    if (text.empty()) {
        value = 0;
        return 1;
    }
    // Example: in "  1,17" a comma reported at position 2 of "1,17" comes back as 4, once the two
    // leading blanks are added.
    const int error = core::ParseNumber(text, value);
    // Positions count from the cell's first character.
    return error == 0 ? 0 : error + static_cast<int>(cell.find_first_not_of(' '));
}

bool IsBlankCell(std::string_view cell) {
    return cell.find_first_not_of(' ') == std::string_view::npos;
}

std::string LabelOfCell(std::string_view cell) {
    return std::string(TrimBlanks(cell));
}

std::string NotANumberMessage(int row, std::string_view column, std::string_view of,
                              std::string_view text) {
    std::string message = "Row " + std::to_string(row) + ", column \"" + std::string(column) +
                          "\"" + (of.empty() ? "" : " of " + std::string(of)) + ": \"" +
                          std::string(TrimBlanks(text)) + "\" is not a number";
    std::string pointed(TrimBlanks(text));
    const auto comma = pointed.find(',');
    Extended v = 0;
    // Only a text with exactly one comma gets the hint, and only when a point in its place makes a
    // number: "1,17" suggests "1.17", "1,2,3" does not.
    if (comma != std::string::npos && pointed.find(',', comma + 1) == std::string::npos) {
        pointed[comma] = '.';
        if (core::TryParseNumber(pointed, v))
            return message + " (the decimal separator is a point: " + pointed + ").";
    }
    // Any blank inside the trimmed text gets the one-number hint.
    if (TrimBlanks(text).find(' ') != std::string_view::npos)
        return message + " (one number per cell).";
    return message + ".";
}

} // namespace kelvara::stress
