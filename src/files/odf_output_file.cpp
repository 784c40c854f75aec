/*
 * Turns a record's ODF store into the text of one of the four layouts. ODFFileText picks the
 * builder by layout. The column and equivalents builders walk the stored points in index order and
 * report progress. The section builder reads the grid in 5-degree steps through texture::GridIndex
 * and reports none. The equivalents builder also asks crystallography for the symmetric
 * equivalents of each point and looks up the ODF value at each one that falls inside the 90-degree
 * cube.
 */
#include "files/odf_output_file.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "crystallography/equivalent_positions.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::files {

namespace {

using core::FormatWidth;

// Angles that lie in the cube of 90 degrees up to the rounding of an equivalent.
constexpr Extended CubeEdge = 90 + 1e-9L;

std::string ColumnsText(const OrientationsRec& r, const WriteProgress& progress) {
    std::string text = "phi1\tPhi\tphi2\tvalue\n";
    // The field widths plus separators add up to 30 characters per line, so 34 bytes a point
    // leaves a little slack and saves repeated growth of the text.
    text.reserve(static_cast<std::size_t>(r.ODFNUMP) * 34);
    for (Integer k = 0; k < r.ODFNUMP; ++k) {
        const auto i = static_cast<std::size_t>(k);
        text += FormatWidth(r.phi1[i], 6, 1) + '\t' + FormatWidth(r.phi[i], 6, 1) + '\t' +
                FormatWidth(r.phi2[i], 6, 1) + '\t' + FormatWidth(r.ODF[i], 8, 5) + '\n';
        // Progress fires once per ODFSectionSize points, starting at k = 0 with fraction 0; it
        // never reports 1 itself.
        if (progress && k % texture::ODFSectionSize == 0)
            progress(Extended(k) / static_cast<Extended>(r.ODFNUMP));
    }
    return text;
}

// Sections phi1 = 0 .. 5 * lastSection of the 90-degree box of PHI and phi2.
std::string SectionsText(const OrientationsRec& r, int lastSection) {
    std::string text;
    // Each section is 19 rows of 19 values. lastSection 18 gives 19 × 19 = 361 lines, and 36 gives
    // 37 × 19 = 703.
    for (int i1 = 0; i1 <= lastSection; ++i1)
        for (int iP = 0; iP <= 18; ++iP) {
            text += ' ';
            for (int i2 = 0; i2 <= 18; ++i2)
                text += FormatWidth(r.ODF[static_cast<std::size_t>(texture::GridIndex(i1, iP, i2))],
                                    8, 5);
            text += '\n';
        }
    return text;
}

bool InCube(Extended phi1, Extended PHI, Extended phi2) {
    // The tolerance in CubeEdge lets an equivalent computed as, say, 90.0000000001 still count as
    // 90.
    return phi1 <= CubeEdge && PHI <= CubeEdge && phi2 <= CubeEdge;
}

void AppendGroup(std::string& line, Extended phi1, Extended PHI, Extended phi2, Extended value) {
    line += FormatWidth(phi1, 5, 1) + '\t' + FormatWidth(PHI, 5, 1) + '\t' +
            FormatWidth(phi2, 5, 1) + '\t' + FormatWidth(value, 6, 2) + '\t';
}

std::string EquivalentsText(const OrientationsRec& r, const WriteProgress& progress) {
    std::string text;
    for (Integer k = 0; k < r.ODFNUMP; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!InCube(r.phi1[i], r.phi[i], r.phi2[i])) continue;
        std::string line;
        AppendGroup(line, r.phi1[i], r.phi[i], r.phi2[i], r.ODF[i]);
        // An index for which SymmetricEquivalent returns no angles is skipped like one outside the
        // cube, so lines differ in their number of groups.
        for (int n = 1; n <= 96; ++n) {
            const auto e = crystallography::SymmetricEquivalent(n, r.phi1[i], r.phi[i], r.phi2[i]);
            if (!e || !InCube(e->phi1, e->PHI, e->phi2)) continue;
            // The equivalents of a grid point are grid points: the stored value there.
            AppendGroup(line, e->phi1, e->PHI, e->phi2,
                        texture::InterpolateODF(r, e->phi1, e->PHI, e->phi2));
        }
        text += line + '\n';
        if (progress && k % texture::ODFSectionSize == 0)
            progress(Extended(k) / static_cast<Extended>(r.ODFNUMP));
    }
    return text;
}

} // namespace

std::string ODFFileText(const OrientationsRec& record, ODFLayout layout,
                        const WriteProgress& progress) {
    switch (layout) {
    case ODFLayout::Columns:
        return ColumnsText(record, progress);
    case ODFLayout::Cube90:
        return SectionsText(record, 18);
    case ODFLayout::Box180:
        return SectionsText(record, 36);
    case ODFLayout::CubeOrthoEquivalents:
        return EquivalentsText(record, progress);
    }
    // Reached only for a layout value outside the four named ones; the text is then empty.
    return {};
}

} // namespace kelvara::files
