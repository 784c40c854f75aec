#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/random_tensors.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "elasticity/macro_constants.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using core::Pi;
using namespace kelvara::testing_records;

namespace {

using testutil::MaxAbs;

void ExpectTensorNear(const Tensor4& a, const Tensor4& b, Extended tol) {
    for (int p = 0; p < 81; ++p)
        EXPECT_NEAR(a.v[p], b.v[p], tol) << "component " << p;
}

void ExpectUntexturedFactors(const Tensor2& F, Extended s1, Extended s2, Extended psi, Extended phi,
                             Extended tol) {
    const Tensor2 expected =
        UntexturedStressFactors(s1, s2, {.phi = core::Radians(phi), .psi = core::Radians(psi)});
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(F(i, j), expected(i, j), tol) << "F" << i << j;
}

constexpr Integer AllModels[] = {0, 1, 2, 3, 4, 6, 7, 8, 9};
// The Kroener variants A (7) and B (8) invert tensors that vanish where the grain's
// stiffness equals the aggregate's, so they have no finite limit there.
constexpr Integer RegularModels[] = {0, 1, 2, 3, 4, 6, 9};

TEST(GrainCompliance, CodesWithoutAModelWriteNothing) {
    OrientationsRec rec = CubicRecord(Iron, 2, 1, 1);
    for (Integer code : {5, 10, 11, 12, 13, -1}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(HasGrainCompliance(code));
        FloatVec v;
        v[1] = 42;
        EXPECT_FALSE(GrainCompliance(rec, v, code, 0.3L));
        EXPECT_EQ(v[1], 42);
        Tensor4 mean;
        EXPECT_FALSE(FibreMeanGrainCompliance(rec, code, 10, mean));
        EXPECT_NE(TexturedModelNotAvailableMessage(code).find(ModelName(code)), std::string::npos);
    }
    for (Integer code : AllModels)
        EXPECT_TRUE(HasGrainCompliance(code)) << code;
}

TEST(GrainCompliance, FibreOrientationIsTheDiffractionMatrixAndBringsTheNormalIntoQ) {
    OrientationsRec rec = CubicRecord(Iron, 3, 2, 1, 0.7L, 2.1L);
    GrainComplianceSetup setup;
    ASSERT_TRUE(PrepareGrainCompliance(rec, model::Reuss, setup));
    const Extended ps = rec.SamplePolAngles.psi, fs = rec.SamplePolAngles.phi;
    const Extended pc = rec.CrystPolAngles.psi, fc = rec.CrystPolAngles.phi;
    const Tensor1 q{{std::sin(ps) * std::cos(fs), std::sin(ps) * std::sin(fs), std::cos(ps)}};
    const Tensor1 h{{std::sin(pc) * std::cos(fc), std::sin(pc) * std::sin(fc), std::cos(pc)}};
    for (Extended lambda : {0.0L, 0.4L, 2.0L, 5.5L}) {
        SCOPED_TRACE(static_cast<double>(lambda));
        const Tensor2 g = FibreOrientation(setup, lambda);
        // P Rz(lambda) M1 is the diffraction matrix up to the rounding of the products.
        const Tensor2 d = crystallography::DiffractionMatrix(ps, fs, pc, fc, lambda);
        for (int p = 0; p < 9; ++p)
            EXPECT_NEAR(g.v[p], d.v[p], 1e-18L);
        const Tensor1 gq = core::MatVec3(g, q);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(gq(i), h(i), 1e-17L);
    }
}

TEST(GrainCompliance, IsotropicCrystalHasTheSameComplianceForEveryModelAndGrain) {
    // Isotropic crystal (C12 = C11 - 2 C44) in an aggregate of the same stiffness:
    // every regular model gives the crystal's compliance S1111 = 1/E, S1122 = -nu/E,
    // S1212 = (1 + nu)/(2E) with E = C44 (3 C11 - 4 C44)/(C11 - C44),
    // nu = (C11 - 2 C44)/(2 (C11 - C44)).
    const Extended c11 = 270, c44 = 80, c12 = c11 - 2 * c44;
    const Extended E = c44 * (3 * c11 - 4 * c44) / (c11 - c44);
    const Extended nu = (c11 - 2 * c44) / (2 * (c11 - c44));
    FloatVec s;
    s[1] = s[16] = s[21] = 1 / E;
    s[4] = s[6] = s[18] = -nu / E;
    s[7] = s[12] = s[19] = (1 + nu) / (2 * E);
    const Tensor4 expected = core::ExpandCijkl(s);
    OrientationsRec rec = CubicRecord(CubicVector(c11, c12, c44), 2, 1, 1, 1.1L, 0.3L);
    ExpectTensorNear(rec.L, rec.Lr, 1e-9L); // the Kroener aggregate is the crystal
    for (Integer code : RegularModels)
        for (Extended lambda : {0.0L, 1.3L, 4.0L}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " lambda " << lambda);
            FloatVec v;
            ASSERT_TRUE(GrainCompliance(rec, v, code, lambda));
            // Rounding of 6x6 inversions in long double; 1e-9 GPa left in L by the
            // self-consistent passes changes the Kroener forms by less.
            ExpectTensorNear(core::ExpandCijkl(v), expected, 1e-13L * MaxAbs(expected));
        }
}

TEST(GrainCompliance, ReussFibreMeanAlongZGivesThePublishedReussDECs) {
    // Iron (211), psi = phi = 0, 10 intervals: 1000 F11 = -1.303381 and
    // 1000 (F33 - F11) = 5.836925 (the Reuss DECs of the untextured sample).
    OrientationsRec rec = CubicRecord(Iron, 2, 1, 1);
    Tensor4 A;
    ASSERT_TRUE(FibreMeanGrainCompliance(rec, model::Reuss, 10, A));
    const Tensor2 F = core::StressFactors(A, {});
    EXPECT_NEAR(1000 * F(1, 1), -1.303381L, 5e-7L);
    EXPECT_NEAR(1000 * (F(3, 3) - F(1, 1)), 5.836925L, 5e-7L);
    EXPECT_NEAR(F(2, 2), F(1, 1), 1e-18L);
    Extended s1 = 0, s2 = 0;
    CubicReussDECs(237, 141, 116, 2, 1, 1, s1, s2);
    // Simpson's rule is exact for the degree-4 integrand: rounding only.
    EXPECT_NEAR(F(1, 1), s1, 1e-18L);
    EXPECT_NEAR(F(3, 3) - F(1, 1), s2, 1e-18L);
}

struct FibreCase {
    Extended h, k, l;
    Extended psi_s, phi_s; // degrees
};
const FibreCase FibreCases[] = {
    {2, 1, 1, 0, 0}, {2, 0, 0, 45, 30}, {1, 1, 1, 72, 200}, {3, 1, 0, 90, 90}, {4, 2, 1, 17, 333},
};

TEST(GrainCompliance, UntexturedFibreMeanGivesTheIsotropicDECsInAnyDirection) {
    // The mean over the rotation about the measurement direction n of the grain
    // compliance is transversely isotropic about n: F = s1 d + 1/2 s2 n n with the
    // DECs of the crystal-frame formulas of CalcIsotropicDEC. In an isotropic aggregate
    // with spherical grains every model's grain compliance is one crystal-frame tensor
    // rotated by G, whose components are trigonometric polynomials of degree 4 in
    // lambda: Simpson's rule with 2 x 5 intervals integrates them exactly (rounding
    // only).
    for (const FibreCase& c : FibreCases)
        for (Integer code : {0, 2, 3, 4, 6}) {
            SCOPED_TRACE(testing::Message() << c.h << c.k << c.l << " at " << c.psi_s << ","
                                            << c.phi_s << " code " << code);
            const Extended psi = core::DegToRad(c.psi_s), phi = core::DegToRad(c.phi_s);
            OrientationsRec rec = CubicRecord(Iron, c.h, c.k, c.l, psi, phi);
            OrientationsRec untextured = rec;
            FloatVec v;
            ASSERT_TRUE(CalcIsotropicDEC(untextured, v, code).ok());
            Tensor4 A;
            ASSERT_TRUE(FibreMeanGrainCompliance(rec, code, ExactFibreIntervals, A));
            ExpectUntexturedFactors(
                core::StressFactors(A, {.phi = core::Radians(phi), .psi = core::Radians(psi)}),
                untextured.s1, untextured.s2, psi, phi, 1e-16L);
        }
}

TEST(GrainCompliance, ModifiedVoigtOfCubic200IsTheReussValue) {
    // About [001] the mean stiffness keeps C33 = C11, C13 = C12 and C11' + C12' =
    // C11 + C12, so its inverse has S13 = -C12/D and S33 - S13 = 1/(C11 - C12),
    // D = (C11 - C12)(C11 + 2 C12): the Reuss DECs of (200), -2.829961 and 10.416667
    // (x 1e-6/MPa) for iron.
    for (Extended psiDeg : {0.0L, 35.0L, 90.0L}) {
        const Extended psi = core::DegToRad(psiDeg), phi = 1.0L;
        OrientationsRec rec = CubicRecord(Iron, 2, 0, 0, psi, phi);
        Tensor4 A;
        ASSERT_TRUE(FibreMeanGrainCompliance(rec, model::ModifiedVoigt, ExactFibreIntervals, A));
        Extended s1 = 0, s2 = 0;
        CubicReussDECs(237, 141, 116, 2, 0, 0, s1, s2);
        EXPECT_NEAR(1000 * s1, -2.829961L, 5e-7L);
        EXPECT_NEAR(1000 * s2, 10.416667L, 5e-7L);
        ExpectUntexturedFactors(
            core::StressFactors(A, {.phi = core::Radians(phi), .psi = core::Radians(psi)}), s1, s2,
            psi, phi, 1e-17L);
    }
}

TEST(GrainCompliance, ModifiedVoigtDECsOfAnUntexturedSample) {
    // CalcIsotropicDEC with code 1: iron (200) gives the Reuss values of (200)
    // (-2.829961, 10.416667; see above); an isotropic crystal its -nu/E, (1 + nu)/E
    // whatever the reflection, nu = C12/(C11 + C12), E = 2 C44 (1 + nu).
    struct Case {
        FloatVec cij;
        Extended h, k, l, s1, s2;
    };
    const Extended nu = 90.0L / 340, E = 2 * 80 * (1 + nu);
    const Case cases[] = {
        {Iron, 2, 0, 0, -2.829961e-3L, 10.416667e-3L},
        {CubicVector(250, 90, 80), 2, 1, 1, -nu / E, (1 + nu) / E},
        {CubicVector(250, 90, 80), 3, 2, 1, -nu / E, (1 + nu) / E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << c.k << c.l);
        OrientationsRec rec = CubicRecord(c.cij, c.h, c.k, c.l, 0.4L, 0.9L);
        rec.AxisLength = {1, 1, 2};
        FloatVec v;
        ASSERT_TRUE(CalcIsotropicDEC(rec, v, model::ModifiedVoigt).ok());
        EXPECT_NEAR(rec.s1, c.s1, 5e-10L); // the published six decimals of 1e-3
        EXPECT_NEAR(rec.s2, c.s2, 5e-10L);
        // The state CalcIsotropicDEC leaves for every code.
        EXPECT_EQ(rec.SamplePolAngles.psi, 0);
        EXPECT_EQ(rec.AxisLength.c, 1);
        // v is the mean compliance about the normal along Z: its stress factors along Z.
        const Tensor2 F = core::StressFactors(core::ExpandCijkl(v), {});
        EXPECT_NEAR(F(1, 1), rec.s1, 1e-18L);
        EXPECT_NEAR(F(2, 2), rec.s1, 1e-18L);
    }
}

TEST(GrainCompliance, FibreMeansOfCubicCrystalsKeepTheBulkCompressibility) {
    // Under a hydrostatic stress every cubic grain strains by p/(3K) in every
    // direction, K = (C11 + 2 C12)/3, whatever its orientation; the self-consistent
    // aggregate has the same K, so no model adds a mismatch strain: trace F = 1/(3K)
    // for every model that keeps the grains' bulk response.
    const Extended K = (237 + 2 * 141) / 3.0L;
    for (Integer code : RegularModels)
        for (const FibreCase& c : FibreCases) {
            SCOPED_TRACE(testing::Message() << "code " << code << " " << c.h << c.k << c.l);
            const Extended psi = core::DegToRad(c.psi_s), phi = core::DegToRad(c.phi_s);
            OrientationsRec rec = CubicRecord(Iron, c.h, c.k, c.l, psi, phi);
            Tensor4 A;
            ASSERT_TRUE(FibreMeanGrainCompliance(rec, code, 10, A));
            const Tensor2 F =
                core::StressFactors(A, {.phi = core::Radians(phi), .psi = core::Radians(psi)});
            // Self-consistent K to ~1e-9 GPa of 173 GPa.
            EXPECT_NEAR(F(1, 1) + F(2, 2) + F(3, 3), 1 / (3 * K), 1e-13L);
        }
}

TEST(GrainCompliance, KroenerVariantsAreBuiltFromTheKroenerForms) {
    // With Y = X^-1 : dC : M = M - A3 (A3 Kroener, A4 inverse Kroener):
    // variant A = (L - Y^-1)^-1 and variant B = M - (A4^-1 - L)^-1. A hexagonal
    // crystal (titanium-like, GPa) in an isotropic aggregate keeps both inverses
    // regular.
    OrientationsRec rec;
    FloatVec c;
    c[1] = c[16] = 162;
    c[4] = 92;
    c[6] = c[18] = 69;
    c[21] = 180;
    c[19] = c[12] = 46.7L;
    c[7] = (162 - 92) / 2.0L;
    rec.Lr = core::ExpandCijkl(c);
    rec.Cryst.SYS = 2;
    rec.L = IsotropicStiffness(116, 0.32L);
    rec.M = rec.L;
    EXPECT_EQ(core::InvertTensor(rec.M, 0), core::InversionResult::Inverted);
    rec.W = SphereEshelby(rec.L);
    EXPECT_EQ(core::InvertTensor(rec.W, 0), core::InversionResult::Inverted);
    rec.InvSym = 11;
    rec.SamplePolAngles = {0.4L, 1.2L};
    rec.CrystPolAngles = {2.5L, 0.8L};
    auto inverse = [](Tensor4 t) {
        EXPECT_EQ(core::InvertTensor(t, 11), core::InversionResult::Inverted);
        return t;
    };
    // The full tensors: a single grain's Kroener compliance need not have the major
    // symmetry that the packed vector assumes.
    auto integrand = [&rec](Integer code, Extended lambda) {
        GrainComplianceSetup setup;
        EXPECT_TRUE(PrepareGrainCompliance(rec, code, setup));
        return GrainComplianceIntegrand(setup, FibreOrientation(setup, lambda));
    };
    for (Extended lambda : {0.2L, 3.0L}) {
        SCOPED_TRACE(static_cast<double>(lambda));
        const Tensor4 Y = core::TensorAddScaled(rec.M, integrand(model::Kroener, lambda), -1);
        const Tensor4 a7 = inverse(core::TensorAddScaled(rec.L, inverse(Y), -1));
        const Tensor4 a8 = core::TensorAddScaled(
            rec.M,
            inverse(core::TensorAddScaled(inverse(integrand(model::InverseKroener, lambda)), rec.L,
                                          -1)),
            -1);
        // Rounding through up to three 6x6 inversions of moderately conditioned tensors.
        {
            SCOPED_TRACE("variant A");
            const Tensor4 a = integrand(model::KroenerVariantA, lambda);
            ExpectTensorNear(a, a7, 1e-12L * MaxAbs(a7));
        }
        {
            SCOPED_TRACE("variant B");
            const Tensor4 a = integrand(model::KroenerVariantB, lambda);
            ExpectTensorNear(a, a8, 1e-12L * MaxAbs(a8));
        }
    }
}

TEST(GrainCompliance, WeightedSumsOfFibreTermsGiveThoseOfTheIntegrand) {
    // Uneven weights (as an ODF gives) over grains along the fibre: the affine map of
    // the weighted terms must equal the weighted sum of the integrands themselves.
    const OrientationsRec rec = CubicRecord(Iron, 2, 1, 1, 0.6L, 0.4L);
    for (Integer code : RegularModels) {
        SCOPED_TRACE(code);
        GrainComplianceSetup setup;
        ASSERT_TRUE(PrepareGrainCompliance(rec, code, setup));
        Tensor4 direct, terms;
        Extended weightSum = 0;
        for (int j = 0; j < 7; ++j) {
            const Tensor2 g = FibreOrientation(setup, 0.9L * j + 0.1L);
            const Extended w = 0.3L + 0.25L * j * j;
            weightSum += w;
            direct = core::TensorAddScaled(direct, GrainComplianceIntegrand(setup, g), w);
            terms = core::TensorAddScaled(terms, FibreTerm(setup, g), w);
        }
        // Rounding of sums of a few tensors and one 9x9 product.
        ExpectTensorNear(IntegrandFromTerms(setup, terms, weightSum), direct,
                         1e-15L * MaxAbs(direct));
    }
}

TEST(GrainCompliance, SimpsonIntegralRefusesNoIntervals) {
    OrientationsRec rec = CubicRecord(Iron, 2, 1, 1);
    GrainComplianceSetup setup;
    ASSERT_TRUE(PrepareGrainCompliance(rec, model::Reuss, setup));
    Tensor4 integral;
    integral.v[0] = 7;
    EXPECT_FALSE(SimpsonFibreIntegral(
        setup, 0, [](const Tensor2&) -> Extended { return 1; }, integral));
    EXPECT_EQ(integral.v[0], 7);
}

} // namespace
