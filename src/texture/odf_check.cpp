#include "texture/odf_check.hpp"

#include <string>

#include "core/number_format.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

std::string GridPointText(int i1, int iP, int i2) {
    return "[phi1,phi,phi2]=[" + core::FormatIntWidth(i1, 0) + "," + core::FormatIntWidth(iP, 0) +
           "," + core::FormatIntWidth(i2, 0) + "]";
}

bool EndsScan(Answer a) {
    return a == Answer::Yes || a == Answer::NoToAll;
}

} // namespace

Answer CheckODF(OrientationsRec& record, const YesNoAllQuestion& ask) {
    if (!HasODFArrays(record) || !ask) return Answer::None;
    record.ODFNUMP = ODFGridPoints;
    const Extended* f = record.ODF.begin();
    Answer last = Answer::None;
    for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
        for (int iP = 0; iP < ODFn_phiFull; ++iP)
            for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                const int idx = GridIndex(i1, iP, i2);
                if (f[idx] == 0) {
                    last = ask("ODF has zero intensity for " + GridPointText(i1, iP, i2) +
                               ". Check sample symmetry. Exit now?");
                    if (EndsScan(last)) return last;
                }
                if (idx >= 1 && f[idx] == f[idx - 1]) {
                    last = ask("ODF has equal intensities for " + GridPointText(i1, iP, i2) +
                               " and the preceeding value. Check sample symmetry. Exit now? "
                               "Click No (to all) to continue (recommended).");
                    if (EndsScan(last)) return last;
                }
            }
    return last;
}

} // namespace kelvara::texture
