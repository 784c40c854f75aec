#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "texture/fibre_integral.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

struct Fibre {
    Extended psi_s, phi_s, psi_c, phi_c; // degrees
};

const Fibre kFibres[] = {
    {0, 0, 0, 0},       {90, 0, 90, 0}, {45, 30, 54.7356L, 45}, {20, 200, 70, 10},
    {63, 117, 35, 290}, {90, 90, 0, 0}, {12, 345, 88, 135},
};

TEST(FibreIntegral, WithoutAnODFIsTwoPiAndTheIntegrandIsOne) {
    for (int N : {1, 7, 200}) {
        OrientationsRec r;
        const Extended I = FibreIntegral(r, N, Rad(30), Rad(40), Rad(50), Rad(60));
        // Simpson's rule integrates the constant 1 exactly; h is accumulated 2N times.
        EXPECT_NEAR(I, 2 * kPi, 1e-16L);
        EXPECT_EQ(r.HKLODF.Integral, I);
        ASSERT_EQ(r.HKLODF.ODF.size(), static_cast<std::size_t>(2 * N));
        for (int v = 1; v < 2 * N; ++v)
            EXPECT_EQ(r.HKLODF.ODF[v], 1);
    }
}

TEST(FibreIntegral, NoIntervalIsTakenAsOne) {
    OrientationsRec r;
    EXPECT_NEAR(FibreIntegral(r, 0, 0.1L, 0.2L, 0.3L, 0.4L), 2 * kPi, 1e-16L);
    EXPECT_EQ(r.HKLODF.ODF.size(), 2u);
}

// A test ODF linear in the entries of the orientation matrix g:
// f(g) = 1 + c sum_ij K_ij g_ij. Along the fibre g(w) = A Rz(w) B with B q = z and
// A z = h, each g_ij = a + b cos w + d sin w with a = h_i q_j, so the fibre integral
// is 2 pi (1 + c h^T K q) exactly.
constexpr Extended kC = 0.2L;
constexpr Extended kK[3][3] = {{0.9L, -0.3L, 0.5L}, {0.2L, 0.7L, -0.6L}, {-0.4L, 0.1L, 0.8L}};

Extended LinearODF(Extended phi1, Extended PHI, Extended phi2) {
    const Matrix3 g = BungeMatrix(phi1, PHI, phi2);
    Extended s = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s += kK[i][j] * g.m[i][j];
    return 1 + kC * s;
}

TEST(FibreIntegral, EqualsTheAnalyticIntegralOfASmoothODF) {
    OrientationsRec r;
    FillBox(r, LinearODF);
    // Trilinear interpolation on the 5-degree grid: |f_interp - f| <= (h^2 / 8) sum_k
    // max|d2f/dtheta_k^2| with h = 5 deg; each g_ij is a cos(theta) + b sin(theta) + d
    // in every angle with a^2 + b^2 <= 1, so max|d2f/dtheta_k^2| <= c sum|K_ij|.
    // Simpson's weights are positive and add up to 2 pi, and Simpson's rule is exact
    // for the trigonometric polynomial of degree 1 in w, so the integrals differ by at
    // most 2 pi times the interpolation bound.
    Extended sumK = 0;
    for (const auto& row : kK)
        for (Extended k : row)
            sumK += std::fabs(k);
    const Extended h = Rad(5);
    const Extended bound = 2 * kPi * (h * h / 8) * 3 * kC * sumK;
    for (const Fibre& f : kFibres) {
        SCOPED_TRACE(::testing::Message() << double(f.psi_s) << " " << double(f.phi_s) << " "
                                          << double(f.psi_c) << " " << double(f.phi_c));
        const Extended q[3] = {std::sin(Rad(f.psi_s)) * std::cos(Rad(f.phi_s)),
                               std::sin(Rad(f.psi_s)) * std::sin(Rad(f.phi_s)),
                               std::cos(Rad(f.psi_s))};
        const Extended hc[3] = {std::sin(Rad(f.psi_c)) * std::cos(Rad(f.phi_c)),
                                std::sin(Rad(f.psi_c)) * std::sin(Rad(f.phi_c)),
                                std::cos(Rad(f.psi_c))};
        Extended hKq = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                hKq += hc[i] * kK[i][j] * q[j];
        const Extended analytic = 2 * kPi * (1 + kC * hKq);
        const Extended I =
            FibreIntegral(r, 200, Rad(f.psi_s), Rad(f.phi_s), Rad(f.psi_c), Rad(f.phi_c));
        EXPECT_NEAR(I, analytic, bound);
        EXPECT_EQ(r.HKLODF.Integral, I);
        // The stored integrand is the ODF met along the fibre (the double kernel's
        // lookup, to rounding).
        for (int v = 1; v < 400; ++v) {
            const Extended expected = ODFAtDiffraction(r, Rad(f.psi_s), Rad(f.phi_s),
                                                       Rad(f.psi_c), Rad(f.phi_c), v * kPi / 200);
            EXPECT_NEAR(r.HKLODF.ODF[v], expected, 1e-12L * expected) << v;
        }
    }
}

TEST(ODFAtDiffraction, ReadsTheODFAtTheDiffractionOrientation) {
    // cos PHI = g33 = h . q (G q = h): with both
    // along z every orientation of the fibre has PHI = 0, with h along x PHI = 90. An
    // ODF that depends on PHI alone is then 2 + PHI / 90 = 2 and 3 all along.
    OrientationsRec r;
    FillBox(r, [](Extended, Extended PHI, Extended) { return 2 + PHI / 90; });
    for (Extended w : {0.0L, 1.0L, 2.5L, 6.0L})
        EXPECT_NEAR(ODFAtDiffraction(r, 0, 0, 0, 0, w), 2, 1e-15L);
    for (Extended w : {0.0L, 1.0L, 2.5L, 6.0L})
        EXPECT_NEAR(ODFAtDiffraction(r, 0, 0, Rad(90), 0, w), 3, 1e-12L);
}

} // namespace
