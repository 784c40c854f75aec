#include "stress/worksheet_rows.hpp"

#include "core/number_parse.hpp"

namespace kelvara::stress {

int ParseCellNumber(std::string_view cell, Extended& value) {
    return core::ParseWordNumber(cell, 1, value);
}

bool IsBlankCell(std::string_view cell) {
    return cell.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace kelvara::stress
