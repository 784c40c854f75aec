/*
 * Combines two pole figures point by point over indices 1..RawPFCount, writing the result into
 * RawPF; subtraction first divides each figure by its one-m.r.d. intensity.
 */
#include "tarnwick/pf_combination.hpp"

namespace kelvara::tarnwick {

void AddPoleFigures(RawArray& RawPF, const RawArray& FirstPF) {
    for (int i = 1; i <= RawPFCount; ++i)
        RawPF[i] = FirstPF[i] + RawPF[i];
}

void SubtractPoleFigures(RawArray& RawPF, const RawArray& FirstPF, Extended firstMrd,
                         Extended lastMrd) {
    for (int i = 1; i <= RawPFCount; ++i)
        RawPF[i] = DifferenceScale * (FirstPF[i] / firstMrd - RawPF[i] / lastMrd);
}

} // namespace kelvara::tarnwick
