#include "core/direction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "core/tensor_ops.hpp"

using namespace kelvara;
using core::Degrees;
using core::Direction;
using core::Radians;

namespace {

// A bare number is no angle, radians never pass for degrees, and degrees become
// radians only through the conversion.
static_assert(!std::is_convertible_v<Extended, Radians>);
static_assert(!std::is_convertible_v<Extended, Degrees>);
static_assert(!std::is_convertible_v<Radians, Degrees>);
static_assert(std::is_convertible_v<Degrees, Radians>);
// The stress factors take a direction, not two angles in some order.
static_assert(!std::is_invocable_v<decltype(&core::StressFactors), const Tensor4&, Extended,
                                   Extended>);

TEST(Direction, DegreesBecomeRadiansAndBack) {
    constexpr Extended Pi = 3.141592653589793238462643383279502884L;
    const struct Case {
        Extended degrees, radians;
    } cases[] = {{0, 0}, {180, Pi}, {-90, -Pi / 2}, {45, Pi / 4}, {720, 4 * Pi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Radians r = Degrees(c.degrees);
        EXPECT_NEAR(r.Value(), c.radians, 4e-19L * (1 + std::fabs(c.radians)));
        EXPECT_NEAR(r.InDegrees().Value(), c.degrees, 1e-16L * (1 + std::fabs(c.degrees)));
    }
}

// phi is the azimuth from x towards y, psi the tilt from z: phi 90, psi 90 is y;
// phi 0, psi 90 is x; psi 0 is z whatever phi; phi 45, psi 60 has x = y and z = 1/2.
TEST(Direction, UnitVectorFollowsAzimuthAndTilt) {
    const struct Case {
        Extended phi, psi, x, y, z;
    } cases[] = {
        {90, 90, 0, 1, 0},
        {0, 90, 1, 0, 0},
        {123, 0, 0, 0, 1},
        {45, 60, std::sqrt(3.0L / 8), std::sqrt(3.0L / 8), 0.5L},
        {180, 180, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phi " << c.phi << ", psi " << c.psi);
        const Tensor1 n = Direction{.phi = Degrees(c.phi), .psi = Degrees(c.psi)}.UnitVector();
        EXPECT_NEAR(n(1), c.x, 1e-18L);
        EXPECT_NEAR(n(2), c.y, 1e-18L);
        EXPECT_NEAR(n(3), c.z, 1e-18L);
    }
}

} // namespace
