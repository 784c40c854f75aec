/*
 * Keeps inverse trigonometry and real powers free of NaN for the inputs the header names, by
 * clamping or answering edge cases before calling the standard library; VectorAngle relies on
 * ArcCosine's clamping.
 */
#include "core/angle_functions.hpp"

#include <cmath>

namespace kelvara::core {

Extended ArcCosine(Extended x) {
    // The end points are answered first, because beyond them (1 - x)(1 + x) turns negative and its
    // square root would be NaN.
    if (x >= 1) return 0;
    if (x <= -1) return Pi;
    // Answers x = 0 without the division by |x| below.
    if (x == 0) return Pi / 2;
    // (1 - x)(1 + x) rather than 1 - x^2: 1 - x is exact near x = 1 (Sterbenz).
    const Extended t = std::atan(std::sqrt((1 - x) * (1 + x)) / std::fabs(x));
    // For x = -0.5, t = atan(sqrt(0.75) / 0.5) = pi/3, so the result is pi - pi/3 = 2pi/3.
    return x > 0 ? t : Pi - t;
}

bool IsCosine(Extended x) {
    return x >= -1 && x <= 1;
}

Extended ArcTangent2(Extended x, Extended y) {
    if (y == 0) return x >= 0 ? 0 : -Pi;
    if (x == 0) return y >= 0 ? Pi / 2 : -Pi / 2;
    const Extended t = std::atan(y / x);
    if (x > 0) return t;
    // For (x, y) = (-1, 1), atan(-1) = -pi/4, and adding pi gives 3pi/4.
    return y > 0 ? t + Pi : t - Pi;
}

bool TryRealPower(Extended base, Extended exponent, Extended& result) {
    result = 0;
    if (base == 0) return true;
    if (exponent == 0) {
        result = 1;
        return true;
    }
    if (base < 0) {
        if (std::trunc(exponent) != exponent) return false;
        result = std::pow(-base, exponent);
        // An odd whole exponent flips the sign: for base -2 and exponent 3, 3/2 is not whole, so 8
        // becomes -8; exponent 2 keeps 4.
        if (std::trunc(exponent / 2) != exponent / 2) result = -result;
        return true;
    }
    result = std::pow(base, exponent);
    return true;
}

Extended RealPower(Extended base, Extended exponent) {
    Extended result;
    // The success flag is dropped; on failure the result keeps the 0 that TryRealPower set.
    TryRealPower(base, exponent, result);
    return result;
}

Extended VectorAngle(const Tensor1& u, const Tensor1& v) {
    Extended uu = 0, vv = 0, uv = 0;
    for (int i = 1; i <= 3; ++i) {
        uu += u(i) * u(i);
        vv += v(i) * v(i);
        uv += u(i) * v(i);
    }
    if (uu == 0 || vv == 0) return 0;
    // ArcCosine takes a quotient just beyond +-1 as +-1, so antiparallel vectors give
    // pi rather than 0.
    return ArcCosine(uv / std::sqrt(uu) / std::sqrt(vv));
}

} // namespace kelvara::core
