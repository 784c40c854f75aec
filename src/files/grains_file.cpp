/*
 * Turns grains-file text into cases and cases into result lines. ParseGrainCases feeds every
 * blank-separated word into a twelve-slot buffer that persists across lines, so a case may wrap.
 * When the twelfth value arrives, the case is built, checked and stored, and the rest of its line
 * is dropped. Parsing stops at the first unreadable value, at a faulty case or at a text that ends
 * mid-case, and keeps the cases read so far. ReadGrainsFile puts a whole-file read in front of the
 * parser, and GrainResultLine formats one case with its factors.
 */
#include "files/grains_file.hpp"

#include <array>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "elasticity/eshelby.hpp"
#include "files/replace_file.hpp"

namespace kelvara::files {

namespace {

// ValueNames follows the order of values in a case, so a fault message can name the slot from
// count. The last slot is the model code, which is parsed as an integer.
constexpr int CaseValues = 12;
constexpr const char* ValueNames[CaseValues] = {"h", "k", "l",    "phi", "psi",  "a",
                                                "b", "c", "phi1", "Phi", "phi2", "model code"};

// Blank-separated words of one line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // The length check skips the empty run left by trailing blanks, so a line of only blanks
        // gives no words.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string At(const std::string& fileName, std::size_t line) {
    return fileName + ", line " + std::to_string(line) + ": ";
}

// Slot 11 of v is never read: the model code comes separately in `model`, because it is parsed as
// an integer.
GrainCase CaseOf(const std::array<Extended, CaseValues>& v, Integer model, int line) {
    GrainCase c;
    c.hkl = {{v[0], v[1], v[2]}};
    c.phi = v[3];
    c.psi = v[4];
    c.axes = {v[5], v[6], v[7]};
    c.orientation = {v[8], v[9], v[10]};
    c.model = model;
    c.line = line;
    return c;
}

// Faults of a case whose values all read.
std::string CaseFault(const GrainCase& c) {
    if (c.hkl(1) == 0 && c.hkl(2) == 0 && c.hkl(3) == 0)
        return "the reflection (0 0 0) has no lattice planes.";
    if (const auto message = elasticity::GrainShapeMessage(c.axes)) return *message;
    return {};
}

} // namespace

GrainCases ParseGrainCases(std::string_view text, const std::string& fileName) {
    GrainCases result;
    const std::vector<std::string> lines = core::SplitLines(text);
    std::array<Extended, CaseValues> values{};
    Integer model = 0;
    int count = 0;
    std::size_t start = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        for (std::string_view word : Words(lines[n])) {
            // start holds the 1-based line of the case's first value, so faults of a wrapped case
            // point at the line where it began.
            if (count == 0) start = n + 1;
            const bool ok = count == CaseValues - 1 ? core::ParseInteger(word, model) == 0
                                                    : core::ParseNumber(word, values[count]) == 0;
            if (!ok) {
                result.error = At(fileName, n + 1) + "\"" + std::string(word) + "\" is not " +
                               (count == CaseValues - 1 ? "a whole number" : "a number") +
                               " (the " + ValueNames[count] + " of the case).";
                return result;
            }
            // After the twelfth value, count returns to 0 and the break leaves the word loop, so
            // further words on this line never start a new case.
            if (++count < CaseValues) continue;
            count = 0;
            GrainCase c = CaseOf(values, model, static_cast<int>(start));
            if (const std::string fault = CaseFault(c); !fault.empty()) {
                result.error = At(fileName, start) + fault;
                return result;
            }
            result.cases.push_back(c);
            break; // the rest of the line is ignored
        }
    }
    // A non-zero count means the last case is incomplete; for example, eight values read gives
    // count 8 and the message "(8 of 12 values)".
    if (count > 0)
        result.error = At(fileName, start) + "the file ends within the case that starts here (" +
                       std::to_string(count) + " of 12 values).";
    return result;
}

GrainCases ReadGrainsFile(const std::string& fileName) {
    std::string text, error;
    if (!ReadWholeFile(fileName, text, error)) {
        GrainCases none;
        none.error = fileName + " " + error;
        return none;
    }
    return ParseGrainCases(text, fileName);
}

std::string GrainResultLine(const GrainCase& c, const core::StressFactorTensor* F) {
    using core::FormatWidth;
    using core::RadToDeg;
    std::string line;
    for (int i = 1; i <= 3; ++i)
        line += FormatWidth(c.hkl(i), 2, 0) + '\t';
    line += FormatWidth(c.phi, 5, 1) + '\t' + FormatWidth(c.psi, 5, 1) + '\t';
    line += FormatWidth(c.axes.a, 5, 3) + '\t' + FormatWidth(c.axes.b, 5, 3) + '\t' +
            FormatWidth(c.axes.c, 5, 3) + '\t';
    line += FormatWidth(RadToDeg(c.orientation.phi1), 5, 1) + '\t' +
            FormatWidth(RadToDeg(c.orientation.phi), 5, 1) + '\t' +
            FormatWidth(RadToDeg(c.orientation.phi2), 5, 1) + '\t';
    line += core::FormatIntWidth(c.model, 2);
    // The pairs give the column order 11, 22, 33, 23, 13, 12, and each component is multiplied by
    // 1000 before formatting.
    constexpr int pairs[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    for (const auto& p : pairs)
        line += '\t' + (F != nullptr ? core::FloatToStrF(1000 * (*F)(p[0], p[1]),
                                                         core::FloatFormat::Fixed, 9, 6)
                                     : std::string("n/a"));
    return line + '\n';
}

} // namespace kelvara::files
