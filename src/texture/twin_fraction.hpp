// Twin fractions: the ODF-weighted amount of the grains that bring the normal of (hkl)
// into any measurement direction of an angular window, and of their twins, each
// relative to the ODF-weighted sum over the whole grid.
#pragma once

#include "core/declare.hpp"
#include "crystallography/twin_orientation.hpp"

namespace kelvara::texture {

// Measurement azimuth from W1 to W2 and tilt from W3 to W4, degrees, in steps of 5
// degrees (round((W2 - W1) / 5) + 1 azimuths); an end below its start gives no step.
struct TwinWindow {
    Extended W1 = 0, W2 = 355, W3 = 70, W4 = 90;
};

struct TwinSums {
    Extended parent = 0; // sum of ODF x sin PHI over the window's grains
    Extended twin = 0;   // the same over their twins
    long orientations = 0;
};

// For every direction of the window and the turns omega = 0, 5, ..., 180 degrees (37)
// about it: the grain g = DiffractionOrientation of the (hkl) normal, parent += ODFValue(g)
// sin PHI, and its twin T = R g (EulerFromMatrix), twin += ODFValue(T) sin PHI_T.
// The ODF value is 1 without an ODF in use.
TwinSums TwinFractionSums(const OrientationsRec& record, const hklarray& hkl,
                          const crystallography::TwinRotation& twin, const TwinWindow& window);

// The normaliser: the sum over the stored grid of ODF x sin PHI; 0 without an ODF in
// use, when the fractions have no meaning.
Extended ODFGridSum(const OrientationsRec& record);

} // namespace kelvara::texture
