#include "texture/mtex_odf_reader.hpp"

#include "core/io_ops.hpp"
#include "core/symmetry_class.hpp"
#include "core/text_lines.hpp"
#include "texture/file_numbers.hpp"
#include "texture/odf_expansion.hpp"
#include "texture/odf_reading_record.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr int HeaderSearchLines = 10;
// A data line quoted in a question is cut to this many characters.
constexpr std::size_t QuotedLineLength = 100;

bool FindHeader(core::TextLineReader& file) {
    for (int n = 0; n < HeaderSearchLines && !file.AtEnd(); ++n)
        if (IsMTEXHeader(file.ReadLine())) return true;
    return false;
}

struct DataPoint {
    Extended phi1 = 0, PHI = 0, phi2 = 0, value = 0;
    long index = 0;
};

// Four numbers whose angles lie on the grid's range; index by one rounding of the sum.
bool ParseDataLine(const std::string& line, DataPoint& p) {
    Extended* values[] = {&p.phi1, &p.PHI, &p.phi2, &p.value};
    for (int w = 0; w < 4; ++w)
        if (ParseFileWord(line, w + 1, *values[w]) != 0) return false;
    if (!(p.phi1 >= 0 && p.phi1 <= 360 && p.PHI >= 0 && p.PHI <= 180 && p.phi2 >= 0 &&
          p.phi2 <= 360))
        return false;
    const Extended index =
        RoundHalfEven(p.phi1 / ODFGridStep * ODFSectionSize + p.PHI / ODFGridStep * ODFn_phi2Full +
                      p.phi2 / ODFGridStep);
    if (index < 0 || index >= ODFGridPoints) return false;
    p.index = static_cast<long>(index);
    return true;
}

std::string QuotedLine(const std::string& line) {
    if (line.size() <= QuotedLineLength) return line;
    return line.substr(0, QuotedLineLength) + "...";
}

// Sample class of a file that covers phi1 0..A1 and PHI 0..AP. A box of phi1 0..180
// is the region of a diad along the sample Z (it takes phi1 to phi1 + 180), as for a
// popLA file; a diad along Y keeps phi1 0..360 and is no box of this reader.
void SetSampleSymmetry(OrientationsRec& record, Extended A1, Extended AP) {
    namespace symmetry = core::symmetry;
    if (A1 <= 90 && AP <= 90)
        record.SYMMETRY = symmetry::Orthorhombic;
    else if (A1 <= 180 && AP <= 90)
        record.SYMMETRY = symmetry::MonoclinicDiadZ;
    else if (A1 <= 360 && AP <= 90)
        record.SYMMETRY = symmetry::Triclinic;
}

} // namespace

bool IsMTEXHeader(const std::string& line) {
    return line.find("phi1") != std::string::npos && line.find("Phi") != std::string::npos &&
           line.find("phi2") != std::string::npos;
}

ODFReadResult LoadODFMTEX(const std::string& fileName, OrientationsRec& record, int mode,
                          const YesNoQuestion& ask) {
    core::TextLineReader file(fileName);
    if (!file.IsOpen()) return ODFReadResult::CannotOpen(fileName);
    if (!FindHeader(file)) return ODFReadResult::Refused(MTEXHeaderMissing);

    auto read = NewReadingRecord(record);
    OrientationsRec& r = *read;
    r.UseODF = true;
    long lastIndex = -1;
    for (int lineNumber = 1; !file.AtEnd(); ++lineNumber) {
        const std::string line = file.ReadLine();
        DataPoint p;
        if (ParseDataLine(line, p)) {
            r.phi1[p.index] = p.phi1;
            r.phi[p.index] = p.PHI;
            r.phi2[p.index] = p.phi2;
            r.ODF[p.index] = p.value;
            lastIndex = p.index;
            continue;
        }
        if (core::ExtractWord(line, 1).empty()) break;
        const std::string question = "Error reading line " + std::to_string(lineNumber) + ": " +
                                     QuotedLine(line) + ". Continue?";
        if (!ask || !ask(question))
            return ODFReadResult::Refused("data line " + std::to_string(lineNumber) +
                                          " does not hold phi1, Phi, phi2 and a value on the "
                                          "5-degree grid");
        break;
    }
    if (lastIndex < 0) return ODFReadResult::Refused("no data line follows the header");

    const Extended A1 = r.phi1[lastIndex];
    const Extended AP = r.phi[lastIndex];
    const Extended A2 = r.phi2[lastIndex];
    r.maxphi1 = A1;
    r.maxphi = AP;
    r.maxphi2 = A2;
    SetSampleSymmetry(r, A1, AP);
    r.dphi1 = r.dphi = r.dphi2 = ODFGridStep;
    SetBoxGridCounts(r, A1, AP, A2);
    if (!(A1 >= 360 && AP >= 180 && A2 >= 360)) ExpandODF(r, mode, A1, AP, A2);
    SetFullGridLimits(r);
    r.ODFNUMP = ODFGridPoints;
    CommitODFStore(r, record);
    return ODFReadResult::Success();
}

} // namespace kelvara::texture
