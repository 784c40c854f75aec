/*
 * Parses the six cell texts in order into the cell fields, adding one message per text that fails,
 * then converts the three angles from degrees to radians.
 */
#include "crystallography/cell_input.hpp"

#include "core/angle_functions.hpp"
#include "core/number_parse.hpp"

namespace kelvara::crystallography {

std::vector<std::string> ReadCellParameters(const CellTexts& texts, CrystalData& cell) {
    static const char* const names[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
    Extended* fields[6] = {&cell.a, &cell.b, &cell.c, &cell.alpha, &cell.beta, &cell.gamma};
    std::vector<std::string> messages;
    for (int i = 0; i < 6; ++i) {
        if (core::ParseNumber(texts[i], *fields[i]) != 0)
            messages.push_back(std::string("Not a valid input for ") + names[i] + "!");
    }
    // The angles are converted even when their text failed, so a partly parsed value is also in
    // radians.
    for (int i = 3; i < 6; ++i)
        *fields[i] = core::DegToRad(*fields[i]);
    return messages;
}

} // namespace kelvara::crystallography
