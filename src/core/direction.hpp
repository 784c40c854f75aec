// Angles that carry their unit, and a direction given by its azimuth phi and tilt psi.
// A bare number is neither Degrees nor Radians (the constructors are explicit); Degrees
// turn into Radians by the one conversion below, never the other way silently. A
// Direction holds phi before psi, as the worksheet, the records and the files do; built
// with designated initializers, Direction{.phi = ..., .psi = ...}, the reversed order
// does not compile, and a function that takes a Direction cannot have its two angles
// swapped by a caller.
#pragma once

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/declare.hpp"

namespace kelvara::core {

class Degrees {
public:
    constexpr explicit Degrees(Extended value) : value_(value) {}
    constexpr Extended Value() const { return value_; }

private:
    Extended value_;
};

class Radians {
public:
    constexpr Radians() = default;
    constexpr explicit Radians(Extended value) : value_(value) {}
    // Degrees x pi / 180: a conversion that cannot be forgotten.
    constexpr Radians(Degrees degrees) : value_(DegToRad(degrees.Value())) {}
    constexpr Extended Value() const { return value_; }
    constexpr Degrees InDegrees() const { return Degrees(RadToDeg(value_)); }

private:
    Extended value_ = 0;
};

// A direction in a Cartesian frame (sample or crystal, as its user says): azimuth phi
// from x towards y, tilt psi from z.
struct Direction {
    Radians phi, psi;
    // (sin psi cos phi, sin psi sin phi, cos psi).
    Tensor1 UnitVector() const {
        const Extended p = phi.Value(), s = psi.Value();
        return {{std::sin(s) * std::cos(p), std::sin(s) * std::sin(p), std::cos(s)}};
    }
};

// The pole angles of a record (radians) as a direction.
inline Direction DirectionOf(const PolarAnglesRec& angles) {
    return {.phi = Radians(angles.phi), .psi = Radians(angles.psi)};
}

} // namespace kelvara::core
