/*
 * Tests the conversion between the packed 21-element form of a fourth-rank tensor with minor and
 * major symmetries, its full 81 components, and the 6x6 matrix forms. ExpandCijkl spreads each
 * packed element over every index quadruple that the symmetries tie together, and PackCijkl reads
 * it back. CijklIndices and CijklElement map between an element number and its quadruple.
 * TensorToMatrix6 and Matrix6ToTensor place components by Voigt index, with kind 2 adding factors
 * of 2 or 4. SymmetryOrbit supplies the expected quadruples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "core/random_tensors.hpp"
#include "core/tensor_pack.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {

// Every index quadruple that the minor and major symmetries tie to (i, j, k, l).
std::set<std::array<int, 4>> SymmetryOrbit(int i, int j, int k, int l) {
    // Swapping within the first pair, within the second pair, and exchanging the pairs gives up to
    // eight quadruples, and the set drops duplicates. (1,1,1,1) has 1 member, (1,1,1,2) has 4 and
    // (1,2,1,3) has 8.
    std::set<std::array<int, 4>> orbit;
    for (auto q : {std::array{i, j, k, l}, std::array{k, l, i, j}}) {
        orbit.insert({q[0], q[1], q[2], q[3]});
        orbit.insert({q[1], q[0], q[2], q[3]});
        orbit.insert({q[0], q[1], q[3], q[2]});
        orbit.insert({q[1], q[0], q[3], q[2]});
    }
    return orbit;
}

} // namespace

TEST(ExpandCijkl, ElementTwoFillsItsFourComponents) {
    FloatVec a;
    a[2] = 3.5L;
    const Tensor4 t = ExpandCijkl(a);
    int nonzero = 0;
    for (Extended e : t.v)
        nonzero += e != 0;
    EXPECT_EQ(nonzero, 4);
    EXPECT_EQ(t(1, 1, 1, 2), 3.5L);
    EXPECT_EQ(t(1, 1, 2, 1), 3.5L);
    EXPECT_EQ(t(1, 2, 1, 1), 3.5L);
    EXPECT_EQ(t(2, 1, 1, 1), 3.5L);
    const FloatVec back = PackCijkl(t);
    // Index 0 of the packed vector is unused and stays 0.
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[2], 3.5L);
}

// Each element expands onto exactly its symmetry orbit and packs back alone.
TEST(ExpandCijkl, EveryElementCoversItsSymmetryOrbit) {
    std::set<std::array<int, 4>> covered;
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(n);
        int i, j, k, l;
        ASSERT_TRUE(CijklIndices(n, i, j, k, l));
        EXPECT_EQ(CijklElement(i, j, k, l), n);
        FloatVec a;
        a[n] = 1;
        const Tensor4 t = ExpandCijkl(a);
        const auto orbit = SymmetryOrbit(i, j, k, l);
        for (int p = 1; p <= 3; ++p)
            for (int q = 1; q <= 3; ++q)
                for (int r = 1; r <= 3; ++r)
                    for (int s = 1; s <= 3; ++s)
                        EXPECT_EQ(t(p, q, r, s), orbit.count({p, q, r, s}) ? 1 : 0);
        EXPECT_EQ(PackCijkl(t), a);
        covered.insert(orbit.begin(), orbit.end());
    }
    // Each orbit matched exactly and together they cover all 81 components, so the 21 orbits do
    // not overlap.
    EXPECT_EQ(covered.size(), 81u); // the 21 orbits partition all components
}

TEST(CijklIndices, FollowsTheVoigtOrderOfTheTable) {
    struct Case {
        int n, i, j, k, l;
    } cases[] = {{1, 1, 1, 1, 1},  {2, 1, 1, 1, 2},  {7, 1, 2, 1, 2},  {8, 1, 2, 1, 3},
                 {13, 1, 3, 2, 2}, {14, 1, 3, 2, 3}, {17, 2, 2, 2, 3}, {21, 3, 3, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        int i, j, k, l;
        EXPECT_TRUE(CijklIndices(c.n, i, j, k, l));
        EXPECT_EQ((std::array{i, j, k, l}), (std::array{c.i, c.j, c.k, c.l}));
    }
    // Starting from 9s, the sum of 0 shows that an element number outside 1..21 returns false and
    // zeroes all four indices.
    int i = 9, j = 9, k = 9, l = 9;
    EXPECT_FALSE(CijklIndices(0, i, j, k, l));
    EXPECT_FALSE(CijklIndices(22, i, j, k, l));
    EXPECT_EQ(i + j + k + l, 0);
}

TEST(PackCijkl, RoundTripsRandomVectorsExactly) {
    testutil::RandomSource rng(11);
    for (int trial = 0; trial < 20; ++trial) {
        FloatVec a;
        for (int n = 1; n <= 21; ++n)
            a[n] = rng.Uniform(-300, 300);
        EXPECT_EQ(PackCijkl(ExpandCijkl(a)), a);
        const Tensor4 t = ExpandCijkl(a);
        EXPECT_EQ(ExpandCijkl(PackCijkl(t)), t);
    }
}

TEST(TensorToMatrix6, PlacesComponentsByVoigtIndexWithComplianceFactors) {
    FloatVec a;
    for (int n = 1; n <= 21; ++n)
        a[n] = n;
    const Tensor4 t = ExpandCijkl(a);
    auto m = std::make_unique<FloatMat>();
    // Voigt names of the elements, from the table of the packed order.
    struct Case {
        // The factor is 1 when both Voigt indices are at most 3, 2 when one exceeds 3, and 4 when
        // both do. For example, element 7 at (6, 6) becomes 28 with kind 2. The last case checks
        // the mirror entry below the diagonal.
        int row, column, element, factor;
    } cases[] = {{1, 1, 1, 1},  {1, 6, 2, 2},  {6, 1, 2, 2},  {1, 5, 3, 2},  {1, 2, 4, 1},
                 {1, 4, 5, 2},  {1, 3, 6, 1},  {6, 6, 7, 4},  {5, 6, 8, 4},  {2, 6, 9, 2},
                 {4, 6, 10, 4}, {3, 6, 11, 2}, {5, 5, 12, 4}, {2, 5, 13, 2}, {4, 5, 14, 4},
                 {3, 5, 15, 2}, {2, 2, 16, 1}, {2, 4, 17, 2}, {2, 3, 18, 1}, {4, 4, 19, 4},
                 {3, 4, 20, 2}, {3, 3, 21, 1}, {4, 3, 20, 2}};
    TensorToMatrix6(t, *m, 1);
    for (const auto& c : cases)
        EXPECT_EQ((*m)(c.row, c.column), c.element);
    TensorToMatrix6(t, *m, 2);
    for (const auto& c : cases)
        EXPECT_EQ((*m)(c.row, c.column), c.element * c.factor);
}

TEST(Matrix6ToTensor, InvertsTensorToMatrix6ForBothKinds) {
    testutil::RandomSource rng(12);
    for (int kind = 1; kind <= 2; ++kind) {
        SCOPED_TRACE(kind);
        const Tensor4 t = rng.Stiffness();
        auto m = std::make_unique<FloatMat>();
        TensorToMatrix6(t, *m, kind);
        // Factors 2 and 4 are powers of two: the round trip is exact.
        EXPECT_EQ(Matrix6ToTensor(*m, kind), t);
        // The fixed-size Matrix6 form must give the same round trip as FloatMat.
        Matrix6 small;
        TensorToMatrix6(t, small, kind);
        EXPECT_EQ(Matrix6ToTensor(small, kind), t);
    }
}

// A non-symmetric 6x6 matrix keeps its own entries: only minor symmetries are added.
TEST(Matrix6ToTensor, CompletesOnlyTheMinorSymmetries) {
    auto m = std::make_unique<FloatMat>();
    (*m)(1, 4) = 8;
    const Tensor4 t = Matrix6ToTensor(*m, 2);
    // t(2,3,1,1) staying 0 shows that no major symmetry is filled in.
    EXPECT_EQ(t(1, 1, 2, 3), 4); // 8 / f with f = 2
    EXPECT_EQ(t(1, 1, 3, 2), 4);
    EXPECT_EQ(t(2, 3, 1, 1), 0);
}
