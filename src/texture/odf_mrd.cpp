#include "texture/odf_mrd.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

Extended ODFMeanIntensity(const OrientationsRec& record) {
    if (!HasODFArrays(record) || record.ODFNUMP < 1) return 1;
    const Extended step = core::DegToRad(ODFGridStep);
    // Trapezoidal weights: half weight at the ends 0 and 360 of phi1 and phi2; sin(PHI)
    // vanishes at both ends of PHI.
    const auto edge = [](int i, int last) { return i == 0 || i == last ? Extended(0.5) : 1; };
    Extended sum = 0, weights = 0;
    for (int iP = 0; iP < ODFn_phiFull; ++iP) {
        const Extended w = std::sin(iP * step);
        if (w <= 0) continue;
        for (int i1 = 0; i1 < ODFn_phi1Full; ++i1)
            for (int i2 = 0; i2 < ODFn_phi2Full; ++i2) {
                const Extended wt = w * edge(i1, ODFn_phi1Full - 1) * edge(i2, ODFn_phi2Full - 1);
                sum += wt * record.ODF[static_cast<std::size_t>(GridIndex(i1, iP, i2))];
                weights += wt;
            }
    }
    return weights > 0 ? sum / weights : 1;
}

} // namespace kelvara::texture
