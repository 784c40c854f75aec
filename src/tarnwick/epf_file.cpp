/*
 * Reads and writes pole figure text files that hold one or more figures, separated by empty lines.
 * Each figure is a title, a header and ring lines of 4-character fields. ParseEPFText checks that
 * the file is text, checks each header and the ring count, parses the rings into a RawArray and
 * keeps every figure's raw lines. WritePoleFigureInto copies the untouched figures from those
 * lines and rebuilds only the chosen one through FigureLines. ReadEPFFile picks one figure, and
 * StorePoleFigure loads it into PlotterData and rebuilds the plot grid.
 */
#include "tarnwick/epf_file.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "tarnwick/file_access.hpp"
#include "tarnwick/pf_combination.hpp"
#include "tarnwick/pf_mean.hpp"

namespace kelvara::tarnwick {

namespace {

// Each ring is 4 lines of 18 fields, 72 values in all.
constexpr int FieldsPerLine = 18;
constexpr int FieldWidth = 4;
constexpr int LinesPerRing = 4;
// A ring line is a blank and 18 fields; popLA and Kelvara add a 19th field (a ring
// average) to the 4th line, so 77 characters is the longest line that is read right.
constexpr std::size_t LongestRingLine = 1 + 19 * FieldWidth;
// Largest magnitude a 4-character field holds.
constexpr Extended LargestFieldValue = 9999;
// A minus sign takes one of the four characters, leaving three digits for negative values.
constexpr Extended SmallestFieldValue = -999;
// Pole figure files are a few tens of kilobytes; anything beyond this is not one.
constexpr std::size_t LargestFile = 16u << 20;

// Tabs and the DOS end-of-file byte count as blank, so a trailing end-of-file marker separates
// figures as an empty line does.
bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\x1a") == std::string_view::npos;
}

std::string_view TrimRight(std::string_view s) {
    const auto end = s.find_last_not_of(" \t\x1a");
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// Control characters other than TAB, CR, LF, form feed and the DOS end-of-file byte
// mark a file that is not text.
bool LooksBinary(std::string_view text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != 0x1a) ||
            c == 0x7f)
            return true;
    return false;
}

// A header that states a step other than 5 degrees or a phi range other than 360
// describes another grid; a header whose fields are not numbers is not interpreted.
// The 5-character header field that starts at column `col`, when it is a number.
bool HeaderField(std::string_view header, std::size_t col, Extended& v) {
    // The whole 5-character field must be present, starting at 1-based column col (col 6 covers
    // characters 6 to 10). Only its first word is parsed.
    if (header.size() < col + 4) return false;
    return core::ParseWordNumber(header.substr(col - 1, 5), 1, v) == 0;
}

std::string CheckHeader(std::string_view header) {
    auto field = [&](std::size_t col, Extended& v) { return HeaderField(header, col, v); };
    Extended chiStep = 0, chiMax = 0, phiStep = 0, phiMax = 0;
    // Columns 6, 11, 16 and 21 hold chi step, chi end, phi step and phi end. A missing or
    // non-numeric field passes, and an empty result accepts the header.
    if (field(6, chiStep) && chiStep != 5)
        return "its chi step is " + core::FloatToStr(chiStep) + " degrees, not 5";
    if (field(11, chiMax) && (chiMax < 0 || chiMax > 90))
        return "its chi range ends at " + core::FloatToStr(chiMax) + " degrees, not within 0 to 90";
    if (field(16, phiStep) && phiStep != 5)
        return "its phi step is " + core::FloatToStr(phiStep) + " degrees, not 5";
    if (field(21, phiMax) && phiMax != 360)
        return "its phi range ends at " + core::FloatToStr(phiMax) + " degrees, not 360";
    return {};
}

// Stores the 72 values of file ring i (1 = centre) and its closing point X = 360.
void StoreRing(int i, const Extended* ringValues, RawArray& values) {
    // Higher ring numbers land at lower indices. Slot 1460 - RawRingPoints*i is 72 past the ring's
    // first slot, so the closing point repeats the value at X = 0.
    for (int d = 0; d < 72; ++d)
        values[d - RawRingPoints * i + 1388] = ringValues[d];
    values[1460 - RawRingPoints * i] = values[1388 - RawRingPoints * i];
}

std::string PoleFigureName(const std::string& fileName, int k, int total) {
    std::string s = fileName;
    if (total > 1) s += " (pole figure " + std::to_string(k) + ")";
    return s;
}

// Parses the 76 ring lines of one pole figure.
std::string ParseRings(const std::vector<std::string>& lines, std::size_t first, RawArray& values) {
    for (int i = 1; i <= RawRings; ++i) {
        Extended ring[72] = {};
        for (int j = 1; j <= LinesPerRing; ++j) {
            const std::size_t lineNo = first + static_cast<std::size_t>((i - 1) * 4 + j - 1);
            const std::string why = ReadRingLine(lines[lineNo], ring + FieldsPerLine * (j - 1));
            if (!why.empty()) return "line " + std::to_string(lineNo + 1) + " " + why;
        }
        StoreRing(i, ring, values);
    }
    return {};
}

} // namespace

std::string ReadRingLine(std::string_view line, Extended* values) {
    // Trailing blanks and end-of-file bytes do not count towards the length.
    line = TrimRight(line);
    if (line.size() > LongestRingLine)
        return "is longer than 19 fields of 4 characters (a value beyond 9999 overran its field)";
    for (int k = 0; k < FieldsPerLine; ++k) {
        // Field k starts after the leading blank, at column 1 + 4k. Fields past the end of a short
        // line are empty and read as 0, and a 19th field is never read.
        const std::size_t start = 1 + static_cast<std::size_t>(k) * FieldWidth;
        const std::string_view field =
            start < line.size() ? line.substr(start, FieldWidth) : std::string_view{};
        Extended v = 0;
        // A first word that does not parse is taken as 0, but a second word inside one field, such
        // as "12 3", is refused.
        if (core::ParseWordNumber(field, 1, v) != 0) v = 0;
        if (!core::ExtractWord(field, 2).empty() || std::fabs(v) > LargestFieldValue)
            return "holds a value that does not fit its 4-character field (beyond 9999)";
        values[k] = v;
    }
    return {};
}

EPFContents ParseEPFText(std::string_view text, const std::string& fileName) {
    EPFContents result;
    if (LooksBinary(text)) {
        result.Error = "Cannot read " + fileName + ": it is not a text file.";
        return result;
    }
    const std::vector<std::string> lines = core::SplitLines(text);
    std::size_t pos = 0;
    while (true) {
        // Each pass skips blank lines and then reads one figure; the loop ends once only blank
        // lines remain.
        while (pos < lines.size() && IsBlank(lines[pos]))
            ++pos;
        if (pos >= lines.size()) break;
        const int k = static_cast<int>(result.PoleFigures.size()) + 1;
        // Passing k as the total numbers every figure from the second on; the first is named by
        // the file alone.
        const std::string where = PoleFigureName(fileName, k, k);
        EPFPoleFigure pf;
        pf.Title = std::string(TrimRight(lines[pos++]));
        if (pos >= lines.size()) {
            result.Error = "Cannot read " + where + ": the file ends after the title line.";
            return result;
        }
        pf.Header = std::string(TrimRight(lines[pos++]));
        if (const std::string why = CheckHeader(pf.Header); !why.empty()) {
            result.Error = "Cannot read " + where + ": " + why + ".";
            return result;
        }
        // ChiMax is 90 when the header gives no usable chi end.
        pf.ChiMax = HeaderChiMax(pf.Header);
        // The rings run to the next empty line or the end of the file, whatever chi
        // range the header states; a full pole figure has 19 of them.
        const std::size_t first = pos;
        // At most RawRings*LinesPerRing lines are taken, so when another figure follows with no
        // empty line between, its title is read right after the last ring.
        while (pos < lines.size() && pos - first < RawRings * LinesPerRing && !IsBlank(lines[pos]))
            ++pos;
        const std::size_t count = pos - first;
        if (count < RawRings * LinesPerRing) {
            // Example: 70 ring lines report 17 complete rings, since the count is divided down.
            result.Error = "Cannot read " + where + ": it holds " +
                           std::to_string(count / LinesPerRing) + " complete rings of " +
                           std::to_string(RawRings) +
                           " (chi 0 to 90 degrees); the file is truncated.";
            return result;
        }
        pf.Values = NewRawArray();
        if (const std::string why = ParseRings(lines, first, pf.Values); !why.empty()) {
            result.Error = "Cannot read " + where + ": " + why + ".";
            return result;
        }
        // first - 2 reaches back to the title and header. The lines are kept untrimmed, so a
        // figure that is not replaced is written back as it was read.
        pf.Lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(first - 2),
                        lines.begin() + static_cast<std::ptrdiff_t>(pos));
        result.PoleFigures.push_back(std::move(pf));
    }
    const std::size_t firstEnd = text.find('\n');
    // The line end comes from the first line only: CRLF when that line ends in CR, otherwise
    // LineEnd keeps its initial value.
    if (firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r')
        result.LineEnd = "\r\n";
    if (result.PoleFigures.empty())
        result.Error = "Cannot read " + fileName + ": it holds no pole figure.";
    return result;
}

EPFContents ReadEPFContents(const std::string& fileName) {
    std::string text;
    EPFContents result;
    // The error text from ReadWholeFile, with LargestFile passed as its limit, becomes Error.
    result.Error = ReadWholeFile(fileName, text, LargestFile);
    if (!result.Ok()) return result;
    return ParseEPFText(text, fileName);
}

EPFReadResult ReadEPFFile(const std::string& fileName, PlotterData& data, Extended rho, int index) {
    EPFReadResult result;
    EPFContents contents = ReadEPFContents(fileName);
    if (!contents.Ok()) {
        result.Message = contents.Error;
        return result;
    }
    const int total = static_cast<int>(contents.PoleFigures.size());
    // Titles are collected before the index check, so a caller gets the list even when the index
    // is out of range.
    for (const EPFPoleFigure& pf : contents.PoleFigures)
        result.Titles.push_back(pf.Title);
    if (index < 1 || index > total) {
        result.Message = "Cannot read pole figure " + std::to_string(index) + " of " + fileName +
                         ": the file holds " + std::to_string(total) + ".";
        return result;
    }
    StorePoleFigure(contents.PoleFigures[index - 1], data, rho);
    result.Ok = true;
    return result;
}

void StorePoleFigure(const EPFPoleFigure& pf, PlotterData& data, Extended rho) {
    // RebuildPlotGrid runs last and is passed the raw values and coverage stored just above.
    data.Raw.RawPF = pf.Values;
    data.Raw.Coverage = pf.Coverage();
    data.Difference = pf.Difference();
    SetRawCoordinates(data.Raw);
    data.RecordCount = 1;
    data.Plot().NPTS[1] = RawPFCount;
    RebuildPlotGrid(data, data.Raw.RawPF, data.Raw.Coverage, rho);
}

std::string PoleFigureTarget(const std::string& fileName) {
    // The .epf extension is added only when the name has none; "data.txt" stays as it is.
    if (std::filesystem::path(fileName).extension().empty()) return fileName + ".epf";
    return fileName;
}

bool EPFPoleFigure::Difference() const {
    // DifferenceMark must end the text just before the last " max=", so a title without " max=" is
    // never a difference figure.
    const auto at = Title.rfind(" max=");
    return at != std::string::npos && std::string_view(Title).substr(0, at).ends_with(DifferenceMark);
}

Extended HeaderChiMax(const std::string& header) {
    Extended chiMax = 90;
    // No range check is made here, unlike CheckHeader; a missing or non-numeric field gives 90.
    if (!HeaderField(header, 11, chiMax)) chiMax = 90;
    return chiMax;
}

std::string TitleWithMax(const std::string& title, const RawArray& RawPF,
                         const RawArray& coverage) {
    std::string stem = title;
    // The old suffix is cut only when the title ends in " m.r.d", so a title that is written again
    // gets one suffix, not two.
    if (const auto at = stem.rfind(" max=");
        at != std::string::npos && TrimRight(stem).ends_with(" m.r.d"))
        stem.erase(at);
    const PoleFigureStatistics s = MeasuredStatistics(RawPF, coverage);
    auto number = [](Extended v) { return core::FloatToStrF(v, core::FloatFormat::Fixed, 6, 3); };
    if (stem.ends_with(DifferenceMark))
        return stem + " max=" + number(s.Max / DifferenceScale) +
               " min=" + number(s.Min / DifferenceScale) + " m.r.d";
    // Example: Max 350 and Mean 100 give R = 3.5; a zero mean writes 0.
    const Extended R = s.Mean != 0 ? s.Max / s.Mean : 0;
    return stem + " max=" + number(R) + " m.r.d";
}

namespace {

// The lines of one figure in the full layout; `error` says why it cannot be written.
std::vector<std::string> FigureLines(const std::string& title, const std::string& header,
                                     const RawArray& RawPF, std::string& error) {
    // The coverage behind the title's statistics follows from the chi end in the header that is
    // written with the figure.
    std::vector<std::string> out{TitleWithMax(title, RawPF, CoverageToChi(HeaderChiMax(header))),
                                 header};
    // RawPF holds the file's own numbers (multiples of random times 100), so they are
    // written as they stand: a file read and written back keeps every value, negative
    // ones (background over-corrected) included.
    for (int i = 1; i <= RawRings; ++i) {
        // i = 1 reads RawIndex ring RawRings - 1, so the rings come out in file order, starting
        // from the centre.
        const int ring = RawRings - i; // file ring 1 is the centre, Y = 90
        for (int j = 1; j <= LinesPerRing; ++j) {
            std::string line = " ";
            for (int k = 1; k <= FieldsPerLine; ++k) {
                // llround rounds halves away from zero: 12.5 is written as 13 and -12.5 as -13.
                const long long written =
                    std::llround(RawPF[RawIndex(ring, FieldsPerLine * (j - 1) + k)]);
                // One value out of range aborts the whole figure: its lines are discarded, and the
                // callers then write no file.
                if (written > LargestFieldValue || written < SmallestFieldValue) {
                    error = "the value " + std::to_string(written) +
                            " does not fit the 4-character field of the file (-999 to 9999)";
                    return {};
                }
                line += core::FormatIntWidth(written, FieldWidth);
            }
            out.push_back(std::move(line));
        }
    }
    return out;
}

std::string JoinFigures(const std::vector<std::vector<std::string>>& figures,
                        const std::string& lineEnd) {
    std::string out;
    for (const auto& figure : figures) {
        for (const std::string& line : figure)
            out += line + lineEnd;
        // Every figure, the last one included, is followed by an empty line, which is what
        // separates figures on reading.
        out += lineEnd;
    }
    return out;
}

} // namespace

std::string WritePoleFigureFile(const std::string& fileName, const std::string& title,
                                const RawArray& RawPF, const std::string& header) {
    const std::string target = PoleFigureTarget(fileName);
    if (static_cast<int>(RawPF.size()) < RawPFSlots)
        return "Cannot write " + target + ": there is no pole figure to write.";
    std::string error;
    const auto lines = FigureLines(title, header, RawPF, error);
    if (!error.empty()) return "Cannot write " + target + ": " + error + ".";
    // A new file always gets LF line ends.
    return WriteWholeFile(target, JoinFigures({lines}, "\n"));
}

std::string WritePoleFigureInto(const std::string& fileName, const EPFContents& source, int index,
                                const std::string& title, const RawArray& RawPF) {
    const std::string target = PoleFigureTarget(fileName);
    const int total = static_cast<int>(source.PoleFigures.size());
    if (index < 1 || index > total || static_cast<int>(RawPF.size()) < RawPFSlots)
        return "Cannot write " + target + ": there is no pole figure " + std::to_string(index) +
               " to replace.";
    std::vector<std::vector<std::string>> figures;
    for (int k = 1; k <= total; ++k) {
        const EPFPoleFigure& pf = source.PoleFigures[k - 1];
        if (k != index) {
            // Other figures are written from the lines kept at reading, so their titles and values
            // stay exactly as read.
            figures.push_back(pf.Lines);
            continue;
        }
        std::string error;
        figures.push_back(FigureLines(title, pf.Header, RawPF, error));
        if (!error.empty()) return "Cannot write " + target + ": " + error + ".";
    }
    return WriteWholeFile(target, JoinFigures(figures, source.LineEnd));
}

std::string HeaderReflection(const std::string& header) {
    std::string hkl;
    // Only the first 5 characters are looked at: a header starting "(111)" gives "111".
    for (char c : header.substr(0, std::min<std::size_t>(header.size(), 5)))
        if (c != ' ' && c != '(' && c != ')') hkl += c;
    return hkl;
}

} // namespace kelvara::tarnwick
