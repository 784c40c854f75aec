// Stress factor files (.sff): stress factors computed elsewhere (for instance by a
// grain-interaction model of plastically deformed material) for N1 datasets side by
// side, each of N2 x N3 measurement directions. Words are split as by ExtractWord.
//   line 1      label word, then the ODF file name of each dataset (N1 words)
//   lines 2..4  label word, then N1, N2, N3
//   line 5      label word, then the "#" label of each dataset (N1 words)
//   line 6      column headings (ignored)
//   then N2*N3 lines, block j outer, line k inner: for each dataset in turn phi, psi,
//   F11, F22, F33, F23, F13, F12 (MPa^-1*10^-6, shear factors with the whole
//   coefficient of the shear stress) and eps0.
// Dataset i, block j, line k is worksheet row (i-1)*N2*N3 + (j-1)*N3 + k.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::files {

// More rows than any measurement needs; a header beyond it is damaged.
constexpr long long MaxStressFactorRows = 100000;

struct StressFactorFile {
    int N1 = 0, N2 = 0, N3 = 0;
    std::vector<std::string> odfNames; // per dataset
    std::vector<std::string> labels;   // per dataset
    // Per worksheet row (index = row - 1): the nine words phi, psi, F11, F22, F33, F23,
    // F13, F12, eps0 as they stand in the file (empty when the line is short).
    std::vector<std::array<std::string, 9>> words;
    // The same values as numbers (0 where a word is not a number); nstrlvls = N1,
    // nphi = N2, npsi = N3.
    FijDataRec data;
    int RowCount() const { return N1 * N2 * N3; }
};

enum class StressFactorLoadStatus {
    Loaded,
    BadHeader, // the counts N1, N2, N3 are unreadable or too large
    ShortFile, // the file ends before the last data line the counts promise
    ReadError  // the file could not be read
};

struct StressFactorLoadResult {
    StressFactorLoadStatus status = StressFactorLoadStatus::ReadError;
    // The warning for a bad header, where a short file ends (naming the file and the
    // line), or why the file could not be read.
    std::string message;
};

// Reads the whole file. N1, N2 and N3 must be whole numbers >= 1 whose product does not
// exceed MaxStressFactorRows; otherwise the header counts as unread (BadHeader, with
// a warning naming the file, the line and what it should hold). A file without all N2*N3 data
// lines is ShortFile. `file` changes only when the result is Loaded. A data line with
// fewer words than the datasets need leaves the missing values empty.
StressFactorLoadResult LoadFIJFile(const std::filesystem::path& path, StressFactorFile& file);

// Fills the worksheet from a loaded file: the row count becomes the file's rows + 2;
// column 0 the row numbers, 1 the dataset label, 2 `hklPrefix` + " " + the dataset's
// ODF file name, 3 and 4 phi and psi, 9..14 F11..F12, 15 eps0 (texts as read).
template <class Grid>
void FillStressFactorRows(Grid& grid, const StressFactorFile& file, const std::string& hklPrefix) {
    const int n = file.RowCount();
    grid.SetRowCount(n + 2);
    const int perDataset = file.N2 * file.N3;
    for (int r = 1; r <= n; ++r) {
        const int i = (r - 1) / perDataset; // dataset, from 0
        const auto& w = file.words[r - 1];
        grid.SetCells(0, r, std::to_string(r));
        grid.SetCells(1, r, file.labels[i]);
        grid.SetCells(2, r, hklPrefix + " " + file.odfNames[i]);
        grid.SetCells(3, r, w[0]);
        grid.SetCells(4, r, w[1]);
        for (int c = 0; c < 6; ++c)
            grid.SetCells(9 + c, r, w[2 + c]);
        grid.SetCells(15, r, w[8]);
    }
}

} // namespace kelvara::files
