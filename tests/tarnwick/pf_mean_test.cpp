#include "tarnwick/pf_mean.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tarnwick/epf_file.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

constexpr Extended Pi = 3.14159265358979323846L;

Extended Cos(Extended degrees) {
    return std::cos(degrees * Pi / 180);
}

// Means over the hemisphere of functions of chi = 90 - Y and phi = X. The closed
// forms are the integrals of f sin(chi) dchi dphi / 2 pi; the grid takes each ring as
// its 5-degree band, a midpoint rule whose error is of order (5 deg)^2 / 24 = 3e-4 of
// the curvature, so 2e-3 covers it. Constants and azimuthal cosines are exact.
TEST(PoleFigureMean, HemisphereMeansOfKnownFigures) {
    struct Case {
        const char* name;
        Extended (*f)(Extended y, Extended x);
        Extended mean, tolerance;
    } cases[] = {
        {"constant", [](Extended, Extended) { return 137.0L; }, 137, 1e-15L * 137},
        {"cos chi", [](Extended y, Extended) { return Cos(90 - y); }, 0.5L, 2e-3L},
        {"cos^2 chi", [](Extended y, Extended) { return Cos(90 - y) * Cos(90 - y); }, 1 / 3.0L,
         2e-3L},
        {"100 + 50 cos phi", [](Extended, Extended x) { return 100 + 50 * Cos(x); }, 100, 1e-12L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Extended mean = PoleFigureMean(testing::RawFrom(c.f));
        EXPECT_NEAR(static_cast<double>(mean), static_cast<double>(c.mean),
                    static_cast<double>(c.tolerance));
    }
    // The step of 100 below chi = 60 and 400 from the ring chi = 60 on (its band
    // begins at 57.5 degrees): 100 + 300 cos(57.5 deg), exactly up to rounding.
    const Extended stepped = PoleFigureMean(
        testing::RawFrom([](Extended y, Extended) { return 90 - y < 60 ? 100 : 400; }));
    EXPECT_NEAR(static_cast<double>(stepped), static_cast<double>(100 + 300 * Cos(57.5L)), 1e-12);
}

// The real files were normalised by their writers to 100 per m.r.d. over the
// hemisphere (popla_108.epf is not: its mean is about 666, see the data's README);
// the area-weighted mean finds that scale within the rounding of a 4-digit file.
TEST(PoleFigureMean, FindsTheScaleOfTheRealFiles) {
    for (const auto& f : testing::RealFiles) {
        const EPFContents c = ReadEPFContents(testing::Fixture(f.Path));
        ASSERT_TRUE(c.Ok());
        const bool normalised = std::string(f.Path).find("popla_108") == std::string::npos;
        for (const EPFPoleFigure& pf : c.PoleFigures) {
            SCOPED_TRACE(::testing::Message() << f.Path << " " << pf.Header);
            const Extended mean = PoleFigureMean(pf.Values);
            if (normalised)
                EXPECT_NEAR(static_cast<double>(mean), 100, 1);
            else
                EXPECT_NEAR(static_cast<double>(mean), 666, 1);
        }
    }
}

} // namespace
} // namespace kelvara::tarnwick
