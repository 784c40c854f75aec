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

TEST(CompleteCubicZone, ValuesTheFileGaveStayAndMissingOnesComeFromTheZone) {
    // Outside the zone (PHI >= 55, PHI > Phic) every other point holds no value.
    OrientationsRec r;
    FillBox(
        r,
        [](Extended phi1, Extended PHI, Extended phi2) {
            const bool outside = PHI >= 55 && PHI > Phic(phi2);
            return outside && static_cast<int>(phi1 + PHI + phi2) % 10 == 0
                       ? Extended(0)
                       : CubicOrthoODF(phi1, PHI, phi2);
        },
        90, 90, 90);
    CompleteCubicZone(r);
    // A missing point takes f exactly where its equivalent in the zone is a grid point;
    // elsewhere the interpolation may meet missing corners of the cell, so only a value
    // is asked for.
    int filled = 0, copied = 0;
    for (int i = 0; i <= 18; ++i)
        for (int j = 0; j <= 18; ++j)
            for (int k = 0; k <= 18; ++k) {
                const Extended f = CubicOrthoODF(5 * i, 5 * j, 5 * k);
                const Extended v = r.ODF[GridIndex(i, j, k)];
                const bool missing = j >= 11 && 5 * j > Phic(5 * k) && (i + j + k) % 2 == 0;
                if (!missing) {
                    ASSERT_EQ(v, f);
                } else {
                    EXPECT_NE(v, 0);
                    ++filled;
                    copied += std::fabs(v - f) < 1e-15L;
                }
            }
    EXPECT_GT(filled, 0);
    EXPECT_GT(copied, 0) << "some equivalents in the zone are grid points";
}

} // namespace
