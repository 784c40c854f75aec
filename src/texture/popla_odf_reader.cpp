#include "texture/popla_odf_reader.hpp"

#include <string_view>

#include "core/io_ops.hpp"
#include "core/symmetry_class.hpp"
#include "core/text_lines.hpp"
#include "texture/file_numbers.hpp"
#include "texture/grid_symmetry.hpp"
#include "texture/odf_expansion.hpp"
#include "texture/odf_reading_record.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr int RowsPerSection = 19;
constexpr int ValuesPerRow = 19;
constexpr int FieldWidth = 4;
constexpr std::size_t HeaderWidth = 55;
constexpr int HexagonalClass = 2;
// Title, header, 19 rows and one separating line.
constexpr int SectionLines = RowsPerSection + 3;

// Columns first..first + width - 1 (1-based) of a line; shorter where the line ends.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t width) {
    if (line.size() < first) return {};
    return line.substr(first - 1, width);
}

bool IsBlank(std::string_view line) {
    return core::ExtractWord(line, 1).empty();
}

struct SectionHeader {
    std::string_view type;
    Extended rowStep = 0, rowMax = 0, colStep = 0, colMax = 0, angle = 0;
};

bool IsSectionType(std::string_view type) {
    return type == "SODB" || type == "SHDB" || type == "CHDB" || type == "CODB";
}

// Sections of constant phi1 ("S...") or of constant phi2 ("C...").
bool HoldsPhi1Sections(std::string_view type) {
    return type.front() == 'S';
}

// Converts the header fields that place the values on the grid; 0 or the error
// position of the first field that does not convert.
int ParseHeader(std::string_view header, SectionHeader& h) {
    h.type = Columns(header, 2, 4);
    if (!IsSectionType(h.type)) return 1;
    struct Field {
        std::size_t first, width;
        Extended* value;
    };
    const Field fields[] = {{6, 5, &h.rowStep},
                            {11, 5, &h.rowMax},
                            {16, 5, &h.colStep},
                            {21, 5, &h.colMax},
                            {51, 5, &h.angle}};
    for (const Field& f : fields)
        if (const int error = ParseFileNumber(Columns(header, f.first, f.width), *f.value))
            return error;
    return 0;
}

} // namespace

bool IsPopLASectionHeader(std::string_view line) {
    return IsSectionType(Columns(line, 2, 4));
}

namespace {

// Grid indices of a point in degrees, false when it lies off the grid's range.
bool GridPoint(Extended phi1, Extended PHI, Extended phi2, int& i1, int& iP, int& i2) {
    const Extended r1 = RoundHalfEven(phi1 / ODFGridStep);
    const Extended rP = RoundHalfEven(PHI / ODFGridStep);
    const Extended r2 = RoundHalfEven(phi2 / ODFGridStep);
    if (!(r1 >= 0 && r1 < ODFn_phi1Full && rP >= 0 && rP < ODFn_phiFull && r2 >= 0 &&
          r2 < ODFn_phi2Full))
        return false;
    i1 = static_cast<int>(r1);
    iP = static_cast<int>(rP);
    i2 = static_cast<int>(r2);
    return true;
}

struct SectionReader {
    core::TextLineReader& file;
    OrientationsRec& record;
    Integer count = 0;
    Extended lastPhi1 = 0;
    int failedRow = 0; // 0..18: the row of the section that stopped the reading

    // Reads the 19 rows of one section and the line after them; 0 or an error status.
    int ReadValues(const SectionHeader& h) {
        for (int r = 0; r < RowsPerSection; ++r) {
            failedRow = r;
            const std::string row = file.ReadLine();
            for (int c = 0; c < ValuesPerRow; ++c) {
                Extended value = 0;
                const std::string_view field =
                    Columns(row, 2 + static_cast<std::size_t>(c) * FieldWidth, FieldWidth);
                if (const int error = ParseFileNumber(field, value)) return error;
                const Extended PHI = r * h.rowStep;
                const Extended across = c * h.colStep;
                const Extended phi1 = HoldsPhi1Sections(h.type) ? h.angle : across;
                const Extended phi2 = HoldsPhi1Sections(h.type) ? across : h.angle;
                int i1 = 0, iP = 0, i2 = 0;
                if (!GridPoint(phi1, PHI, phi2, i1, iP, i2)) return 1;
                const int idx = GridIndex(i1, iP, i2);
                record.phi1[idx] = phi1;
                record.phi[idx] = PHI;
                record.phi2[idx] = phi2;
                record.ODF[idx] = value;
                lastPhi1 = phi1;
                ++count;
            }
        }
        file.ReadLine();
        return 0;
    }
};

// Sample class from the phi1 reached by the last section: a box that ends near 90
// needs orthorhombic sample symmetry, near 180 a diad along Z, 360 none.
void SetSampleSymmetry(OrientationsRec& record, Extended lastPhi1) {
    namespace symmetry = core::symmetry;
    if (lastPhi1 >= 80 && lastPhi1 < 95) record.SYMMETRY = symmetry::Orthorhombic;
    if (lastPhi1 >= 175 && lastPhi1 < 185) record.SYMMETRY = symmetry::MonoclinicDiadZ;
    if (lastPhi1 >= 180) record.SYMMETRY = symmetry::Triclinic;
}

void CopyGridPoint(OrientationsRec& record, int toI1, int fromI1, int iP, int i2) {
    record.ODF[GridIndex(toI1, iP, i2)] = record.ODF[GridIndex(fromI1, iP, i2)];
}

// Hexagonal files (phi2 0..60): the section phi1 = 180 (sample diad along Z) or 360
// (periodicity) repeats the section phi1 = 0. Returns the phi1 that bounds the box.
Extended CompleteHexagonalBox(OrientationsRec& record, Extended lastPhi1) {
    const int lastColumn = 60 / ODFGridStep;
    const int toI1 = lastPhi1 == 355 ? ODFn_phi1Full - 1 : (lastPhi1 == 175 ? 36 : -1);
    if (toI1 > 0)
        for (int iP = 0; iP < RowsPerSection; ++iP)
            for (int i2 = 0; i2 <= lastColumn; ++i2)
                CopyGridPoint(record, toI1, 0, iP, i2);
    record.Cryst.SYS = HexagonalClass;
    return lastPhi1 == 355 ? 360 : 180;
}

// A box phi1 0..85: the section phi1 = 90 from the symmetric equivalents of its points
// inside the box, copied where they are grid points, else interpolated (-1 where
// there is none).
void CompleteSection90(OrientationsRec& record, const SectionHeader& h) {
    const int i1 = 90 / ODFGridStep;
    const BoxSources box(record.Cryst.SYS, record.SYMMETRY, 85, h.rowMax, h.colMax);
    for (int iP = 1; iP < RowsPerSection; ++iP)
        for (int i2 = 0; i2 < ValuesPerRow; ++i2) {
            SetGridAngles(record, i1, iP, i2);
            const GridSource s = box.Source(i1, iP, i2);
            Extended& value = record.ODF[GridIndex(i1, iP, i2)];
            if (s.kind == GridSource::Exact)
                value = record.ODF[s.index];
            else if (s.kind == GridSource::Interpolated)
                value = box.Interpolate(record, s);
            else
                value = -1;
        }
}

// A section phi1 = 180 or 360 from the section phi1 = 0 (for 180 mirrored in phi2
// about 45 degrees); one point per row and column of the last section.
void CompleteFromSection0(OrientationsRec& record, const SectionHeader& h, int toI1,
                          bool mirrorPhi2, Integer& count) {
    for (int r = 0; r < RowsPerSection; ++r)
        for (int c = 0; c < ValuesPerRow; ++c) {
            const Extended PHI = r * h.rowStep;
            const Extended phi2 = c * h.colStep;
            int i1 = 0, iP = 0, i2 = 0;
            if (!GridPoint(ODFGridStep * toI1, PHI, phi2, i1, iP, i2)) continue;
            const int idx = GridIndex(i1, iP, i2);
            record.ODF[idx] = ODFGridValue(record, 0, PHI, mirrorPhi2 ? 90 - phi2 : phi2);
            record.phi1[idx] = ODFGridStep * toI1;
            record.phi[idx] = PHI;
            record.phi2[idx] = phi2;
            ++count;
        }
}

// Completes a box that stops one step short of 90, 180 or 360 degrees in phi1 and
// returns the phi1 that bounds the box afterwards.
Extended CompleteBox(OrientationsRec& record, const SectionHeader& h, Extended lastPhi1,
                     Integer& count) {
    if (h.colMax == 60) return CompleteHexagonalBox(record, lastPhi1);
    if (lastPhi1 == 85 && h.colMax == 90) {
        CompleteSection90(record, h);
        lastPhi1 = 90;
    }
    if (lastPhi1 == 175 && h.colMax == 90) {
        CompleteFromSection0(record, h, 36, true, count);
        lastPhi1 = 180;
    }
    if (lastPhi1 == 355) {
        CompleteFromSection0(record, h, ODFn_phi1Full - 1, false, count);
        lastPhi1 = 360;
    }
    return lastPhi1;
}

// Header or title and header both blank: the file ends here when nothing but blank
// lines follows.
bool OnlyBlankLinesLeft(core::TextLineReader& file) {
    while (!file.AtEnd())
        if (!IsBlank(file.ReadLine())) return false;
    return true;
}

} // namespace

ODFReadResult ReadPopLAODF(const std::string& fileName, OrientationsRec& record, int mode) {
    core::TextLineReader file(fileName);
    if (!file.IsOpen()) return ODFReadResult::CannotOpen(fileName);
    auto read = NewReadingRecord(record);
    SectionReader sections{file, *read};
    SectionHeader h;
    int sectionCount = 0;
    do {
        const std::string title = file.ReadLine();
        const std::string header = file.ReadLine();
        if (sectionCount > 0 && IsBlank(title) && IsBlank(header) && OnlyBlankLinesLeft(file))
            break;
        const std::string_view head = Columns(header, 1, HeaderWidth);
        if (head.find("PROJ") != std::string_view::npos) break;
        SectionHeader next;
        const int headerLine = SectionLines * sectionCount + 2;
        if (const int error = ParseHeader(head, next))
            return ODFReadResult::Refused("line " + std::to_string(headerLine) +
                                              " is no section header (" + PopLAHeaderExpected + ")",
                                          error);
        if (const int error = sections.ReadValues(next))
            return ODFReadResult::Refused("line " +
                                              std::to_string(headerLine + 1 + sections.failedRow) +
                                              " does not hold 19 values of 4 characters on the "
                                              "5-degree grid",
                                          error);
        h = next;
        ++sectionCount;
    } while (!file.AtEnd());
    if (sectionCount == 0) return ODFReadResult::Refused("the file holds no section");

    OrientationsRec& r = *read;
    SetSampleSymmetry(r, sections.lastPhi1);
    SetAllGridAngles(r);
    Integer count = sections.count;
    const Extended boxPhi1 = CompleteBox(r, h, sections.lastPhi1, count);
    r.ODFNUMP = count;
    r.maxphi1 = boxPhi1;
    r.maxphi = h.rowMax;
    r.maxphi2 = h.colMax;
    r.UseODF = true;
    // The rules hold for cubic crystals only; hexagonal files expand by operators.
    if (h.colMax == 60) mode = ExpandModeOperators;
    SetBoxGridCounts(r, r.maxphi1, r.maxphi, r.maxphi2);
    ExpandODF(r, mode, r.maxphi1, r.maxphi, r.maxphi2);
    SetFullGridLimits(r);
    CommitODFStore(r, record);
    return ODFReadResult::Success();
}

} // namespace kelvara::texture
