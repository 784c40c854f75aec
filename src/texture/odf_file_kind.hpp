// "Load ODF" reads three kinds of texture file and tells them apart by what they
// hold, not by their name or the kind picked in the chooser:
// - a popLA ODF: line 2 is a section header (SODB, SHDB, CHDB or CODB in columns 2-5);
// - an MTEX export: one of the first 10 lines names the columns phi1, Phi and phi2;
// - a grain list (WTS): neither of these, four header lines, then phi1, PHI, phi2 and
//   a weight on every line (an MTEX export would pass for one, so its header rules
//   it out).
#pragma once

#include <string>
#include <vector>

#include "texture/odf_read_result.hpp"

namespace kelvara::texture {

// Also the 1-based entries of the chooser's filter list of "Load ODF".
enum class ODFFileKind { PopLA = 1, MTEX = 2, Grains = 3 };

// The filter list of the "Load ODF" chooser: the three kinds, any file name.
inline constexpr const char* ODFFileFilter =
    "popla ODF|*.*|MTEX ODF file (generic 5x5)|*.*|grains file (WTS)|*.*";

// "popLA ODF", "MTEX ODF export", "grain list (WTS)".
const char* ODFFileKindName(ODFFileKind kind);

struct ODFKindRefusal {
    ODFFileKind kind;
    std::string reason;
};

struct ODFFileLoad {
    ODFFileKind kind = ODFFileKind::PopLA; // the kind that read the file
    ODFReadResult result;                  // of that reader; a failure when none read it
    std::vector<ODFKindRefusal> refusals;  // the kinds tried in vain, in the order tried
};

// Reads the file with the reader of the kind it fits, trying the hinted kind first.
// popLA and MTEX fill the ODF store of `record` (and expand it with `mode`), a grain
// list fills GOrient; a file that fits no kind leaves the record as it was. `ask` is
// the MTEX reader's question about a line that is not four numbers.
ODFFileLoad ReadODFFileByContent(const std::string& fileName, OrientationsRec& record, int mode,
                                 ODFFileKind hint, const YesNoQuestion& ask);

// The message for a file that no reader took: "ODF NOT read. Check file and type!",
// then the file and, for each kind tried, why it was refused.
std::string ODFFileRefusalText(const std::string& fileName, const ODFFileLoad& load);

} // namespace kelvara::texture
