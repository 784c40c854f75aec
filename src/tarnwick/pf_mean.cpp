#include "tarnwick/pf_mean.hpp"

#include "texture/pole_figure_area.hpp"

namespace kelvara::tarnwick {

Extended PoleFigureMean(const RawArray& values) {
    if (static_cast<int>(values.size()) < RawPFSlots) return 0;
    Extended mean = 0;
    for (int r = 0; r < RawRings; ++r) {
        Extended ring = 0;
        for (int j = 1; j < RawRingPoints; ++j)
            ring += values[RawIndex(r, j)];
        mean += texture::PoleFigureBandArea(90 - 5.0L * r) * ring / (RawRingPoints - 1);
    }
    return mean;
}

} // namespace kelvara::tarnwick
