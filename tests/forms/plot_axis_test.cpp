#include "forms/plot_axis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kelvara::Extended;
using namespace kelvara::forms;

namespace {

struct Case {
    Extended lo, hi;
    int maxTicks;
    Extended min, max, step;
    int decimals;
};

// Expected scales worked out by hand: the smallest step of {1, 2, 2.5, 5} x 10^k
// that covers the range with at most maxTicks ticks, ends on multiples of it.
TEST(PlotAxis, NiceScalesOfTypicalRanges) {
    const Case cases[] = {
        {0, 0.75L, 6, 0, 0.8L, 0.2L, 1},                     // sin^2(psi) up to 60 degrees
        {1.2745L, 1.2761L, 6, 1.2745L, 1.2765L, 0.0005L, 4}, // spacings in nm
        {-180, 260, 6, -200, 300, 100, 0},                   // stresses in MPa
        {0.21L, 0.0L, 5, 0, 0.3L, 0.1L, 1},                  // reversed ends
        {0, 0.9L, 5, 0, 1, 0.25L, 2},                        // a step of 2.5 needs 2 decimals
        {-2, 2, 5, -2, 2, 1, 0},                             // ends on ticks stay
        {3.2L, 3.2L, 6, 3.196L, 3.204L, 0.002L, 3},          // empty range widened by 1e-3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
        const AxisScale a = NiceAxis(c.lo, c.hi, c.maxTicks);
        const Extended eps = 1e-12L * std::fabs(c.max - c.min);
        EXPECT_NEAR(a.Step, c.step, eps);
        EXPECT_NEAR(a.Min, c.min, 1e-9L * c.step);
        EXPECT_NEAR(a.Max, c.max, 1e-9L * c.step);
        EXPECT_EQ(a.Decimals, c.decimals);
        ASSERT_GE(a.Ticks.size(), 2u);
        EXPECT_LE(static_cast<int>(a.Ticks.size()), c.maxTicks);
        EXPECT_EQ(a.Ticks.front(), a.Min);
        EXPECT_NEAR(a.Ticks.back(), a.Max, 1e-9L * c.step);
    }
}

TEST(PlotAxis, NonFiniteRangeAndPositions) {
    const AxisScale a = NiceAxis(std::numeric_limits<Extended>::quiet_NaN(), 1, 6);
    EXPECT_EQ(a.Min, 0);
    EXPECT_EQ(a.Max, 1);
    const AxisScale b = NiceAxis(0, 0.8L, 5);
    EXPECT_EQ(AxisPosition(b, 0, 100, 500), 100);
    EXPECT_NEAR(AxisPosition(b, 0.8L, 100, 500), 500, 1e-12L);
    EXPECT_NEAR(AxisPosition(b, 0.2L, 400, 0), 300, 1e-12L) << "a span may run backwards (y up)";
}

} // namespace
