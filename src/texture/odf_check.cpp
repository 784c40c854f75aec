/*
 * Finds the grid points that the symmetry expansion left at the -1 mark and phrases them as a
 * question for the user. FindODFGaps counts the marks and keeps the angles of the first one in i1,
 * iP, i2 order, and ODFGapQuestion builds its text from that count and those angles.
 */
#include "texture/odf_check.hpp"

#include "core/number_format.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

ODFGaps FindODFGaps(const OrientationsRec& record) {
    ODFGaps gaps;
    if (!HasODFArrays(record)) return gaps;
    for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
        for (int iP = 0; iP < ODFn_phiFull; ++iP)
            for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                if (record.ODF[static_cast<std::size_t>(GridIndex(i1, iP, i2))] != NoEquivalentMark)
                    continue;
                // The post-increment tests the count before this gap, so only the first gap sets
                // the angles.
                if (gaps.count++ == 0) {
                    gaps.phi1 = ODFGridStep * i1;
                    gaps.PHI = ODFGridStep * iP;
                    gaps.phi2 = ODFGridStep * i2;
                }
            }
    return gaps;
}

std::string ODFGapQuestion(const ODFGaps& gaps) {
    std::string where = "(phi1, PHI, phi2) = (" + core::FloatToStr(gaps.phi1) + ", " +
                        core::FloatToStr(gaps.PHI) + ", " + core::FloatToStr(gaps.phi2) +
                        ") degrees";
    // Three gaps read "and 2 more grid points"; two read "and 1 more grid point".
    if (gaps.count > 1)
        where += " and " + std::to_string(gaps.count - 1) + " more grid point" +
                 (gaps.count > 2 ? "s" : "");
    return "The ODF has no value at " + where +
           ": the file holds no orientation equivalent to them under the crystal and sample "
           "symmetry. Check the crystal and sample symmetry. Use this ODF all the same?";
}

} // namespace kelvara::texture
