#include "tarnwick/pf_combination.hpp"

#include <algorithm>

namespace kelvara::tarnwick {

Extended CombinePoleFigures(RawArray& RawPF, const RawArray& FirstPF, bool add) {
    const Extended sign = add ? 1 : -1;
    for (int i = 1; i <= RawPFCount; ++i)
        RawPF[i] = sign * RawPF[i] + FirstPF[i];
    const Extended m = *std::min_element(RawPF.begin() + 1, RawPF.begin() + RawPFCount + 1);
    if (!(m < 0)) return 0;
    for (int i = 1; i <= RawPFCount; ++i)
        RawPF[i] -= m;
    return -m;
}

} // namespace kelvara::tarnwick
