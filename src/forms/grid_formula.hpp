// The fill formula of the grids: a text typed after "=" into a cell and
// confirmed with Ctrl+Enter fills or computes every cell of the selection.
//
//   =5, =2 1 1, =a1*2     no cell reference, or no operator: every selected cell
//                         gets the text after "=" as it stands
//   =A1*2, =2*A1, =A1+B2  a reference and a number, or two references, joined by
//                         one of + - * /: every selected cell gets the result
//
// A reference is a column of capital letters (A = column 1 ... Z = 26, AA = 27)
// and a row number; row 0 and column 0 are the grids' title row and column.
// References are relative: the top left selected cell (Left, Top) reads the cells
// named, every other selected cell (c, r) the cells shifted by (c - Left, r - Top).
// A number operand may carry a sign and an exponent (=A1*-2, =A1*1E-3): the
// operator is the one between the two operands. Cells are computed column by
// column from Left to Right, each from Top to Bottom, and written at once, so a
// selection that overlaps the cells it reads sees the values already written.
// Results are fixed-point with 6 decimals, rounded to 8 significant digits (3.5
// gives 3.500000). A cell whose operand is not a number, a division by zero, an
// overflowing result and a reference without a row number give "Error!" in the
// cells concerned.
#pragma once

#include <string>
#include <string_view>

#include "core/declare.hpp"
#include "forms/text_grid.hpp"

namespace kelvara::forms {

// One side of a formula: a cell reference or a number.
struct FormulaOperand {
    bool IsReference = false;
    int Col = 0;          // reference: column of the letters
    int Row = 0;          // reference: row, valid when RowValid
    bool RowValid = true; // false: the text after the letters is no row number
    std::string Text;     // as typed
    Extended Number = 0;  // number operand
};

struct GridFormula {
    enum class Kind {
        Fill,       // no formula: the text fills the selection
        Compute,    // two operands, at least one a reference
        Unsupported // references and operators in a form that is not computed
    };
    Kind Type = Kind::Fill;
    std::string Text; // the formula text after "="
    FormulaOperand First, Second;
    char Operator = 0;
};

// The number of cell references in a formula text (a run of capital letters with
// the row text that follows it); 0 for =a1*2 and for numbers with an exponent.
int CountFormulaReferences(std::string_view formula);

// The operator between the first and the second operand and its position (from
// 1); false when the text holds no operand followed by one of + - * /.
bool FindFormulaOperator(std::string_view formula, char& op, int& position);

GridFormula ParseGridFormula(std::string_view formula);

// Fills or computes the cells of `rect` by the formula. Returns the message for
// the user, empty when every cell was computed or filled (cells whose operand is
// not a number get "Error!" without a message).
std::string ApplyGridFormula(TextGrid& grid, const GridRect& rect, const GridFormula& formula);

} // namespace kelvara::forms
