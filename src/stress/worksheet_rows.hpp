// The worksheet as the stress evaluation and the strain prediction read it: the cell
// texts of every row, taken from the grid by the window before a calculation.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::stress {

// Texts of one worksheet row. Measurement cells describe the measurement of this
// row; the result cells belong to the dataset (or stress set) whose number is this row.
struct WorksheetRowTexts {
    std::string label;                  // "#": dataset label of the measurement
    std::string phi, psi;               // azimuth and tilt, degrees
    std::string d, dSigma, d0, d0Sigma; // spacings and their uncertainties
    std::array<std::string, 6> F;       // F11, F22, F33, F23, F13, F12 (Fij layout)
    std::string S1, S2;                 // S1 and 1/2 S2 (DEC layout)
    std::string eps0;                   // strain offset (Fij layout)
    std::string setLabel;               // "##": label of the dataset of this result row
    std::array<std::string, 6> stress;  // sig_xx, sig_yy, sig_zz, sig_yz, sig_xz, sig_xy (MPa)
};

// rows[r] is grid row r; rows[0] stands for the title row and is not read.
struct WorksheetTexts {
    bool useFij = true; // Fij layout (F columns) or DEC layout (S1, 1/2 S2)
    std::vector<WorksheetRowTexts> rows;
};

// The number a cell holds: its whole text, blanks at both ends aside, must be one
// number with a decimal point, so that "1,1709" or "1.17 1.18" is never read as the
// number it starts with. 0 when it is, else the 1-based error position (value then
// holds the leading numeric part, 0 when there is none).
int ParseCellNumber(std::string_view cell, Extended& value);

// True when the cell holds nothing but blanks.
bool IsBlankCell(std::string_view cell);

// The dataset label a "#" cell names: its text without the blanks at its ends. Any
// text is a label; rows with equal labels form one dataset.
std::string LabelOfCell(std::string_view cell);

// Why a cell that must hold one number is refused, naming the row, the column
// ("+/-" of "d" when `of` is given) and the text; a decimal comma gets the hint to
// write a point.
std::string NotANumberMessage(int row, std::string_view column, std::string_view of,
                              std::string_view text);

} // namespace kelvara::stress
