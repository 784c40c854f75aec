#include "texture/random_orientation_set.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"

namespace kelvara::texture {

namespace {

// Fixed so that the sets never change between builds; n is added so that the sets of
// different sizes are not prefixes of one another.
constexpr std::uint64_t BaseSeed = 0x5eed'0f'50'3a11'0001ULL;

// The upper 53 bits of a raw 64-bit draw as a number in [0, 1): exact in long double
// and the same on every platform.
Extended UnitInterval(std::mt19937_64& generator) {
    return static_cast<Extended>(generator() >> 11) * 0x1p-53L;
}

// Rotation matrix of the unit quaternion (w, x, y, z).
Tensor2 QuaternionMatrix(Extended w, Extended x, Extended y, Extended z) {
    Tensor2 r;
    r(1, 1) = 1 - 2 * (y * y + z * z);
    r(1, 2) = 2 * (x * y - w * z);
    r(1, 3) = 2 * (x * z + w * y);
    r(2, 1) = 2 * (x * y + w * z);
    r(2, 2) = 1 - 2 * (x * x + z * z);
    r(2, 3) = 2 * (y * z - w * x);
    r(3, 1) = 2 * (x * z - w * y);
    r(3, 2) = 2 * (y * z + w * x);
    r(3, 3) = 1 - 2 * (x * x + y * y);
    return r;
}

// Shoemake: with u1, u2, u3 uniform on [0, 1), the quaternion
// (sqrt(1-u1) sin 2pi u2, sqrt(1-u1) cos 2pi u2, sqrt(u1) sin 2pi u3, sqrt(u1) cos 2pi u3)
// is uniform on the unit sphere of R^4, hence its rotation uniform on SO(3).
Tensor2 UniformRotation(std::mt19937_64& generator) {
    constexpr Extended twoPi = 2 * std::numbers::pi_v<Extended>;
    const Extended u1 = UnitInterval(generator);
    const Extended u2 = UnitInterval(generator);
    const Extended u3 = UnitInterval(generator);
    const Extended a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return QuaternionMatrix(a * std::sin(twoPi * u2), a * std::cos(twoPi * u2),
                            b * std::sin(twoPi * u3), b * std::cos(twoPi * u3));
}

std::string GrainLine(const EulerAnglesRec& e) {
    char line[96];
    std::snprintf(line, sizeof line, "%10.4Lf %10.4Lf %10.4Lf %8.4f\n", core::RadToDeg(e.phi1),
                  core::RadToDeg(e.phi), core::RadToDeg(e.phi2), 1.0);
    return line;
}

} // namespace

std::string RandomOrientationFileName(int n) {
    return "random" + std::to_string(n) + ".wts";
}

std::vector<EulerAnglesRec> RandomOrientationSet(int n) {
    std::mt19937_64 generator(BaseSeed + static_cast<std::uint64_t>(n));
    std::vector<EulerAnglesRec> set;
    set.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int j = 0; j < n; ++j)
        set.push_back(crystallography::EulerFromMatrix(UniformRotation(generator)));
    return set;
}

std::string RandomOrientationSetText(int n) {
    // Line 4 names the angle convention (B: Bunge) and the grain count, as grain lists do.
    std::string text = "Random orientations, uniform on SO(3)\n"
                       "phi1, PHI, phi2 in degrees and weight\n"
                       "made by the program's own generator\n"
                       "B " +
                       std::to_string(n) + "\n";
    for (const EulerAnglesRec& e : RandomOrientationSet(n))
        text += GrainLine(e);
    return text;
}

} // namespace kelvara::texture
