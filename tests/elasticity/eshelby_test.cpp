#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Eshelby tensor of a triaxial ellipsoid with semi-axes a1 > a2 > a3 along x, y, z in
// an isotropic matrix of Poisson's ratio nu, from the I-integrals in closed form with
// the incomplete elliptic integrals F and E (Mura 1987, eqs. 11.17-11.19, 11.22):
//   I1 = 4 pi a1 a2 a3 / ((a1^2 - a2^2) sqrt(a1^2 - a3^2)) (F - E),
//   I3 = 4 pi a1 a2 a3 / ((a2^2 - a3^2) sqrt(a1^2 - a3^2)) (a2 sqrt(a1^2 - a3^2)/(a1 a3) - E),
//   I2 = 4 pi - I1 - I3,  theta = asin sqrt(1 - a3^2/a1^2),
//   k = sqrt((a1^2 - a2^2)/(a1^2 - a3^2)),  Iij = (Ij - Ii)/(ai^2 - aj^2) (i != j),
//   3 Iii + sum_(j != i) Iij = 4 pi / ai^2,
//   S_iiii = 3 ai^2 Iii / (8 pi (1 - nu)) + (1 - 2 nu) Ii / (8 pi (1 - nu)),
//   S_iijj = aj^2 Iij / (8 pi (1 - nu)) - (1 - 2 nu) Ii / (8 pi (1 - nu)),
//   S_ijij = (ai^2 + aj^2) Iij / (16 pi (1 - nu)) + (1 - 2 nu) (Ii + Ij) / (16 pi (1 - nu)),
// every other component zero (up to the minor symmetries).
Tensor4 MuraTriaxialEshelby(const std::array<Extended, 3>& a, Extended nu) {
    const Extended a1 = a[0], a2 = a[1], a3 = a[2];
    const Extended root = std::sqrt(a1 * a1 - a3 * a3);
    const Extended theta = std::asin(std::sqrt(1 - a3 * a3 / (a1 * a1)));
    const Extended k = std::sqrt((a1 * a1 - a2 * a2) / (a1 * a1 - a3 * a3));
    const Extended F = std::ellint_1(k, theta), E = std::ellint_2(k, theta);
    const Extended v = 4 * Pi * a1 * a2 * a3;
    Extended I[3];
    I[0] = v / ((a1 * a1 - a2 * a2) * root) * (F - E);
    I[2] = v / ((a2 * a2 - a3 * a3) * root) * (a2 * root / (a1 * a3) - E);
    I[1] = 4 * Pi - I[0] - I[2];
    Extended II[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j) II[i][j] = (I[j] - I[i]) / (a[i] * a[i] - a[j] * a[j]);
    for (int i = 0; i < 3; ++i) {
        Extended others = 0;
        for (int j = 0; j < 3; ++j)
            if (j != i) others += II[i][j];
        II[i][i] = (4 * Pi / (a[i] * a[i]) - others) / 3;
    }
    const Extended f = 8 * Pi * (1 - nu), g = 1 - 2 * nu;
    Tensor4 S;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == j) {
                S(i + 1, i + 1, i + 1, i + 1) = (3 * a[i] * a[i] * II[i][i] + g * I[i]) / f;
                continue;
            }
            S(i + 1, i + 1, j + 1, j + 1) = (a[j] * a[j] * II[i][j] - g * I[i]) / f;
            const Extended shear =
                ((a[i] * a[i] + a[j] * a[j]) * II[i][j] + g * (I[i] + I[j])) / (2 * f);
            S(i + 1, j + 1, i + 1, j + 1) = S(i + 1, j + 1, j + 1, i + 1) = shear;
        }
    return S;
}

// The same for semi-axes along x, y, z in any order: computed with the axes sorted
// longest first, its indices then carried back to the sample axes.
Tensor4 MuraEshelbyAlongAxes(const std::array<Extended, 3>& axes, Extended nu) {
    std::array<int, 3> order = {0, 1, 2}; // order[m]: sample axis of the m-th longest
    std::sort(order.begin(), order.end(), [&](int p, int q) { return axes[p] > axes[q]; });
    const Tensor4 sorted =
        MuraTriaxialEshelby({axes[order[0]], axes[order[1]], axes[order[2]]}, nu);
    Tensor4 S;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    S(order[i - 1] + 1, order[j - 1] + 1, order[k - 1] + 1, order[l - 1] + 1) =
                        sorted(i, j, k, l);
    return S;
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

// A triaxial ellipsoid (a != b != c) against Mura's closed form, for the axes in several
// orders along x, y, z and two Poisson's ratios; the integration tolerance is 1e-5
// relative. The same grain turned by 90 degrees about z (a and b exchanged) is far
// from the closed form, so an exchange of axes or of tensor indices cannot pass.
TEST(EshelbyFor, TriaxialEllipsoidMatchesMurasClosedForm) {
    struct Case {
        std::array<Extended, 3> axes; // along x, y, z
        Extended nu;
    } cases[] = {
        {{3, 2, 1}, 0.3L},
        {{1, 2, 3}, 0.3L},
        {{2, 5, 1}, 0.3L},
        {{1.5L, 1, 4}, 0.2L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axes " << c.axes[0] << " " << c.axes[1] << " "
                                          << c.axes[2] << ", nu " << c.nu);
        const Tensor4 L = IsotropicStiffness(E0, c.nu);
        const EshelbyTensors t =
            EshelbyFor(L, core::symmetry::Isotropic, {c.axes[0], c.axes[1], c.axes[2]});
        const Tensor4 closedForm = MuraEshelbyAlongAxes(c.axes, c.nu);
        EXPECT_LT(MaxDifference(t.S, closedForm), 1e-5L);
        // W is the inverse of S and Q = L : (I - S).
        EXPECT_LT(MaxDifference(core::TensorContract(t.S, t.W), core::IdentityTensor4), 1e-15L);
        EXPECT_LT(MaxDifference(t.Q, core::TensorContract(
                                         L, core::TensorAddScaled(core::IdentityTensor4, t.S, -1))),
                  1e-12L);
        const Tensor4 turned = MuraEshelbyAlongAxes({c.axes[1], c.axes[0], c.axes[2]}, c.nu);
        EXPECT_GT(MaxDifference(t.S, turned), 1e-2L);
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
