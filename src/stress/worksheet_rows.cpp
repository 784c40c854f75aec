#include "stress/worksheet_rows.hpp"

#include "core/number_parse.hpp"

namespace kelvara::stress {

int ParseCellNumber(std::string_view cell, Extended& value) {
    return core::ParseWordNumber(cell, 1, value);
}

Tensor2 StressFactorMatrix(const std::array<Extended, 6>& columns) {
    Tensor2 F;
    F(1, 1) = columns[0];
    F(2, 2) = columns[1];
    F(3, 3) = columns[2];
    F(2, 3) = F(3, 2) = columns[3];
    F(1, 3) = F(3, 1) = columns[4];
    F(1, 2) = F(2, 1) = columns[5];
    return F;
}

bool IsBlankCell(std::string_view cell) {
    return cell.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace kelvara::stress
