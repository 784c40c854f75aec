#include "forms/grid_formula.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "forms/batch_ui_services.hpp"
#include "forms/form.hpp"

using namespace kelvara::forms;

namespace {

// A grid of 8 columns and 8 rows whose column 0 and row 0 are titles, so that A1 is
// cell (1, 1). Its numbers: A1 1.5, A2 2.25, B1 -4, B2 0.1, B3 0, C1 "x" (no number),
// D1 12345.678912.
class FormulaForm : public Form {
public:
    explicit FormulaForm(UiServices& ui) : Form(ui) {
        Grid.SetCells(1, 1, "1.5");
        Grid.SetCells(1, 2, "2.25");
        Grid.SetCells(2, 1, "-4");
        Grid.SetCells(2, 2, " 0.1 "); // blanks around a number, as typed
        Grid.SetCells(2, 3, "0");
        Grid.SetCells(3, 1, "x");
        Grid.SetCells(4, 1, "12345.678912");
    }
    TextGrid Grid{*this, "Grid", 8, 8};
};

using Cells = std::map<std::pair<int, int>, std::string>; // (col, row) -> text

} // namespace

// Every expected number is the arithmetic of the formula on the numbers above,
// written with 6 decimals after rounding to 8 significant digits.
TEST(GridFormula, FillsOrComputesTheSelection) {
    struct Case {
        const char* formula;
        GridRect selection;
        Cells expected;
        const char* message; // a part of the message, "" for none
    } cases[] = {
        // Relative references: B3 := 2 A1, B4 := 2 A2, C3 := 2 B1, C4 := 2 B2.
        {"A1*2",
         {2, 3, 3, 4},
         {{{2, 3}, "3.000000"}, {{2, 4}, "4.500000"}, {{3, 3}, "-8.000000"}, {{3, 4}, "0.200000"}},
         ""},
        {"A1+B1", {5, 5, 5, 5}, {{{5, 5}, "-2.500000"}}, ""},
        {"B1+A1", {5, 5, 5, 5}, {{{5, 5}, "-2.500000"}}, ""},
        {"B1-A1", {5, 5, 5, 5}, {{{5, 5}, "-5.500000"}}, ""},
        {"A1/B1", {5, 5, 5, 5}, {{{5, 5}, "-0.375000"}}, ""},
        {"2-A1", {5, 5, 5, 5}, {{{5, 5}, "0.500000"}}, ""},   // a number first
        {"A1 * 4", {5, 5, 5, 5}, {{{5, 5}, "6.000000"}}, ""}, // blanks between
        // Signed and exponent operands: the operator is the one between them.
        {"A1*-2", {5, 5, 5, 5}, {{{5, 5}, "-3.000000"}}, ""},
        {"A1*1e-3", {5, 5, 5, 5}, {{{5, 5}, "0.001500"}}, ""},
        {"A1*1E-3", {5, 5, 5, 5}, {{{5, 5}, "0.001500"}}, ""},
        {"A1--2", {5, 5, 5, 5}, {{{5, 5}, "3.500000"}}, ""},
        {"B1/3", {5, 5, 5, 5}, {{{5, 5}, "-1.333333"}}, ""},
        {"D1*1", {5, 5, 5, 5}, {{{5, 5}, "12345.679000"}}, ""}, // 8 significant digits
        // The selection overlaps what it reads: A3 sees the A2 just written.
        {"A1*2", {1, 2, 1, 3}, {{{1, 2}, "3.000000"}, {{1, 3}, "6.000000"}}, ""},
        // No reference or no operator: the text fills the selection.
        {"a1*2", {5, 5, 6, 5}, {{{5, 5}, "a1*2"}, {{6, 5}, "a1*2"}}, ""},
        {"5", {5, 5, 5, 6}, {{{5, 5}, "5"}, {{5, 6}, "5"}}, ""},
        {"2 1 1", {5, 5, 5, 5}, {{{5, 5}, "2 1 1"}}, ""},
        {"1E-3", {5, 5, 5, 5}, {{{5, 5}, "1E-3"}}, ""},
        {"2*3", {5, 5, 5, 5}, {{{5, 5}, "2*3"}}, ""},
        // Operands that are no number: "Error!" in that cell only.
        {"C1*2", {5, 5, 5, 6}, {{{5, 5}, "Error!"}, {{5, 6}, "Error!"}}, ""},
        {"A6+1", {5, 5, 5, 5}, {{{5, 5}, "Error!"}}, ""},  // an empty cell
        {"A99+1", {5, 5, 5, 5}, {{{5, 5}, "Error!"}}, ""}, // outside the grid
        {"B1*C1", {5, 5, 6, 5}, {{{5, 5}, "Error!"}, {{6, 5}, "Error!"}}, ""},
        // Division by zero and a row that is not a whole number: "Error!" and a message.
        {"A1/0", {5, 5, 5, 5}, {{{5, 5}, "Error!"}}, "division by zero; \"Error!\" in 1 cell."},
        {"A1/B2", {5, 5, 5, 6}, {{{5, 5}, "15.000000"}, {{5, 6}, "Error!"}}, "division by zero"},
        {"A1.5+B1", {5, 5, 6, 5}, {{{5, 5}, "Error!"}, {{6, 5}, "Error!"}}, "names no row"},
        {"A1+Bx", {5, 5, 5, 5}, {{{5, 5}, "Error!"}}, "Bx names no row"},
        // 12345.68 x 1E4930 lies past the largest long double, 1.19E4932.
        {"D1*1E4930", {5, 5, 5, 5}, {{{5, 5}, "Error!"}}, "too large"},
        // Three references, or an operand that is neither: nothing is computed.
        {"A1+B2+C3", {5, 5, 5, 5}, {{{5, 5}, "old"}}, "was not computed"},
        {"A1*x", {5, 5, 5, 5}, {{{5, 5}, "old"}}, "was not computed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        std::ostringstream out;
        BatchUiServices ui(out);
        FormulaForm form(ui);
        for (int col = 5; col <= 6; ++col)
            for (int row = 5; row <= 6; ++row)
                form.Grid.SetCells(col, row, "old");
        const std::string message =
            ApplyGridFormula(form.Grid, c.selection, ParseGridFormula(c.formula));
        for (const auto& [cell, text] : c.expected)
            EXPECT_EQ(form.Grid.Cells(cell.first, cell.second), text)
                << "cell " << cell.first << "," << cell.second;
        if (*c.message == '\0')
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(GridFormula, ReferencesAndOperator) {
    struct Case {
        const char* formula;
        int references;
        bool found;
        char op;
        int position;
    } cases[] = {
        {"A1*2", 1, true, '*', 3},   {"A1+B2", 2, true, '+', 3},    {"B1-A1", 2, true, '-', 3},
        {"A1*-2", 1, true, '*', 3},  {"A1*1E-3", 1, true, '*', 3},  {"-2*A1", 1, true, '*', 3},
        {"AB12/3", 1, true, '/', 5}, {"A1+B2+C3", 3, true, '+', 3}, {"a1*2", 0, false, 0, 0},
        {"5", 0, false, 0, 0},       {"1E-3", 0, false, 0, 0},      {"A1", 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(CountFormulaReferences(c.formula), c.references);
        char op = 0;
        int position = 0;
        ASSERT_EQ(FindFormulaOperator(c.formula, op, position), c.found);
        if (c.found) {
            EXPECT_EQ(op, c.op);
            EXPECT_EQ(position, c.position);
        }
    }
    // Columns past Z: AA is column 27.
    const GridFormula f = ParseGridFormula("AA3*2");
    EXPECT_EQ(f.Type, GridFormula::Kind::Compute);
    EXPECT_EQ(f.First.Col, 27);
    EXPECT_EQ(f.First.Row, 3);
}
