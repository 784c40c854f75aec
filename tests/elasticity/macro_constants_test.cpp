#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/number_format.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/elastic_test_helpers.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"
#include "elasticity/newton_solve.hpp"
#include "support/kroener_cubic.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using namespace kelvara::testing_helpers;

namespace {

OrientationsRec CubicRecord() {
    OrientationsRec rec;
    rec.Cryst.SYS = 1;
    rec.AxisLength = {1, 1, 1};
    rec.SYMMETRY = 0;
    return rec;
}

using testsupport::KroenerShearModulus;

} // namespace

TEST(CalcIsoMaConst, VoigtAverageOfIron) {
    OrientationsRec rec = CubicRecord();
    FloatVec v = CubicVector(237, 141, 116);
    const MacroConstResult result = CalcIsoMaConst(rec, v, model::Voigt);
    EXPECT_EQ(result.passes, 0);
    // Voigt: C11 = (3 C11 + 2 C12 + 4 C44)/5 = 291.4, C12 = (C11 + 4 C12 - 2 C44)/5 = 113.8,
    // C44 = (C11 - C12 + 3 C44)/5 = 88.8.
    EXPECT_NEAR(v[1], 291.4L, 1e-15L);
    EXPECT_NEAR(v[4], 113.8L, 1e-15L);
    EXPECT_NEAR(v[7], 88.8L, 1e-15L);
    // The fields of the window (5 decimals in 9 characters, nu 6 decimals in 8): K =
    // (C11 + 2 C12)/3 = 173 and G = C44 = 88.8 of the Voigt aggregate, E = 9 K G/(3 K + G)
    // = 227.47878 and nu = (3 K - 2 G)/(2 (3 K + G)) = 0.280849.
    const IsotropicModuli m = AggregateModuli(v);
    EXPECT_EQ(core::FormatWidth(m.K, 9, 5), "173.00000");
    EXPECT_EQ(core::FormatWidth(m.E, 9, 5), "227.47878");
    EXPECT_EQ(core::FormatWidth(m.nu, 8, 6), "0.280849");
    EXPECT_EQ(core::FormatWidth(m.G, 9, 5), " 88.80000");
    // Lr of the record holds the single crystal.
    EXPECT_EQ(rec.Lr, core::ExpandCijkl(CubicVector(237, 141, 116)));

    FloatVec mv = CubicVector(237, 141, 116);
    CalcIsoMaConst(rec, mv, model::ModifiedVoigt);
    EXPECT_EQ(mv, v);
}

TEST(CalcIsoMaConst, ReussAverageOfIron) {
    OrientationsRec rec = CubicRecord();
    FloatVec v = CubicVector(237, 141, 116);
    CalcIsoMaConst(rec, v, model::Reuss);
    // Reuss: K = (C11 + 2 C12)/3 and G = 5 / (4 (S11 - S12) + 3 S44) with
    // S11 - S12 = 1/(C11 - C12) and S44 = 1/C44.
    const Extended K = (237 + 2 * 141) / 3.0L;
    const Extended G = 5 / (4 / 96.0L + 3 / 116.0L);
    EXPECT_NEAR(v[7], G, 1e-13L);
    EXPECT_NEAR(v[1], K + 4 * G / 3, 1e-13L);
    EXPECT_NEAR(v[4], K - 2 * G / 3, 1e-13L);
}

TEST(CalcIsoMaConst, KroenerSolvesKroenersCubic) {
    struct Case {
        const char* name;
        Extended c11, c12, c44;
    } cases[] = {
        {"iron", 237, 141, 116},
        {"copper", 168.4L, 121.4L, 75.4L},
        {"aluminium", 108.2L, 61.3L, 28.5L},
        {"soft shear", 160, 60, 20}, // anisotropy ratio 2 C44/(C11 - C12) below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrientationsRec rec = CubicRecord();
        FloatVec v = CubicVector(c.c11, c.c12, c.c44);
        for (Integer code : {model::Kroener, model::InverseKroener, model::Hill, model::VookWitt}) {
            FloatVec x = v;
            const MacroConstResult result = CalcIsoMaConst(rec, x, code);
            EXPECT_TRUE(result.converged);
            EXPECT_LT(result.passes, KroenerMaxPasses);
            EXPECT_LT(result.change, KroenerPassThreshold);
            const Extended G = KroenerShearModulus(c.c11, c.c12, c.c44);
            const Extended K = (c.c11 + 2 * c.c12) / 3;
            EXPECT_NEAR(x[7], G, 1e-9L * G);
            EXPECT_NEAR(AggregateModuli(x).K, K, 1e-9L * K);
            EXPECT_NEAR(x[1], K + 4 * G / 3, 1e-8L);
            // An isotropic aggregate: C44 = (C11 - C12)/2 and no couplings.
            EXPECT_NEAR(x[19], (x[1] - x[4]) / 2, 1e-12L);
            EXPECT_EQ(x[21], x[1]);
            EXPECT_EQ(x[5], 0);
        }
    }
}

// Anisotropy ratio 2 C44/(C11 - C12) = 40: each pass shrinks the change only by a
// factor of about 5, so the ten passes end before the threshold, and the result says so.
TEST(CalcIsoMaConst, ExtremeAnisotropyStopsAfterTenPassesUnconverged) {
    OrientationsRec rec = CubicRecord();
    FloatVec v = CubicVector(50, 40, 200);
    const MacroConstResult result = CalcIsoMaConst(rec, v, model::Kroener);
    EXPECT_FALSE(result.converged);
    EXPECT_EQ(result.passes, KroenerMaxPasses);
    const Extended G = KroenerShearModulus(50, 40, 200);
    EXPECT_NEAR(v[7], G, 1e-3L * G); // close, but not to the decimals shown
}

TEST(CalcIsoMaConst, IsotropicCrystalIsItsOwnKroenerAggregate) {
    OrientationsRec rec = CubicRecord();
    rec.Cryst.SYS = 0;
    const FloatVec crystal = CubicVector(250, 90, 80); // C12 = C11 - 2 C44
    FloatVec v = crystal;
    const MacroConstResult result = CalcIsoMaConst(rec, v, model::Kroener);
    EXPECT_LE(result.passes, 2);
    for (int n = 1; n <= 21; ++n)
        EXPECT_NEAR(v[n], crystal[n], 1e-12L) << n;
}

// A linear residual is solved by one Newton step with forward differences, also
// from a start vector outside the class and with the averages that SymmetrizeCijkl
// forms (a vector in class 0 has equal C11, C22, C33).
TEST(NewtonSolve, LinearResidualInOneStep) {
    const FloatVec target = CubicVector(200, 80, 60); // isotropic: C44 = (C11 - C12)/2
    FloatVec x = CubicVector(150, 100, 70);
    int calls = 0;
    const std::array<int, 2> ia = {1, 4};
    const PackedResidual residual = [&](const FloatVec& y, FloatVec& F) {
        ++calls;
        for (int n = 1; n <= 21; ++n)
            F[n] = 2 * (y[n] - target[n]);
    };
    NewtonSolve(x, ia, 1, 1e-10L, 1e-10L, 0, residual);
    EXPECT_EQ(calls, 3); // f and one difference per component
    for (int n = 1; n <= 21; ++n)
        EXPECT_NEAR(x[n], target[n], 1e-12L) << n;
    // A second call stops at the residual test without a correction.
    EXPECT_EQ(NewtonSolve(x, ia, 5, 1e-10L, 1e-10L, 0, residual), 0);
}

TEST(IsotropicStiffness, ModuliRoundTrip) {
    const Extended E = 210, nu = 0.3L;
    const FloatVec v = core::PackCijkl(IsotropicStiffness(E, nu));
    const IsotropicModuli m = AggregateModuli(v);
    EXPECT_NEAR(m.E, E, 1e-15L);
    EXPECT_NEAR(m.nu, nu, 1e-18L);
    EXPECT_NEAR(m.G, E / (2 * (1 + nu)), 1e-15L);
    EXPECT_NEAR(m.K, E / (3 * (1 - 2 * nu)), 1e-15L);
}
