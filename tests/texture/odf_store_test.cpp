#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "support/allocation_counter.hpp"
#include "texture/odf_store.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

// Rounding of a handful of long double operations on values up to ~1e7.
constexpr Extended kRel = 64 * std::numeric_limits<Extended>::epsilon();

// A trilinear function of the three angles (degrees): trilinear interpolation on any
// grid reproduces it exactly, so ODFValue must return it to rounding.
Extended Trilinear(Extended a, Extended b, Extended c) {
    return 3 + 0.5L * a - 0.25L * b + 0.125L * c + 1e-3L * a * b - 2e-3L * b * c + 5e-4L * a * c +
           1e-5L * a * b * c;
}

TEST(ODFValue, WithoutAnODFInUseIsOneEverywhere) {
    OrientationsRec empty; // ODFNUMP = 0: the start-up state
    OrientationsRec switchedOff;
    FillBox(switchedOff, [](Extended, Extended, Extended) { return Extended(7); });
    switchedOff.UseODF = false;
    OrientationsRec inconsistent; // says it holds an ODF but has no store
    inconsistent.ODFNUMP = ODFGridPoints;
    inconsistent.UseODF = true;
    for (const OrientationsRec* r : {&empty, &switchedOff, &inconsistent})
        for (Extended a : {0.0L, 0.3L, 2.0L, 6.2L}) {
            EXPECT_EQ(ODFValue(*r, a, a / 2, a), 1);
            EXPECT_EQ(ODFValue(*r, -a, 4 * a, 10 * a), 1);
        }
}

TEST(ODFValue, ReproducesATrilinearFunctionAtArbitraryAngles) {
    OrientationsRec r;
    FillBox(r, Trilinear);
    std::srand(11);
    for (int n = 0; n < 2000; ++n) {
        const Extended a = 360.0L * std::rand() / RAND_MAX;
        const Extended b = 180.0L * std::rand() / RAND_MAX;
        const Extended c = 360.0L * std::rand() / RAND_MAX;
        SCOPED_TRACE(::testing::Message() << double(a) << " " << double(b) << " " << double(c));
        const Extended expected = Trilinear(a, b, c);
        EXPECT_NEAR(ODFValue(r, Rad(a), Rad(b), Rad(c)), expected, kRel * 1e3L);
    }
}

TEST(ODFValue, UpperEdgesAreMovedJustBelowTheLargestAngle) {
    // Every grid point holds its phi2 in degrees.
    OrientationsRec r;
    FillBox(r, [](Extended, Extended, Extended phi2) { return phi2; });
    // Midway between the grid angles 5 and 10.
    EXPECT_NEAR(ODFValue(r, Rad(40), Rad(60), Rad(7.5L)), 7.5L, 1e-15L);
    // phi2 = 360 equals maxphi2 and is read at 360 - 1e-5 (the value is linear in phi2).
    // Rad(360) reaches exactly 360 again after the conversion back to degrees.
    ASSERT_EQ(Rad(360) * (180 / kPi), 360);
    EXPECT_NEAR(ODFValue(r, Rad(40), Rad(60), Rad(360)), 360 - 1e-5L, 1e-12L);
    // Beyond the limits: 359.9999 and 179.9999.
    OrientationsRec byPhi;
    FillBox(byPhi, [](Extended, Extended PHI, Extended) { return PHI; });
    byPhi.maxphi = 500; // no exact match: the second clamp acts
    EXPECT_NEAR(ODFValue(byPhi, 0, Rad(180), 0), 179.9999L, 1e-12L);
}

TEST(ODFValue, ConstantStoreIsThatConstantEverywhere) {
    OrientationsRec r;
    FillBox(r, [](Extended, Extended, Extended) { return Extended(2.5); });
    for (Extended a : {0.0L, 1.0L, 3.14L, 6.28318L})
        for (Extended b : {0.0L, 0.7L, 3.14159L})
            EXPECT_EQ(ODFValue(r, a, b, 2 * a / 3), 2.5L);
}

TEST(ODFValue, AnglesOutsideTheRangesAreTakenToTheSameOrientation) {
    // (phi1, -PHI, phi2) is the orientation (phi1 + 180, PHI, phi2 + 180), and phi1,
    // phi2 are periodic in 360 degrees: g = Rz(phi2) Rx(PHI) Rz(phi1).
    OrientationsRec r;
    FillBox(r, Trilinear);
    struct Case {
        Extended phi1, PHI, phi2;    // given (degrees)
        Extended ephi1, ePHI, ephi2; // the same orientation in range
    } cases[] = {
        {-30, 40, 50, 330, 40, 50},  {30, 40, -50, 30, 40, 310},   {400, 40, 50, 40, 40, 50},
        {30, -40, 50, 210, 40, 230}, {30, 200, 50, 210, 160, 230}, {-100, -10, 725, 80, 10, 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << double(c.phi1) << " " << double(c.PHI) << " " << double(c.phi2));
        EXPECT_NEAR(ODFValue(r, Rad(c.phi1), Rad(c.PHI), Rad(c.phi2)),
                    Trilinear(c.ephi1, c.ePHI, c.ephi2), 1e-12L);
    }
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_TRUE(std::isnan(ODFValue(r, nan, 0, 0)));
    EXPECT_TRUE(std::isnan(ODFValue(r, 0, std::numeric_limits<Extended>::infinity(), 0)));
}

TEST(ODFValue, AllocatesNothing) {
    OrientationsRec r;
    FillBox(r, Trilinear);
    Extended sum = 0;
    const long before = kelvara::testing::AllocationCount.load();
    for (int n = 0; n < 1000; ++n)
        sum += ODFValue(r, n * 0.006L, n * 0.003L, n * 0.0061L);
    EXPECT_EQ(kelvara::testing::AllocationCount.load(), before);
    EXPECT_GT(sum, 0);
}

TEST(ODFGridValue, ReadsGridPointsAndWrapsOnePeriod) {
    OrientationsRec r;
    FillBox(r, [](Extended a, Extended b, Extended c) { return a * 1e6L + b * 1e3L + c; });
    struct Case {
        Extended phi1, PHI, phi2;
        Extended expected; // the code a*1e6 + b*1e3 + c of the grid point meant
    } cases[] = {
        {10, 20, 30, 10e6L + 20e3L + 30},
        {-5, 20, 30, 355e6L + 20e3L + 30}, // one period added
        {10, 20, -30, 10e6L + 20e3L + 330},
        {365, 20, 30, 5e6L + 20e3L + 30},   // one period removed
        {10, -20, 30, 10e6L + 160e3L + 30}, // PHI wraps by 180
        {360, 180, 360, 360e6L + 180e3L + 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << double(c.phi1) << " " << double(c.PHI) << " " << double(c.phi2));
        EXPECT_EQ(ODFGridValue(r, c.phi1, c.PHI, c.phi2), c.expected);
    }
    // Beyond one period, or not a number: no grid point, no value.
    EXPECT_EQ(ODFGridValue(r, 800, 20, 30), 0);
    EXPECT_EQ(ODFGridValue(r, std::numeric_limits<Extended>::quiet_NaN(), 20, 30), 0);
    OrientationsRec empty;
    EXPECT_EQ(ODFGridValue(empty, 10, 20, 30), 0);
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(0.5L), 0);
    EXPECT_EQ(RoundHalfEven(1.5L), 2);
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(-0.5L), 0);
    EXPECT_EQ(RoundHalfEven(-1.5L), -2);
    EXPECT_EQ(RoundHalfEven(2.4999L), 2);
    EXPECT_EQ(RoundHalfEven(2.5001L), 3);
}

TEST(NewODFStore, GivesAFreshStoreAndLeavesSharedArraysToTheirOtherHolders) {
    OrientationsRec r;
    FillBox(r, [](Extended, Extended, Extended) { return Extended(4); });
    DataVector otherHolder = r.ODF;
    NewODFStore(r);
    EXPECT_FALSE(r.ODF.SharesWith(otherHolder));
    EXPECT_EQ(otherHolder[GridIndex(3, 4, 5)], 4);
    EXPECT_EQ(r.ODF[GridIndex(3, 4, 5)], 0);
    ASSERT_EQ(r.ODF.size(), ODFArrayLength);
    EXPECT_EQ(r.phi1[GridIndex(72, 36, 72)], 360);
    EXPECT_EQ(r.phi[GridIndex(72, 36, 72)], 180);
    EXPECT_EQ(r.phi2[GridIndex(3, 4, 5)], 25);
}

TEST(NewODFStore, StartsFromZerosAndGridAnglesAfterEarlierStoresWereWrittenAndReleased) {
    // The memory of released stores is used again: none of their contents may show.
    for (int round = 0; round < 3; ++round) {
        {
            std::array<OrientationsRec, 3> earlier;
            for (OrientationsRec& e : earlier) {
                NewODFStore(e);
                for (DataVector* a : {&e.ODF, &e.phi1, &e.phi, &e.phi2})
                    std::fill(a->begin(), a->end(), Extended(7.25L));
            }
        }
        OrientationsRec r;
        NewODFStore(r);
        ASSERT_TRUE(HasODFArrays(r));
        for (int idx = 0; idx < ODFGridPoints; ++idx) {
            const int i1 = idx / ODFSectionSize, iP = idx % ODFSectionSize / ODFn_phi2Full,
                      i2 = idx % ODFn_phi2Full;
            ASSERT_EQ(r.ODF[idx], 0) << idx;
            ASSERT_EQ(r.phi1[idx], ODFGridStep * i1) << idx;
            ASSERT_EQ(r.phi[idx], ODFGridStep * iP) << idx;
            ASSERT_EQ(r.phi2[idx], ODFGridStep * i2) << idx;
        }
    }
}

} // namespace
