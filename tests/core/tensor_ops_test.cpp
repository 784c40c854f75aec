/*
 * Tests the fourth- and second-rank tensor operations against direct index sums and known results.
 * NaiveRotate spells out the rotation as an eightfold sum, and Isotropic builds a tensor from two
 * constants through the packed 21-element form. The tests compare RotateTensor4, TensorContract,
 * TensorAddScaled, IsotropicAverage and StressFactors with these references, mostly within
 * relative tolerances. They also check the 3x3 helpers and the bounded fill and copy of vectors.
 * Tensor indices run from 1 to 3.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/random_tensors.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"

using namespace kelvara;
using namespace kelvara::core;
using testutil::RelativeDifference;

namespace {

// Each component is r_ijkl = sum of g_im g_jn g_ko g_lp t_mnop: 81 terms for each of the 81
// components, with no shortcut.
Tensor4 NaiveRotate(const Tensor4& t, const Tensor2& g) {
    Tensor4 r;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) {
                    Extended s = 0;
                    for (int m = 1; m <= 3; ++m)
                        for (int n = 1; n <= 3; ++n)
                            for (int o = 1; o <= 3; ++o)
                                for (int p = 1; p <= 3; ++p)
                                    s += g(i, m) * g(j, n) * g(k, o) * g(l, p) * t(m, n, o, p);
                    r(i, j, k, l) = s;
                }
    return r;
}

// Packed elements 1, 16 and 21 get c11, elements 4, 6 and 18 get c12, and elements 7, 12 and 19
// get (c11 - c12) / 2. For example, Isotropic(250, 100) has shear value 75.
Tensor4 Isotropic(Extended c11, Extended c12) {
    FloatVec a;
    a[1] = a[16] = a[21] = c11;
    a[4] = a[6] = a[18] = c12;
    a[7] = a[12] = a[19] = (c11 - c12) / 2;
    return ExpandCijkl(a);
}

} // namespace

// The expected value is 1/2 (d_ik d_jl + d_il d_jk). So (1,1,1,1) is 1, (1,2,1,2) and (1,2,2,1)
// are 0.5, and every other component is 0.
TEST(IdentityTensor4, IsTheSymmetricIdentity) {
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    EXPECT_EQ(IdentityTensor4(i, j, k, l),
                              0.5L * ((i == k && j == l) + (i == l && j == k)));
}

// Rounding of 81-term sums in 64-bit mantissas against the eightfold reference.
TEST(RotateTensor4, AgreesWithTheEightfoldSum) {
    testutil::RandomSource rng(51);
    for (int trial = 0; trial < 10; ++trial) {
        const Tensor4 t = rng.AnyTensor();
        Tensor2 g = rng.Rotation();
        EXPECT_LT(RelativeDifference(RotateTensor4(t, g), NaiveRotate(t, g)), 1e-17L);
        // Any 3x3 matrix, not only rotations, goes through the same sum.
        for (auto& e : g.v)
            e = rng.Uniform(-2, 2);
        // The entries are now uniform in [-2, 2], so g is generally not orthogonal.
        EXPECT_LT(RelativeDifference(RotateTensor4(t, g), NaiveRotate(t, g)), 1e-17L);
    }
}

TEST(RotateTensor4, KeepsIsotropicTensorsAndComposes) {
    testutil::RandomSource rng(52);
    const Tensor4 iso = Isotropic(250, 100);
    for (int trial = 0; trial < 5; ++trial) {
        const Tensor2 g1 = rng.Rotation(), g2 = rng.Rotation();
        // An isotropic tensor must come out unchanged under any rotation.
        EXPECT_LT(RelativeDifference(RotateTensor4(iso, g1), iso), 1e-17L);
        const Tensor4 t = rng.Stiffness();
        const Tensor4 twice = RotateTensor4(RotateTensor4(t, g1), g2);
        // Rotating by g1 and then by g2 is one rotation by the product g2 g1, in that order.
        EXPECT_LT(RelativeDifference(twice, RotateTensor4(t, MatMul3(g2, g1))), 1e-17L);
        // The transpose undoes a rotation.
        EXPECT_LT(RelativeDifference(RotateTensor4(RotateTensor4(t, g1), Transpose3(g1)), t),
                  1e-17L);
    }
}

TEST(TensorContract, IsTheDoubleContraction) {
    testutil::RandomSource rng(53);
    const Tensor4 a = rng.AnyTensor(), b = rng.AnyTensor();
    const Tensor4 c = TensorContract(a, b);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) {
                    Extended s = 0;
                    for (int m = 1; m <= 3; ++m)
                        for (int n = 1; n <= 3; ++n)
                            s += a(i, j, m, n) * b(m, n, k, l);
                    EXPECT_NEAR(c(i, j, k, l), s, 1e-17L);
                }
    // The symmetric identity is neutral for tensors with the minor symmetries.
    const Tensor4 stiff = rng.Stiffness();
    // Exact equality: the identity averages t_ijmn and t_ijnm, and for a tensor with minor
    // symmetries these are equal, so the average is exact.
    EXPECT_EQ(TensorContract(IdentityTensor4, stiff), stiff);
    EXPECT_EQ(TensorContract(stiff, IdentityTensor4), stiff);
}

TEST(TensorAddScaled, ScaleAndFill) {
    testutil::RandomSource rng(54);
    const Tensor4 a = rng.AnyTensor(), b = rng.AnyTensor();
    // A scale of -1 makes the call a plain difference. Since 0.25 is a power of two, both results
    // can be compared with EXPECT_EQ.
    const Tensor4 difference = TensorAddScaled(a, b, -1);
    const Tensor4 mixed = TensorAddScaled(a, b, 0.25L);
    for (int p = 0; p < 81; ++p) {
        EXPECT_EQ(difference.v[p], a.v[p] - b.v[p]);
        EXPECT_EQ(mixed.v[p], a.v[p] + 0.25L * b.v[p]);
    }
    Tensor4 s = a;
    TensorScale(s, 2);
    // Doubling a equals adding a to itself, exactly.
    EXPECT_EQ(s, TensorAddScaled(a, a, 1));
    TensorFill(s, 7);
    for (Extended e : s.v)
        EXPECT_EQ(e, 7);
}

// Voigt average of a cubic crystal: C11V = C11 + 2H/5, C12V = C12 - H/5,
// C44V = C44 - H/5 with the anisotropy H = 2 C44 + C12 - C11 (Hill 1952).
TEST(IsotropicAverage, GivesTheVoigtAverageOfACubicCrystal) {
    // Packed positions 1, 16 and 21 hold C11, positions 4, 6 and 18 hold C12, and positions 7, 12
    // and 19 hold C44.
    FloatVec a;
    a[1] = a[16] = a[21] = 237;
    a[4] = a[6] = a[18] = 141;
    a[7] = a[12] = a[19] = 116;
    Tensor4 t = ExpandCijkl(a);
    IsotropicAverage(t);
    // h = 232 + 141 - 237 = 136. The averages are C11V = 237 + 54.4 = 291.4, C12V = 141 - 27.2 =
    // 113.8 and C44V = 116 - 27.2 = 88.8, which equals (291.4 - 113.8) / 2.
    const Extended h = 2 * 116 + 141 - 237;
    const Tensor4 expected = Isotropic(237 + 2 * h / 5, 141 - h / 5);
    EXPECT_LT(RelativeDifference(t, expected), 1e-18L);
    // The shear component is read directly, checking the 88.8 of the Voigt formula.
    EXPECT_NEAR(t(1, 2, 1, 2), 116 - h / 5, 1e-16L);
}

TEST(IsotropicAverage, IsInvariantUnderRotationAndKeepsIsotropicTensors) {
    testutil::RandomSource rng(55);
    Tensor4 iso = Isotropic(250, 100);
    Tensor4 copy = iso;
    IsotropicAverage(copy);
    // Averaging an isotropic tensor must change no bit of it.
    EXPECT_EQ(copy, iso);
    for (int trial = 0; trial < 5; ++trial) {
        Tensor4 t = rng.Stiffness();
        Tensor4 rotated = RotateTensor4(t, rng.Rotation());
        IsotropicAverage(t);
        IsotropicAverage(rotated);
        // The average must not depend on the orientation of the crystal, so t and its rotated copy
        // average to the same tensor.
        EXPECT_LT(RelativeDifference(rotated, t), 1e-17L);
    }
}

TEST(StressFactors, AreTheStrainAlongTheMeasurementDirection) {
    testutil::RandomSource rng(56);
    const Tensor4 s = rng.Stiffness();
    // psi = 0 looks along z: Fij = A33ij.
    const Tensor2 f0 = StressFactors(s, {.phi = core::Radians(1.234L), .psi = core::Radians(0)});
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(f0(i, j), s(3, 3, i, j));
    for (int trial = 0; trial < 5; ++trial) {
        const Extended psi = rng.Uniform(0, std::numbers::pi_v<Extended>);
        const Extended phi = rng.Uniform(0, 2 * std::numbers::pi_v<Extended>);
        Tensor2 sigma;
        for (auto& e : sigma.v)
            e = rng.Uniform(-100, 100);
        // n is the unit vector with polar angle psi and azimuth phi.
        const Tensor1 n{
            {std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi), std::cos(psi)}};
        // The strain is eps = s : sigma, and the strain along n is n . eps . n. Summing the
        // factors times sigma elementwise must give the same value, so F_ij = n_k n_l s_klij.
        const Tensor2 eps = TensorTimesStress(s, sigma);
        const Extended strainAlongN = [&] {
            Extended e = 0;
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    e += n(i) * n(j) * eps(i, j);
            return e;
        }();
        // The tolerance is relative plus an absolute part, for when the strain along n is near
        // zero.
        EXPECT_NEAR(
            Sum3(ElementProduct3(
                StressFactors(s, {.phi = core::Radians(phi), .psi = core::Radians(psi)}), sigma)),
            strainAlongN, 1e-14L * std::fabs(strainAlongN) + 1e-12L);
    }
}

TEST(Invert3, InvertsInPlaceAndKeepsSingularMatrices) {
    testutil::RandomSource rng(57);
    for (int trial = 0; trial < 10; ++trial) {
        Tensor2 a;
        for (auto& e : a.v)
            e = rng.Uniform(-1, 1);
        Tensor2 b = a;
        // The same object is both input and output, so Invert3 must cope with the aliasing.
        ASSERT_TRUE(Invert3(b, b)); // output may be the input
        const Tensor2 p = MatMul3(a, b);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_NEAR(p(i, j), i == j ? 1 : 0, 1e-15L) << i << j;
    }
    // Row 2 is twice row 1, so the determinant is 0. Invert3 must return false and leave out at
    // its 9s.
    Tensor2 singular{{1, 2, 3, 2, 4, 6, 0, 1, 1}}; // row 2 = 2 row 1
    Tensor2 out{{9, 9, 9, 9, 9, 9, 9, 9, 9}};
    EXPECT_FALSE(Invert3(singular, out));
    EXPECT_EQ(out, (Tensor2{{9, 9, 9, 9, 9, 9, 9, 9, 9}}));
}

TEST(Vector3, ProductNormAndNormalize) {
    const Tensor2 m{{1, 2, 3, 4, 5, 6, 7, 8, 10}};
    const Tensor1 v{{1, -1, 2}};
    // 1 - 2 + 6 = 5, 4 - 5 + 12 = 11, 7 - 8 + 20 = 19.
    EXPECT_EQ(MatVec3(m, v), (Tensor1{{5, 11, 19}})); // by hand
    EXPECT_EQ(Transpose3(m)(1, 3), 7);
    EXPECT_EQ(MatMul3(m, Transpose3(m))(1, 1), 14); // 1 + 4 + 9
    Tensor1 u{{3, 0, 4}};
    EXPECT_EQ(Norm3(u), 5);
    Normalize3(u);
    // (3, 0, 4) / 5.
    EXPECT_EQ(u, (Tensor1{{0.6L, 0, 0.8L}}));
    Tensor1 zero;
    Normalize3(zero); // a zero vector stays zero rather than turning into NaN
    EXPECT_EQ(zero, Tensor1{});
}

TEST(FillVector, StaysInsideTheArrays) {
    DataVector v(4);
    // Only entries up to index 2 are filled, so v[3] keeps its 0.
    FillVector(v, 2, 1.5L);
    EXPECT_EQ(v[2], 1.5L);
    EXPECT_EQ(v[3], 0);
    FillVector(v, 10, 2); // last index beyond the end: the whole array, no more
    for (Extended e : v)
        EXPECT_EQ(e, 2);
    DataVector w(3);
    // Every entry of the three-element w ends at 2.
    CopyVector(w, 2, v, 3);
    for (Extended e : w)
        EXPECT_EQ(e, 2);
    DataVector x(6);
    // Only the three entries of w are copied, so x[2] gets 2 and x[3] keeps 0.
    CopyVector(x, 5, w, 5); // source shorter than its stated last index
    EXPECT_EQ(x[2], 2);
    EXPECT_EQ(x[3], 0);
    FloatVec fv;
    fv[5] = 1;
    ZeroVec(fv);
    EXPECT_EQ(fv, FloatVec{});
}
