#include "files/stress_factor_file.hpp"

#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "files/replace_file.hpp"

namespace kelvara::files {

namespace {

// Line number (from 1) of the first data line; line 6 holds the column headings.
constexpr std::size_t FirstDataLine = 7;

// The count in word 2 of a header line; false when it is not a whole number >= 1.
bool HeaderCount(const std::string& line, int& count) {
    Integer value = 0;
    if (core::ParseWordInteger(line, 2, value) != 0 || value < 1) return false;
    count = value;
    return true;
}

void SetLengths(FijDataRec& d, std::size_t n) {
    for (DataVector* v : {&d.F11, &d.F22, &d.F33, &d.F23, &d.F13, &d.F12, &d.phi, &d.psi, &d.eps0,
                          &d.eps0_sig, &d.epspxx, &d.epspyy}) {
        *v = DataVector(n);
    }
    for (auto& row : d.Fij_sig)
        for (DataVector& v : row)
            v = DataVector(n);
}

} // namespace

StressFactorLoadResult LoadFIJFile(const std::filesystem::path& path, StressFactorFile& file) {
    StressFactorLoadResult result;
    std::string contents, reason;
    if (!ReadWholeFile(path, contents, reason)) {
        result.message = path.string() + " " + reason;
        return result;
    }
    // Lines past the largest table a header may promise are never needed.
    std::vector<std::string> lines = core::SplitLines(
        contents, FirstDataLine - 1 + static_cast<std::size_t>(MaxStressFactorRows));
    // Lines missing at the end read as empty texts.
    auto line = [&lines](std::size_t i) -> const std::string& {
        static const std::string empty;
        return i < lines.size() ? lines[i] : empty;
    };

    StressFactorFile f;
    // Each count is checked alone before any product, so that no product of counts
    // read from the file can overflow. The message names the file, the line and what
    // the line should hold.
    int* counts[] = {&f.N1, &f.N2, &f.N3};
    const char* names[] = {"N1 (the number of datasets)", "N2 (the number of blocks)",
                           "N3 (the number of lines per block)"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!HeaderCount(line(i + 1), *counts[i]) || *counts[i] > MaxStressFactorRows) {
            result.status = StressFactorLoadStatus::BadHeader;
            result.message = path.string() + ", line " + std::to_string(i + 2) +
                             ": the second word must be " + names[i] +
                             ", a whole number from 1 to " + std::to_string(MaxStressFactorRows) +
                             ", not \"" + core::ExtractWord(line(i + 1), 2) + "\".";
            return result;
        }
    }
    if (static_cast<long long>(f.N1) * f.N2 * f.N3 > MaxStressFactorRows) {
        result.status = StressFactorLoadStatus::BadHeader;
        result.message = path.string() + ", lines 2 to 4: N1 x N2 x N3 = " +
                         std::to_string(static_cast<long long>(f.N1) * f.N2 * f.N3) +
                         " rows, more than a worksheet holds (" +
                         std::to_string(MaxStressFactorRows) + ").";
        return result;
    }
    // Every data line the header promises must be there before anything is taken.
    const std::size_t lastLine = FirstDataLine + static_cast<std::size_t>(f.N2) * f.N3 - 1;
    if (lines.size() < lastLine) {
        result.status = StressFactorLoadStatus::ShortFile;
        result.message = path.string() + " ends after line " + std::to_string(lines.size()) +
                         ", but its header promises stress factors on lines " +
                         std::to_string(FirstDataLine) + " to " + std::to_string(lastLine) + ".";
        return result;
    }
    for (int i = 1; i <= f.N1; ++i) {
        f.odfNames.push_back(core::ExtractWord(line(0), i + 1));
        f.labels.push_back(core::ExtractWord(line(4), i + 1));
    }
    const int n = f.RowCount();
    f.words.resize(n);
    SetLengths(f.data, n);
    f.data.nstrlvls = f.N1;
    f.data.nphi = f.N2;
    f.data.npsi = f.N3;
    std::size_t next = FirstDataLine - 1; // index of the first data line
    for (int j = 1; j <= f.N2; ++j)
        for (int k = 1; k <= f.N3; ++k) {
            const std::string& text = line(next++);
            for (int i = 1; i <= f.N1; ++i) {
                const int row = (i - 1) * f.N2 * f.N3 + (j - 1) * f.N3 + k;
                auto& w = f.words[row - 1];
                Extended v[9] = {};
                for (int p = 0; p < 9; ++p) {
                    w[p] = core::ExtractWord(text, 9 * (i - 1) + p + 1);
                    if (!core::TryParseNumber(w[p], v[p])) v[p] = 0;
                }
                FijDataRec& d = f.data;
                const std::size_t x = row - 1;
                d.phi[x] = v[0];
                d.psi[x] = v[1];
                d.F11[x] = v[2];
                d.F22[x] = v[3];
                d.F33[x] = v[4];
                d.F23[x] = v[5];
                d.F13[x] = v[6];
                d.F12[x] = v[7];
                d.eps0[x] = v[8];
            }
        }
    file = std::move(f);
    result.status = StressFactorLoadStatus::Loaded;
    return result;
}

} // namespace kelvara::files
