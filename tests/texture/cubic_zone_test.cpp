#include <gtest/gtest.h>

#include <cmath>

#include "texture/cubic_zone.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

TEST(Phic, BoundaryOfTheCubicZone) {
    // arctan(1 / cos phi2): 45 degrees at phi2 = 0 and 90, arctan(sqrt 2) at 45.
    EXPECT_NEAR(Phic(0), 45, 1e-15L);
    EXPECT_NEAR(Phic(90), 45, 1e-15L);
    EXPECT_NEAR(Phic(45), std::atan(std::sqrt(2.0L)) * 180 / kPi, 1e-15L);
    for (int phi2 = 0; phi2 <= 90; phi2 += 5) {
        EXPECT_NEAR(Phic(phi2), Phic(90 - phi2), 1e-15L);
        EXPECT_GE(Phic(phi2), 45 - 1e-15L);
        EXPECT_LE(Phic(phi2), 54.7357L);
    }
}

TEST(CompleteCubicZone, PointsInsideTheZoneKeepTheirValuesOutsideTakeTheirEquivalents) {
    OrientationsRec r;
    FillBox(r, CubicOrthoODF, 90, 90, 90);
    CompleteCubicZone(r);
    // Trilinear interpolation bound (h^2 / 8) * 3 * 9.6 with h = 5 degrees (see the
    // derivative bound of CubicOrthoODF in odf_expansion_test.cpp).
    const Extended h = Rad(5);
    const Extended bound = h * h / 8 * 3 * 9.6L;
    int replaced = 0;
    for (int i = 0; i <= 18; ++i)
        for (int j = 0; j <= 18; ++j)
            for (int k = 0; k <= 18; ++k) {
                const Extended f = CubicOrthoODF(5 * i, 5 * j, 5 * k);
                const Extended v = r.ODF[GridIndex(i, j, k)];
                if (j < 11 || 5 * j <= Phic(5 * k)) {
                    ASSERT_EQ(v, f);
                } else {
                    EXPECT_NEAR(v, f, bound);
                    replaced += v != f;
                }
            }
    EXPECT_GT(replaced, 0);
}

TEST(CompleteCubicZone, ReplacesGarbageOutsideTheZone) {
    // A store that is right inside the zone and wrong outside it.
    OrientationsRec r;
    FillBox(
        r,
        [](Extended phi1, Extended PHI, Extended phi2) {
            return PHI >= 55 && PHI > Phic(phi2) ? Extended(100) : CubicOrthoODF(phi1, PHI, phi2);
        },
        90, 90, 90);
    CompleteCubicZone(r);
    EXPECT_LT(std::fabs(r.ODF[GridIndex(10, 18, 0)] - CubicOrthoODF(50, 90, 0)), 0.1L);
}

} // namespace
