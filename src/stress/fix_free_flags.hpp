// The boxes "Fix/free stresses, d0" of the worksheet by name: one type for the window,
// the worksheet file and the stress evaluation, so that no flag is found by position.
#pragma once

#include <array>

namespace kelvara::stress {

struct FixFreeFlags {
    // A ticked stress component (sample frame) or d0 is held at its start value.
    bool sig_xx = false, sig_yy = false, sig_zz = false;
    bool sig_yz = false, sig_xz = false, sig_xy = false;
    bool d0 = false;
    bool eps0 = false; // subtract each row's strain offset eps0
    bool operator==(const FixFreeFlags&) const = default;
};

// The order of the worksheet file's first line; its first seven are also the fit's
// parameters 1..7 (stresses xx, yy, zz, yz, xz, xy, then d0).
inline constexpr std::array<bool FixFreeFlags::*, 8> FixFreeFileOrder{
    &FixFreeFlags::sig_xx, &FixFreeFlags::sig_yy, &FixFreeFlags::sig_zz, &FixFreeFlags::sig_yz,
    &FixFreeFlags::sig_xz, &FixFreeFlags::sig_xy, &FixFreeFlags::d0,     &FixFreeFlags::eps0};

// The fixed flags of the fit's parameters 1..7 (element 0 unused), as SetFitParameters
// takes them.
inline std::array<bool, 8> FixedParameters(const FixFreeFlags& flags) {
    std::array<bool, 8> fixed{};
    for (int p = 1; p <= 7; ++p)
        fixed[p] = flags.*FixFreeFileOrder[p - 1];
    return fixed;
}

} // namespace kelvara::stress
