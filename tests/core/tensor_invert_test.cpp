#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/random_tensors.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"

using namespace kelvara;
using namespace kelvara::core;
using testutil::RelativeDifference;

namespace {

// Rounding of a 6x6 elimination in 64-bit mantissas, times a modest condition number.
constexpr Extended kInverseTolerance = 1e-15L;

// The 21-vector of a tensor from its Voigt constants Cmn (m <= n).
Tensor4 FromVoigt(std::initializer_list<std::pair<int, Extended>> elements) {
    FloatVec a;
    for (const auto& [n, value] : elements)
        a[n] = value;
    return ExpandCijkl(a);
}

Tensor4 Cubic(Extended c11, Extended c12, Extended c44) {
    return FromVoigt({{1, c11},
                      {16, c11},
                      {21, c11},
                      {4, c12},
                      {6, c12},
                      {18, c12},
                      {7, c44},
                      {12, c44},
                      {19, c44}});
}

Tensor4 Hexagonal(Extended c11, Extended c12, Extended c13, Extended c33, Extended c44) {
    return FromVoigt({{1, c11},
                      {16, c11},
                      {21, c33},
                      {4, c12},
                      {6, c13},
                      {18, c13},
                      {7, (c11 - c12) / 2},
                      {12, c44},
                      {19, c44}});
}

Tensor4 Orthotropic(const Extended (&c)[9]) {
    // C11, C22, C33, C12, C13, C23, C44, C55, C66
    return FromVoigt({{1, c[0]},
                      {16, c[1]},
                      {21, c[2]},
                      {4, c[3]},
                      {6, c[4]},
                      {18, c[5]},
                      {19, c[6]},
                      {12, c[7]},
                      {7, c[8]}});
}

// C : S against the symmetric identity.
Extended IdentityDefect(const Tensor4& c, const Tensor4& s) {
    const Tensor4 product = TensorContract(c, s);
    Extended d = 0;
    for (int p = 0; p < 81; ++p)
        d = std::max(d, std::fabs(product.v[p] - IdentityTensor4.v[p]));
    return d;
}

} // namespace

// Cubic iron-like crystal C11 = 237, C12 = 141, C44 = 116 GPa.
TEST(InvertTensor, CubicClosedFormulaAgreesWithGeneralInversion) {
    const Tensor4 c = Cubic(237, 141, 116);
    Tensor4 closed = c, general = c;
    EXPECT_EQ(InvertTensor(closed, 1), InversionResult::Inverted);
    EXPECT_EQ(InvertTensor(general, 11), InversionResult::Inverted);
    EXPECT_LT(RelativeDifference(closed, general), kInverseTolerance);
    // Textbook compliances: S11 = (C11 + C12) / ((C11 - C12)(C11 + 2 C12)), S44 = 1/C44.
    EXPECT_NEAR(closed(1, 1, 1, 1), 378.0L / (96.0L * 519.0L), 1e-19L);
    EXPECT_NEAR(closed(1, 1, 2, 2), -141.0L / (96.0L * 519.0L), 1e-19L);
    EXPECT_NEAR(4 * closed(2, 3, 2, 3), 1.0L / 116.0L, 1e-19L);
    Tensor4 back = closed;
    EXPECT_EQ(InvertTensor(back, 1), InversionResult::Inverted);
    EXPECT_LT(RelativeDifference(back, c), kInverseTolerance);
    EXPECT_LT(IdentityDefect(c, closed), kInverseTolerance);
}

// Each closed formula against the 6x6 inversion of the same tensor, and the
// double inversion back to the start.
TEST(InvertTensor, ClosedFormulasAgreeWithGeneralInversion) {
    const Extended ortho[9] = {230, 250, 270, 110, 95, 120, 60, 70, 80};
    struct Case {
        const char* name;
        int code;
        Tensor4 tensor;
    } cases[] = {
        {"isotropic", 0, Cubic(250, 100, 75)},
        {"cubic", 1, Cubic(108, 62, 28.3L)},
        {"hexagonal (Ti-like)", 2, Hexagonal(162, 92, 69, 181, 46.7L)},
        {"orthotropic", 21, Orthotropic(ortho)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tensor4 closed = c.tensor, general = c.tensor;
        EXPECT_EQ(InvertTensor(closed, c.code), InversionResult::Inverted);
        EXPECT_EQ(InvertTensor(general, 10), InversionResult::Inverted);
        EXPECT_LT(RelativeDifference(closed, general), kInverseTolerance);
        EXPECT_LT(IdentityDefect(c.tensor, closed), kInverseTolerance);
        EXPECT_EQ(InvertTensor(closed, c.code), InversionResult::Inverted);
        EXPECT_LT(RelativeDifference(closed, c.tensor), kInverseTolerance);
    }
}

TEST(InvertTensor, GeneralCodesInvertRandomStiffnesses) {
    testutil::RandomSource rng(21);
    for (int trial = 0; trial < 10; ++trial) {
        const Tensor4 c = rng.Stiffness();
        Tensor4 reference = c;
        ASSERT_EQ(InvertTensor(reference, 11), InversionResult::Inverted);
        EXPECT_LT(IdentityDefect(c, reference), kInverseTolerance);
        for (int code = 3; code <= 11; ++code) {
            SCOPED_TRACE(code);
            Tensor4 s = c;
            EXPECT_EQ(InvertTensor(s, code), InversionResult::Inverted);
            EXPECT_EQ(s, reference);
            EXPECT_EQ(InvertTensor(s, code), InversionResult::Inverted);
            EXPECT_LT(RelativeDifference(s, c), kInverseTolerance);
        }
    }
}

TEST(InvertTensor, CodesWithoutMethodAndZeroDiagonalLeaveTheTensorAlone) {
    const Tensor4 c = Cubic(237, 141, 116);
    for (int code : {-1, 12, 15, 20, 22, 30}) {
        SCOPED_TRACE(code);
        Tensor4 t = c;
        EXPECT_EQ(InvertTensor(t, code), InversionResult::Unchanged);
        EXPECT_EQ(t, c);
    }
    // Off-diagonal content does not matter when T1111 = T2222 = T3333 = 0.
    Tensor4 unset = testutil::RandomSource(3).AnyTensor();
    unset(1, 1, 1, 1) = unset(2, 2, 2, 2) = unset(3, 3, 3, 3) = 0;
    for (int code = -1; code <= 31; ++code) {
        SCOPED_TRACE(code);
        Tensor4 t;
        EXPECT_EQ(InvertTensor(t, code), InversionResult::Unchanged);
        EXPECT_EQ(t, Tensor4{});
        Tensor4 u = unset;
        EXPECT_EQ(InvertTensor(u, code), InversionResult::Unchanged);
        EXPECT_EQ(u, unset);
    }
}

// Moore-Penrose conditions in the space of symmetric second-rank tensors.
void ExpectPseudoInverse(const Tensor4& c, const Tensor4& s) {
    const Extended scale = testutil::MaxAbs(c) * testutil::MaxAbs(s);
    EXPECT_LT(RelativeDifference(TensorContract(TensorContract(c, s), c), c), 1e-12L);
    EXPECT_LT(RelativeDifference(TensorContract(TensorContract(s, c), s), s), 1e-12L);
    const Tensor4 cs = TensorContract(c, s);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    EXPECT_NEAR(cs(i, j, k, l), cs(k, l, i, j), 1e-12L * scale);
    for (Extended e : s.v)
        EXPECT_TRUE(std::isfinite(e));
}

TEST(InvertTensor, SingularTensorsGoToThePseudoInverse) {
    testutil::RandomSource rng(31);
    const Extended flat[9] = {1, 1, 5, 1, 2, 3, 60, 70, 80}; // C11 C22 = C12^2
    struct Case {
        const char* name;
        int code;
        Tensor4 tensor;
    } cases[] = {
        {"Voigt rows 1 and 2 equal, general code", 11, rng.SingularStiffness(1, 2)},
        {"Voigt rows 3 and 5 equal, general code", 10, rng.SingularStiffness(3, 5)},
        {"cubic C11 = C12", 1, Cubic(150, 150, 80)},
        {"cubic C44 = 0", 0, Cubic(250, 100, 0)},
        {"hexagonal C11 = C12", 2, Hexagonal(160, 160, 70, 180, 40)},
        {"orthotropic C66 = 0", 21,
         [] {
             const Extended c[9] = {230, 250, 270, 110, 95, 120, 60, 70, 0};
             return Orthotropic(c);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tensor4 s = c.tensor;
        EXPECT_EQ(InvertTensor(s, c.code), InversionResult::PseudoInverted);
        ExpectPseudoInverse(c.tensor, s);
    }
    // A regular orthotropic tensor whose minor C11 C22 - C12^2 vanishes: the closed
    // formula divides by it, the general route inverts it exactly.
    const Tensor4 c = Orthotropic(flat);
    Tensor4 s = c;
    EXPECT_EQ(InvertTensor(s, 21), InversionResult::Inverted);
    EXPECT_LT(IdentityDefect(c, s), 1e-14L);
}

// A constant that is not a number (a NaN from a failed computation) makes every route
// fail: the 6x6 form finds no pivot, the singular values do not converge. The result
// says so instead of passing the NaNs on as a pseudo-inverse.
TEST(InvertTensor, ANotANumberIsNoPseudoInverse) {
    for (int code : {1, 2, 11, 21}) {
        SCOPED_TRACE(code);
        Tensor4 t = Cubic(237, 141, 116);
        t(1, 1, 2, 2) = t(2, 2, 1, 1) = std::numeric_limits<Extended>::quiet_NaN();
        EXPECT_EQ(InvertTensor(t, code), InversionResult::NotConverged);
    }
}

TEST(PseudoInvertTensor, EqualsTheInverseOfARegularTensor) {
    testutil::RandomSource rng(41);
    for (int trial = 0; trial < 3; ++trial) {
        const Tensor4 c = rng.Stiffness();
        Tensor4 pseudo = c, exact = c;
        EXPECT_TRUE(PseudoInvertTensor(pseudo));
        EXPECT_EQ(InvertTensor(exact, 11), InversionResult::Inverted);
        // SVD of a 81x81 system: rounding grows with the condition number (< 1e3 here).
        EXPECT_LT(RelativeDifference(pseudo, exact), 1e-14L);
    }
}
