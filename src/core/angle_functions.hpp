// Angle and power functions shared by the crystallographic, texture and plasticity
// code. Angles are in radians.
#pragma once

#include "core/declare.hpp"

namespace kelvara::core {

inline constexpr Extended Pi = 3.141592653589793238462643383279502884L;

inline constexpr Extended DegToRad(Extended degrees) {
    return degrees * (Pi / 180);
}
inline constexpr Extended RadToDeg(Extended radians) {
    return radians * (180 / Pi);
}

// Arc cosine in [0, pi], formed as arctan(sqrt(1 - x^2) / x) (pi minus that for x < 0,
// exactly pi/2 for x = 0). A cosine beyond +-1 (rounding of a dot product, or a
// matrix that is not quite a rotation) is taken as +-1, so the result is never NaN.
Extended ArcCosine(Extended x);

// True when x is a cosine, i.e. lies in [-1, 1]; lets a caller report an argument
// that ArcCosine had to take as +-1.
bool IsCosine(Extended x);

// Angle of the point (x, y) in [-pi, pi): -pi (not +pi) on the negative x axis,
// 0 for the origin.
Extended ArcTangent2(Extended x, Extended y);

// base to the power exponent. 0 for base 0 (whatever the exponent); 1 for exponent 0;
// a negative base with a whole exponent gives the signed power (-2)^3 = -8.
// A negative base with a fractional exponent has no real power: the result is 0, and
// TryRealPower tells the caller so.
Extended RealPower(Extended base, Extended exponent);

// As RealPower; false (result 0) for a negative base with a fractional exponent.
bool TryRealPower(Extended base, Extended exponent, Extended& result);

// Angle in [0, pi] between two Cartesian vectors; 0 when either has zero length.
Extended VectorAngle(const Tensor1& u, const Tensor1& v);

} // namespace kelvara::core
