/*
 * Evaluates one-operator formulas over a selected block of grid cells. ParseGridFormula scans the
 * text with FormulaScanner into operand, operator and operand. It then sorts the text into Fill
 * (written as text into every cell), Compute or Unsupported. ApplyGridFormula writes that text,
 * the results or "Error!" into the cells and returns a message, which is empty when nothing needs
 * reporting. A reference shifts by each cell's offset from the block's top left corner, so one
 * formula fills a whole column.
 */
#include "forms/grid_formula.hpp"

#include <algorithm>
#include <cmath>

#include "core/number_format.hpp"
#include "core/number_parse.hpp"

namespace kelvara::forms {

namespace {

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}
bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// Where an operand ends: an operator, a blank or the end of the text.
bool EndsOperand(std::string_view text, std::size_t pos) {
    return pos >= text.size() || IsOperator(text[pos]) || IsBlank(text[pos]);
}

// Reads a formula text from left to right: operands, operators, blanks between.
class FormulaScanner {
public:
    // Each reading method skips blanks first and keeps its position, so successive calls read on
    // in text order.
    explicit FormulaScanner(std::string_view text) : text_(text) {}

    std::size_t Position() const { return pos_; }
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size();
    }
    bool Operator(char& op) {
        SkipBlanks();
        if (pos_ >= text_.size() || !IsOperator(text_[pos_])) return false;
        op = text_[pos_++];
        return true;
    }
    // A reference (capital letters and the row text up to the next operator or
    // blank) or a number (sign, digits, point, exponent); false when neither
    // starts here.
    bool Operand(FormulaOperand& operand) {
        SkipBlanks();
        if (pos_ >= text_.size()) return false;
        return IsCapital(text_[pos_]) ? Reference(operand) : Number(operand);
    }

private:
    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
    }

    bool Reference(FormulaOperand& operand) {
        const std::size_t start = pos_;
        long long col = 0;
        for (; pos_ < text_.size() && IsCapital(text_[pos_]); ++pos_)
            col = std::min<long long>(col * 26 + (text_[pos_] - 'A' + 1), 1LL << 30);
        const std::size_t rowStart = pos_;
        while (!EndsOperand(text_, pos_))
            ++pos_;
        const std::string_view rowText = text_.substr(rowStart, pos_ - rowStart);
        Integer row = 0;
        operand.IsReference = true;
        operand.Col = static_cast<int>(col);
        // The row text must start with a digit and parse as a non-negative integer. So A-1 reads
        // as A with an empty row, and Ax1 has an invalid row. An invalid row still yields a
        // reference, flagged for ApplyGridFormula.
        operand.RowValid = !rowText.empty() && IsDigit(rowText.front()) &&
                           core::TryParseInteger(rowText, row) && row >= 0;
        operand.Row = operand.RowValid ? row : 0;
        operand.Text = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    bool Number(FormulaOperand& operand) {
        const std::size_t start = pos_;
        // A sign belongs to the number, so "A1 - -2" reads the operator and then -2.
        if (text_[pos_] == '+' || text_[pos_] == '-') ++pos_;
        int digits = 0;
        for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_)
            ++digits;
        if (pos_ < text_.size() && text_[pos_] == '.')
            for (++pos_; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_)
                ++digits;
        // A lone sign or point has no digits and is not a number.
        if (digits == 0) return false;
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            std::size_t e = pos_ + 1;
            if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
            // The exponent is taken only when a digit follows it; otherwise the e stays and fails
            // the end check below, so 2e is rejected while 1.5e-3 reads whole.
            if (e < text_.size() && IsDigit(text_[e])) {
                pos_ = e;
                while (pos_ < text_.size() && IsDigit(text_[pos_]))
                    ++pos_;
            }
        }
        // Trailing text such as 12a makes the operand fail rather than splitting it.
        if (!EndsOperand(text_, pos_)) return false;
        operand.IsReference = false;
        operand.Text = std::string(text_.substr(start, pos_ - start));
        return core::TryParseNumber(operand.Text, operand.Number);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The number an operand gives for the selected cell at offset (dc, dr) from the
// top left one; false when the cell holds no number.
bool OperandValue(const TextGrid& grid, const FormulaOperand& operand, int dc, int dr,
                  Extended& value) {
    if (!operand.IsReference) {
        value = operand.Number;
        return true;
    }
    // Example: B2 applied to the cell two columns right of and one row below the block's top left
    // corner reads Cells(2 + 2, 2 + 1).
    std::string text = grid.Cells(operand.Col + dc, operand.Row + dr);
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back(); // a number with blanks after it, as spreadsheets accept
    return core::TryParseNumber(text, value);
}

Extended Combine(Extended a, char op, Extended b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    // Only / reaches the default, as the scanner accepts no other operator.
    default:
        return a / b;
    }
}

void FillCells(TextGrid& grid, const GridRect& rect, const std::string& text) {
    for (int c = rect.Left; c <= rect.Right; ++c)
        for (int r = rect.Top; r <= rect.Bottom; ++r)
            grid.SetCells(c, r, text);
}

const char* const ErrorText = "Error!";

} // namespace

int CountFormulaReferences(std::string_view formula) {
    int count = 0;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        // A run of capitals counts once, and only where it starts the text or follows a blank or
        // operator: A1+BC2 gives 2, xA1 gives 0.
        const bool starts = i == 0 || IsBlank(formula[i - 1]) || IsOperator(formula[i - 1]);
        if (!starts || !IsCapital(formula[i])) continue;
        ++count;
        while (i + 1 < formula.size() && IsCapital(formula[i + 1]))
            ++i;
    }
    return count;
}

bool FindFormulaOperator(std::string_view formula, char& op, int& position) {
    FormulaScanner scan(formula);
    FormulaOperand first;
    // Fails when the text does not open with an operand followed by an operator, as with +A1,
    // where the lone sign is no number.
    if (!scan.Operand(first) || !scan.Operator(op)) return false;
    position = static_cast<int>(scan.Position()); // just past the operator, so from 1
    return true;
}

GridFormula ParseGridFormula(std::string_view formula) {
    GridFormula f;
    f.Text = std::string(formula);
    FormulaScanner scan(formula);
    // All four parts must match with only blanks after them; "2+3" parses but holds no reference,
    // so it is written as text.
    const bool parsed = scan.Operand(f.First) && scan.Operator(f.Operator) &&
                        scan.Operand(f.Second) && scan.AtEnd();
    if (parsed) {
        f.Type = f.First.IsReference || f.Second.IsReference ? GridFormula::Kind::Compute
                                                             : GridFormula::Kind::Fill;
        return f;
    }
    // Texts without a reference or without an operator fill the selection as
    // they stand ("=2 1 1" fills an h k l column); other ones are formulas that
    // this command does not compute, such as three references.
    const bool hasOperator = formula.find_first_of("+-*/") != std::string_view::npos;
    // A1+B1+C1 has references and an operator and is Unsupported; -5 fails to parse but has no
    // reference, so it fills as text.
    f.Type = CountFormulaReferences(formula) > 0 && hasOperator ? GridFormula::Kind::Unsupported
                                                                : GridFormula::Kind::Fill;
    return f;
}

std::string ApplyGridFormula(TextGrid& grid, const GridRect& rect, const GridFormula& formula) {
    const std::string shown = "=" + formula.Text;
    switch (formula.Type) {
    case GridFormula::Kind::Fill:
        FillCells(grid, rect, formula.Text);
        return {};
    case GridFormula::Kind::Unsupported:
        return shown + " was not computed: a formula joins a cell reference and a number, or "
                       "two cell references, by one of + - * /.";
    case GridFormula::Kind::Compute:
        break;
    }
    for (const FormulaOperand* operand : {&formula.First, &formula.Second}) {
        // An invalid row stops the command before any cell is computed, so every selected cell
        // shows Error!.
        if (operand->IsReference && !operand->RowValid) {
            FillCells(grid, rect, ErrorText);
            return shown + ": " + operand->Text + " names no row of the grid. The selected cells " +
                   "show \"Error!\".";
        }
    }
    int divisions = 0, overflows = 0;
    for (int c = rect.Left; c <= rect.Right; ++c) {
        for (int r = rect.Top; r <= rect.Bottom; ++r) {
            Extended a = 0, b = 0;
            const int dc = c - rect.Left, dr = r - rect.Top;
            // A cell holding no number gets Error! but is counted in neither tally, so it adds
            // nothing to the message.
            if (!OperandValue(grid, formula.First, dc, dr, a) ||
                !OperandValue(grid, formula.Second, dc, dr, b)) {
                grid.SetCells(c, r, ErrorText);
            } else if (formula.Operator == '/' && b == 0) {
                grid.SetCells(c, r, ErrorText);
                ++divisions;
            } else if (const Extended v = Combine(a, formula.Operator, b); !std::isfinite(v)) {
                grid.SetCells(c, r, ErrorText);
                ++overflows;
            } else {
                grid.SetCells(c, r, core::FloatToStrF(v, core::FloatFormat::Fixed, 8, 6));
            }
        }
    }
    const auto cells = [](int n) { return std::to_string(n) + (n == 1 ? " cell" : " cells"); };
    std::string message;
    if (divisions > 0)
        message = shown + ": division by zero; \"Error!\" in " + cells(divisions) + ".";
    // With 2 zero divisors and 1 overflow the message reads: =A1/B1: division by zero; "Error!" in
    // 2 cells. Results too large for a number; "Error!" in 1 cell.
    if (overflows > 0)
        message += (message.empty() ? shown + ": results" : " Results") +
                   std::string(" too large for a number; \"Error!\" in ") + cells(overflows) + ".";
    return message;
}

} // namespace kelvara::forms
