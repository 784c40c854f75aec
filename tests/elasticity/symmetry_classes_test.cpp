#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/random_tensors.hpp"
#include "core/svd.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/symmetry_classes.hpp"

using namespace kelvara;
using namespace kelvara::core;
using namespace kelvara::core::voigt;
using namespace kelvara::elasticity;
using testutil::RelativeDifference;

namespace {

constexpr Extended pi = std::numbers::pi_v<Extended>;

// Rotation by angle about a coordinate axis (1, 2, 3).
Tensor2 AxisRotation(int axis, Extended angle) {
    const Extended c = std::cos(angle), s = std::sin(angle);
    const int p = axis % 3 + 1, q = (axis + 1) % 3 + 1;
    Tensor2 g;
    g(axis, axis) = 1;
    g(p, p) = g(q, q) = c;
    g(p, q) = s;
    g(q, p) = -s;
    return g;
}

// A random tensor imposed into class cls; stiffness scale (GPa).
Tensor4 ClassTensor(testutil::RandomSource& rng, int cls) {
    Tensor4 t = rng.Stiffness();
    SymmetrizeTensor(t, cls);
    return t;
}

int Rank(const std::vector<std::vector<Extended>>& rows, int columns) {
    const int m = static_cast<int>(rows.size());
    auto a = std::make_unique<FloatMat>(), v = std::make_unique<FloatMat>();
    FloatVec w;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= columns; ++j)
            (*a)(i, j) = rows[i - 1][j - 1];
    EXPECT_TRUE(DecomposeSVD(*a, m, columns, *v, w));
    const Extended wmax = *std::max_element(w.v.begin() + 1, w.v.begin() + columns + 1);
    return static_cast<int>(std::count_if(w.v.begin() + 1, w.v.begin() + columns + 1,
                                          [wmax](Extended x) { return x > 1e-12L * wmax; }));
}

} // namespace

// The point-group operations that each class must be invariant under (Nye 1957,
// settings with the main axis along z and, for trigonal1, the diad along x;
// monoclinic1 has its diad along y, monoclinic2 along z).
TEST(SymmetrizeTensor, EveryClassIsInvariantUnderItsSymmetryOperations) {
    const Tensor2 cyclic{{0, 1, 0, 0, 0, 1, 1, 0, 0}}; // 120 degrees about [111]
    testutil::RandomSource rng(81);
    struct Case {
        int cls;
        std::vector<Tensor2> operations;
    } cases[] = {
        {0, {rng.Rotation(), rng.Rotation(), rng.Rotation()}},
        {1, {AxisRotation(1, pi / 2), AxisRotation(2, pi / 2), AxisRotation(3, pi / 2), cyclic}},
        {2, {AxisRotation(3, 0.7L), AxisRotation(3, 2.1L), AxisRotation(1, pi)}},
        {3, {AxisRotation(3, pi / 2), AxisRotation(1, pi)}},
        {4, {AxisRotation(3, pi / 2)}},
        {5, {AxisRotation(3, 2 * pi / 3), AxisRotation(1, pi)}},
        {6, {AxisRotation(3, 2 * pi / 3)}},
        {7, {AxisRotation(1, pi), AxisRotation(2, pi), AxisRotation(3, pi)}},
        {8, {AxisRotation(2, pi)}},
        {9, {AxisRotation(3, pi)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const Tensor4 t = ClassTensor(rng, c.cls);
        for (const auto& g : c.operations)
            EXPECT_LT(RelativeDifference(RotateTensor4(t, g), t), 1e-17L);
    }
    // Without the symmetrisation the operations do change a tensor.
    const Tensor4 general = rng.Stiffness();
    EXPECT_GT(RelativeDifference(RotateTensor4(general, AxisRotation(3, pi)), general), 1e-3L);
}

// The class subspace has as many dimensions as there are independent components,
// and those components are free coordinates on it.
TEST(IndependentComponents, ParametriseTheClass) {
    for (int cls = 0; cls < SymmetryClassCount; ++cls) {
        SCOPED_TRACE(cls);
        std::vector<std::vector<Extended>> image(21, std::vector<Extended>(21));
        for (int n = 1; n <= 21; ++n) {
            FloatVec e;
            e[n] = 1;
            Tensor4 t = ExpandCijkl(e);
            SymmetrizeTensor(t, cls);
            const FloatVec s = PackCijkl(t);
            for (int r = 1; r <= 21; ++r)
                image[r - 1][n - 1] = s[r];
        }
        const auto list = IndependentComponents(cls);
        EXPECT_EQ(Rank(image, 21), static_cast<int>(list.size()));
        std::vector<std::vector<Extended>> listed;
        for (int n : list)
            listed.push_back(image[n - 1]);
        EXPECT_EQ(Rank(listed, 21), static_cast<int>(list.size()));
        // No listed component is one the class sets to zero.
        for (int n : list)
            EXPECT_EQ(std::count(ZeroComponents(cls).begin(), ZeroComponents(cls).end(), n), 0);
    }
}

TEST(SymmetrizeTensor, IsIdempotentAndClearsExactlyTheZeroConstants) {
    testutil::RandomSource rng(82);
    for (int cls = 0; cls < SymmetryClassCount; ++cls) {
        SCOPED_TRACE(cls);
        const Tensor4 once = ClassTensor(rng, cls);
        Tensor4 twice = once;
        SymmetrizeTensor(twice, cls);
        EXPECT_EQ(twice, once);
        const FloatVec v = PackCijkl(once);
        const auto zero = ZeroComponents(cls);
        for (int n = 1; n <= 21; ++n) {
            const bool isZero = std::count(zero.begin(), zero.end(), n) > 0;
            EXPECT_EQ(v[n] == 0, isZero) << "component " << n;
        }
    }
}

// The examples below are worked by hand from the class relations.
TEST(SymmetrizeTensor, WorkedExamples) {
    testutil::RandomSource rng(83);
    const Tensor4 triclinic = rng.Stiffness();
    Tensor4 t = triclinic;
    SymmetrizeTensor(t, 10);
    EXPECT_EQ(t, triclinic);

    // Orthorhombic keeps the nine constants and clears the 12 couplings.
    t = triclinic;
    SymmetrizeTensor(t, 7);
    FloatVec before = PackCijkl(triclinic), after = PackCijkl(t);
    for (int n : {C11, C12, C13, C22, C23, C33, C44, C55, C66})
        EXPECT_EQ(after[n], before[n]);
    for (int n : {C14, C15, C16, C24, C25, C26, C34, C35, C36, C45, C46, C56})
        EXPECT_EQ(after[n], 0);

    FloatVec v;
    v[C14] = 10;
    v[C15] = 5;
    t = ExpandCijkl(v);
    SymmetrizeTensor(t, 6);
    after = PackCijkl(t);
    EXPECT_EQ(after[C24], -10);
    EXPECT_EQ(after[C56], 10);
    EXPECT_EQ(after[C25], -5);
    EXPECT_EQ(after[C46], -5);

    for (int n = 1; n <= 21; ++n)
        v[n] = 100 + n;
    t = ExpandCijkl(v);
    SymmetrizeTensor(t, 8);
    after = PackCijkl(t);
    for (int n : {C15, C25, C35, C46})
        EXPECT_EQ(after[n], v[n]);
    EXPECT_EQ(after[C56], 0);
    t = ExpandCijkl(v);
    SymmetrizeTensor(t, 9);
    after = PackCijkl(t);
    for (int n : {C16, C26, C36, C45})
        EXPECT_EQ(after[n], v[n]);
    EXPECT_EQ(after[C15], 0);
}

TEST(SymmetrizeCijkl, TakesMeansOfTheValuesBeforeTheStep) {
    FloatVec v;
    v[C11] = 100, v[C22] = 110, v[C33] = 120;
    v[C12] = 40, v[C13] = 50, v[C23] = 60;
    v[C44] = 20, v[C55] = 30, v[C66] = 70;
    v[C14] = 9;
    struct Case {
        int cls;
        Extended c11, c22, c12, c13, c23, c44, c55, c66;
    } cases[] = {
        {0, 110, 110, 50, 50, 50, 30, 30, 30},    // C66 = (110 - 50)/2
        {1, 110, 110, 50, 50, 50, 40, 40, 40},    // shear mean (20 + 30 + 70)/3
        {2, 105, 105, 40, 55, 55, 25, 25, 32.5L}, // C66 = (105 - 40)/2
        {3, 105, 105, 40, 55, 55, 25, 25, 70},
        {5, 100, 100, 40, 55, 55, 25, 25, 30}, // C22 copied from C11, C66 = (100 - 40)/2
        {7, 100, 110, 40, 50, 60, 20, 30, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        FloatVec s = v;
        SymmetrizeCijkl(s, C11, c.cls);
        EXPECT_EQ(s[C11], c.c11);
        EXPECT_EQ(s[C22], c.c22);
        EXPECT_EQ(s[C12], c.c12);
        EXPECT_EQ(s[C13], c.c13);
        EXPECT_EQ(s[C23], c.c23);
        EXPECT_EQ(s[C44], c.c44);
        EXPECT_EQ(s[C55], c.c55);
        EXPECT_EQ(s[C66], c.c66);
    }
    // A component without relations only clears the zero constants of the class.
    FloatVec s = v;
    SymmetrizeCijkl(s, C33, 1);
    EXPECT_EQ(s[C11], 100);
    EXPECT_EQ(s[C14], 0);
}

TEST(SymmetrizeCijkl, WorksOnAnOffsetBlockAndIgnoresUnknownClasses) {
    // The fit keeps a second set of constants in elements 22..42.
    FloatVec a;
    for (int n = 1; n <= 42; ++n)
        a[n] = n;
    SymmetrizeCijkl(&a[21], C14, 5);
    EXPECT_EQ(a[21 + C24], -(21 + C14));
    EXPECT_EQ(a[21 + C15], 0);
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(a[n], n);

    FloatVec v;
    for (int n = 1; n <= 21; ++n)
        v[n] = n;
    for (int cls : {-1, 11, 21}) {
        SCOPED_TRACE(cls);
        FloatVec s = v;
        for (int n = 1; n <= 21; ++n)
            SymmetrizeCijkl(s, n, cls);
        EXPECT_EQ(s, v);
        EXPECT_TRUE(IndependentComponents(cls).empty());
    }
}

// Inverting twice gives back the tensor, the inverse agrees with the general 6x6
// inversion and has the same symmetry class, for random tensors of every class
// with the class as method code (closed formulas for 0..2, 6x6 otherwise).
TEST(InvertTensor, InvertsTwiceForEveryClass) {
    testutil::RandomSource rng(84);
    struct Case {
        int cls, code;
    } cases[] = {{0, 0}, {1, 1}, {2, 2},  {3, 3}, {4, 4}, {5, 5},
                 {6, 6}, {7, 7}, {7, 21}, {8, 8}, {9, 9}, {10, 10}};
    for (const auto& c : cases) {
        for (int trial = 0; trial < 5; ++trial) {
            SCOPED_TRACE(::testing::Message() << "class " << c.cls << " code " << c.code);
            const Tensor4 stiffness = ClassTensor(rng, c.cls);
            Tensor4 compliance = stiffness, general = stiffness;
            ASSERT_EQ(InvertTensor(compliance, c.code), InversionResult::Inverted);
            EXPECT_EQ(InvertTensor(general, 11), InversionResult::Inverted);
            EXPECT_LT(RelativeDifference(compliance, general), 1e-15L);
            Tensor4 symmetrized = compliance;
            SymmetrizeTensor(symmetrized, c.cls);
            EXPECT_LT(RelativeDifference(symmetrized, compliance), 1e-15L);
            Tensor4 back = compliance;
            EXPECT_EQ(InvertTensor(back, c.code), InversionResult::Inverted);
            EXPECT_LT(RelativeDifference(back, stiffness), 1e-15L);
        }
    }
}
