#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/quadrature.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/elastic_test_helpers.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/macro_constants.hpp"
#include "elasticity/polarization_integrand.hpp"
#include "elasticity/symmetry_classes.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using namespace kelvara::testing_helpers;

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// Isotropic matrix of the tests: E = 210 GPa, nu = 0.3.
constexpr Extended E0 = 210, Nu0 = 0.3L;

// Transversely isotropic about z (zinc-like, GPa): C11, C12, C13, C33, C44.
Tensor4 Hexagonal() {
    FloatVec v;
    v[1] = v[16] = 165;
    v[4] = 31;
    v[6] = v[18] = 50;
    v[21] = 62;
    v[12] = v[19] = 40;
    v[7] = (v[1] - v[4]) / 2;
    return core::ExpandCijkl(v);
}

// Eshelby tensor of a prolate spheroid a1 = a2 = a < a3 = c in an isotropic matrix,
// from the I-integrals of the spheroid in Mura (1987), Micromechanics of Defects in
// Solids (with I11 = I12 for a1 = a2, I13 = (I3 - I1)/(a1^2 - a3^2) and
// 3 I33 + I31 + I32 = 4 pi/a3^2).
struct MuraSpheroid {
    Extended S1111, S1122, S1133, S3311, S3333, S1212, S1313;
};
MuraSpheroid Spheroid(Extended a, Extended c, Extended nu) {
    const Extended r = c / a;
    const Extended I1 = 2 * Pi * a * a * c / std::pow(c * c - a * a, 1.5L) *
                        (r * std::sqrt(r * r - 1) - std::acosh(r));
    const Extended I3 = 4 * Pi - 2 * I1;
    const Extended I13 = (I3 - I1) / (a * a - c * c);
    const Extended I11 = (4 * Pi / (a * a) - I13) / 4; // = I12
    const Extended I33 = (4 * Pi / (c * c) - 2 * I13) / 3;
    const Extended f = 8 * Pi * (1 - nu);
    const Extended g = 1 - 2 * nu;
    MuraSpheroid s;
    s.S1111 = (3 * a * a * I11 + g * I1) / f;
    s.S1122 = (a * a * I11 - g * I1) / f;
    s.S1133 = (c * c * I13 - g * I1) / f;
    s.S3311 = (a * a * I13 - g * I3) / f;
    s.S3333 = (3 * c * c * I33 + g * I3) / f;
    s.S1212 = (2 * a * a * I11 + g * 2 * I1) / (2 * f);
    s.S1313 = ((a * a + c * c) * I13 + g * (I1 + I3)) / (2 * f);
    return s;
}

OrientationsRec Record(const Tensor4& L, int symmetry, EllipsoidAxisLength axes) {
    OrientationsRec rec;
    rec.L = L;
    rec.Lr = CubicIron();
    rec.Cryst.SYS = 1;
    rec.SYMMETRY = symmetry;
    rec.AxisLength = axes;
    return rec;
}

} // namespace

TEST(SphereEshelby, IsotropicClosedForm) {
    const Tensor4 S = SphereEshelby(IsotropicStiffness(E0, Nu0));
    // Eshelby (1957): S1111 = (7 - 5nu)/(15(1 - nu)), S1122 = (5nu - 1)/(15(1 - nu)),
    // S1212 = (4 - 5nu)/(15(1 - nu)); 0.523810, 0.047619, 0.238095 for nu = 0.3.
    const Extended d = 15 * (1 - Nu0);
    EXPECT_NEAR(S(1, 1, 1, 1), (7 - 5 * Nu0) / d, 1e-17L);
    EXPECT_NEAR(S(3, 3, 2, 2), (5 * Nu0 - 1) / d, 1e-17L);
    EXPECT_NEAR(S(2, 3, 3, 2), (4 - 5 * Nu0) / d, 1e-17L);
    EXPECT_NEAR(S(1, 1, 1, 1), 0.523810L, 5e-7L);
    EXPECT_EQ(S(1, 1, 1, 2), 0);
    EXPECT_EQ(S(1, 2, 1, 3), 0);
}

TEST(CalcEshelbyTensor, ClassZeroKeepsSEqualPL) {
    const Tensor4 L = IsotropicStiffness(E0, Nu0);
    Tensor4 S, P;
    CalcEshelbyTensor(S, L, P, 0, 0, EshelbyMaxSteps, {1, 1, 1});
    EXPECT_LT(MaxDifference(core::TensorContract(P, L), S), 1e-17L);
}

// The integrated sphere must agree with Eshelby's closed form in every class the
// sample symmetry can select; the integration tolerance is 1e-5 relative.
class SphereIntegrationTest : public testing::TestWithParam<int> {};

TEST_P(SphereIntegrationTest, MatchesClosedForm) {
    const Tensor4 L = IsotropicStiffness(E0, Nu0);
    Tensor4 S, P;
    CalcEshelbyTensor(S, L, P, GetParam(), 0, EshelbyMaxSteps, {1, 1, 1});
    EXPECT_LT(MaxDifference(S, SphereEshelby(L)), 1e-5L);
    EXPECT_LT(MaxDifference(core::TensorContract(P, L), S), 1e-17L);
}

INSTANTIATE_TEST_SUITE_P(SampleClasses, SphereIntegrationTest, testing::Values(2, 7, 9, 10));

TEST(CalcEshelbyTensor, ProlateSpheroidMatchesMura) {
    const Tensor4 L = IsotropicStiffness(E0, Nu0);
    Tensor4 S, P;
    CalcEshelbyTensor(S, L, P, 7, 0, EshelbyMaxSteps, {1, 1, 2});
    const MuraSpheroid m = Spheroid(1, 2, Nu0);
    struct Case {
        const char* name;
        Extended got, closedForm, published;
    } cases[] = {
        // published: spheroid of aspect ratio 2, nu = 0.3 (Mura 1987, four decimals)
        {"S1111", S(1, 1, 1, 1), m.S1111, 0.6110L}, {"S2222", S(2, 2, 2, 2), m.S1111, 0.6110L},
        {"S1122", S(1, 1, 2, 2), m.S1122, 0.0462L}, {"S1133", S(1, 1, 3, 3), m.S1133, 0.1102L},
        {"S3311", S(3, 3, 1, 1), m.S3311, 0.0075L}, {"S3333", S(3, 3, 3, 3), m.S3333, 0.3074L},
        {"S1212", S(1, 2, 1, 2), m.S1212, 0.2824L}, {"S1313", S(1, 3, 1, 3), m.S1313, 0.2265L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got, c.closedForm, 1e-5L);
        EXPECT_NEAR(c.closedForm, c.published, 5e-5L);
    }
    EXPECT_NEAR(S(1, 1, 2, 3), 0, 1e-12L);
}

TEST(UpdateEshelby, OnlyAxisRatiosMatter) {
    for (int symmetry : {0, 7}) {
        SCOPED_TRACE(symmetry);
        OrientationsRec small = Record(IsotropicStiffness(E0, Nu0), symmetry, {1, 1, 1});
        OrientationsRec large = Record(IsotropicStiffness(E0, Nu0), symmetry, {2, 2, 2});
        UpdateEshelby(small);
        UpdateEshelby(large);
        // Scaling xi by 1/2 scales K^-1 by 4: exact in binary arithmetic.
        EXPECT_EQ(small.S, large.S);
        EXPECT_EQ(small.P, large.P);
        EXPECT_EQ(small.W, large.W);
    }
}

TEST(UpdateEshelby, AlmostSphereTakesIntegratedPath) {
    // In a cubic matrix the closed form sees only the isotropic part of L; the
    // integration sees the anisotropy, so the two paths differ clearly.
    OrientationsRec sphere = Record(CubicIron(), 0, {1, 1, 1});
    OrientationsRec almost = Record(CubicIron(), 0, {1, 1, 1.0000001L});
    UpdateEshelby(sphere);
    UpdateEshelby(almost);
    EXPECT_EQ(sphere.S, SphereEshelby(CubicIron()));
    EXPECT_GT(MaxDifference(sphere.S, almost.S), 1e-3L);
    // Cubic symmetry of the integrated sphere: S1111 = S3333 to the tolerance.
    EXPECT_NEAR(almost.S(1, 1, 1, 1), almost.S(3, 3, 3, 3), 1e-5L);
}

TEST(UpdateEshelby, TransverselyIsotropicSphereIsCompleted) {
    OrientationsRec rec = Record(Hexagonal(), 2, {1, 1, 1});
    UpdateEshelby(rec);
    const Tensor4& P = rec.P;
    EXPECT_EQ(P(2, 2, 2, 2), P(1, 1, 1, 1));
    EXPECT_EQ(P(2, 3, 2, 3), P(1, 3, 1, 3));
    EXPECT_EQ(P(2, 2, 3, 3), P(1, 1, 3, 3));
    EXPECT_EQ(P(1, 2, 1, 2), (P(1, 1, 1, 1) - P(1, 1, 2, 2)) / 2);
    // W from the closed formula of a transversely isotropic tensor (method 2).
    EXPECT_LT(MaxDifference(core::TensorContract(rec.W, rec.S), core::IdentityTensor4), 1e-15L);
    // The full triclinic integration of all 21 components gives the same tensor.
    Tensor4 S10, P10;
    CalcEshelbyTensor(S10, rec.L, P10, 10, 0, EshelbyMaxSteps, {1, 1, 1});
    EXPECT_LT(MaxDifference(rec.S, S10), 1e-5L);
}

TEST(UpdateEshelby, DerivedTensorsAreConsistent) {
    // Spheroid in a cubic matrix: S has no major symmetry, so W is the general inverse.
    OrientationsRec rec = Record(IsotropicStiffness(E0, Nu0), 7, {1, 1, 2});
    rec.L = CubicIron();
    UpdateEshelby(rec);
    const Tensor4& I = core::IdentityTensor4;
    EXPECT_LT(MaxDifference(core::TensorContract(rec.W, rec.S), I), 1e-15L);
    EXPECT_LT(MaxDifference(core::TensorContract(rec.M, rec.L), I), 1e-15L);
    EXPECT_LT(MaxDifference(core::TensorContract(rec.Mr, rec.Lr), I), 1e-15L);
    EXPECT_LT(MaxDifference(core::TensorContract(rec.P, rec.L), rec.S), 1e-15L);
    const Tensor4 q = core::TensorContract(rec.L, core::TensorAddScaled(I, rec.S, -1));
    EXPECT_LT(MaxDifference(rec.Q, q), 1e-12L);
    EXPECT_NE(rec.S(1, 1, 3, 3), rec.S(3, 3, 1, 1));
}

// The kernel of CalcEshelbyTensor shares node terms between components; integrating
// the plain integrand component by component must give bit-identical tensors.
TEST(PolarizationIntegrand, SharedNodeTermsChangeNoBit) {
    const Tensor4 L = CubicIron();
    const EllipsoidAxisLength axes{1, 1.5L, 2};
    Tensor4 S, P;
    CalcEshelbyTensor(S, L, P, 7, 0, EshelbyMaxSteps, axes);
    for (int n : IndependentComponents(7)) {
        int i = 0, j = 0, k = 0, l = 0;
        core::CijklIndices(n, i, j, k, l);
        SCOPED_TRACE(n);
        const Extended direct = core::SphereIntegral(
            [&](Extended phi, Extended theta) {
                return PolarizationIntegrand(axes, L, i, j, k, l, phi, theta);
            },
            EshelbyTolerance, EshelbyMaxSteps, EshelbyAbsoluteFloor(L));
        EXPECT_EQ(P(i, j, k, l), direct);
    }
}

// The components a cubic matrix sets to zero (P1123, P1112, ...) converge to the
// absolute floor in the full triclinic integration, and the tensor equals the
// orthorhombic one (nine components) to the relative tolerance.
TEST(CalcEshelbyTensor, VanishingComponentsConvergeToTheFloor) {
    const Tensor4 L = CubicIron();
    Tensor4 S10, P10, S7, P7;
    CalcEshelbyTensor(S10, L, P10, 10, 0, EshelbyMaxSteps, {1, 1, 1});
    CalcEshelbyTensor(S7, L, P7, 7, 0, EshelbyMaxSteps, {1, 1, 1});
    const Extended floor = EshelbyAbsoluteFloor(L);
    EXPECT_GT(floor, 0);
    for (int n = 1; n <= 21; ++n) {
        int i = 0, j = 0, k = 0, l = 0;
        core::CijklIndices(n, i, j, k, l);
        SCOPED_TRACE(n);
        if (P7(i, j, k, l) == 0) {
            EXPECT_LE(std::fabs(P10(i, j, k, l)), floor);
        }
        EXPECT_NEAR(P10(i, j, k, l), P7(i, j, k, l), 1e-5L * std::fabs(P7(1, 1, 1, 1)));
    }
}

// The tensors kept from earlier calls are given back only for the very same matrix,
// shape, class and step limit: every change of one of them gives its own tensor.
TEST(CalcEshelbyTensor, KeptTensorsBelongToTheirInputs) {
    struct Case {
        const char* name;
        Tensor4 L;
        EllipsoidAxisLength axes;
        int cls;
    };
    Tensor4 stiffer = CubicIron();
    stiffer(1, 1, 1, 1) += 1; // one component changed, symmetry kept
    const Case cases[] = {
        {"iron sphere, class 10", CubicIron(), {1, 1, 1}, 10},
        {"one component stiffer", stiffer, {1, 1, 1}, 10},
        {"spheroid", CubicIron(), {1, 1, 2}, 10},
        {"class 2 (transversely isotropic completion)", CubicIron(), {1, 1, 1}, 2}};
    Tensor4 S[4], P[4];
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(cases[c].name);
            Tensor4 s, p;
            CalcEshelbyTensor(s, cases[c].L, p, cases[c].cls, 0, EshelbyMaxSteps, cases[c].axes);
            if (pass == 0) {
                S[c] = s;
                P[c] = p;
            } else {
                EXPECT_EQ(s, S[c]);
                EXPECT_EQ(p, P[c]);
            }
        }
    for (int c = 1; c < 4; ++c)
        EXPECT_GT(MaxDifference(S[c], S[0]), 1e-6L) << cases[c].name;
}

TEST(GrainShapeMessage, AxesMustBePositive) {
    EXPECT_FALSE(GrainShapeMessage({1, 1, 1}));
    EXPECT_FALSE(GrainShapeMessage({0.5L, 3, 1e-3L}));
    for (EllipsoidAxisLength bad :
         {EllipsoidAxisLength{0, 1, 1}, EllipsoidAxisLength{1, -2, 1},
          EllipsoidAxisLength{1, 1, std::numeric_limits<Extended>::infinity()}})
        EXPECT_TRUE(GrainShapeMessage(bad));
}
