/*
 * Checks the symmetry-operator tables and accessors as rotation groups. A helper verifies that a
 * set starts with the identity, holds only proper rotations, has no repeats and is closed under
 * products, and each crystal and sample class is checked for its group order. Crystal operators
 * are also checked physically: a stiffness built with the relations of each elastic class must
 * come out of every rotation unchanged. The cubic table is compared with an independent
 * enumeration of signed permutations, and the 24 HKL variants are checked as distinct,
 * length-preserving signed permutations of (1 2 3).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cell_fixtures.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testmat;
using kelvara::testcells::MaxDiff;

namespace {

// Sums of three products of entries of size <= 1, rounded in long double.
constexpr Extended kTol = 16 * std::numeric_limits<Extended>::epsilon();

void ExpectProperRotation(const Tensor2& r) {
    EXPECT_LT(MaxDiff(Mul(r, Tr(r)), kIdentity), kTol);
    EXPECT_NEAR(Det(r), 1, kTol);
}

// Index of the member of ops equal to m, or -1.
int Find(std::span<const Tensor2> ops, const Tensor2& m) {
    // Linear scan that returns the first member matching m within kTol in every entry.
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (MaxDiff(ops[i], m) < kTol) return static_cast<int>(i);
    return -1;
}

// A finite set of invertible matrices that is closed under multiplication already contains every
// inverse, so the identity, distinctness and closure checks together make ops a group. Distinct
// members must differ by more than 0.1 in some entry, far above kTol, so two nearly equal members
// count as a repeat.
void ExpectGroup(std::span<const Tensor2> ops) {
    // ASSERT ends only this helper on an empty span, before ops[0] is read.
    ASSERT_FALSE(ops.empty());
    EXPECT_LT(MaxDiff(ops[0], kIdentity), kTol) << "the identity comes first";
    for (std::size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "operator " << i + 1);
        ExpectProperRotation(ops[i]);
        for (std::size_t j = i + 1; j < ops.size(); ++j)
            EXPECT_GT(MaxDiff(ops[i], ops[j]), 0.1L) << "operators " << i + 1 << " and " << j + 1;
        // Closure is checked for every ordered pair, including i = j: for 24 operators that is 576
        // products, each of which must be found in the set.
        for (std::size_t j = 0; j < ops.size(); ++j)
            EXPECT_GE(Find(ops, Mul(ops[i], ops[j])), 0)
                << "product of operators " << i + 1 << " and " << j + 1 << " is not in the set";
    }
}

} // namespace

// orderA and orderB are the expected sizes of the two operator sets of each class. The
// out-of-range class numbers 11 and -1 must fall back to the identity alone, which ExpectGroup
// still accepts as the trivial group.
TEST(SymmetryOperators, EveryCrystalSetIsARotationGroupOfTheClassOrder) {
    struct Case {
        Integer sys;
        const char* name;
        std::size_t orderA, orderB; // orders of the proper rotation groups of the Laue
                                    // classes (International Tables, Vol. A, 10.1)
    } cases[] = {
        {0, "isotropic", 1, 24},  {1, "cubic", 24, 24},      {2, "hexagonal", 12, 12},
        {3, "tetragonal1", 8, 8}, {4, "tetragonal2", 4, 4},  {5, "trigonal1", 6, 6},
        {6, "trigonal2", 3, 3},   {7, "orthorhombic", 4, 4}, {8, "monoclinic1", 2, 2},
        {9, "monoclinic2", 2, 2}, {10, "triclinic", 1, 1},   {11, "unknown", 1, 1},
        {-1, "unknown", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two sets are requested separately and can differ in size: for class 0, set A holds
        // one operator while set B holds 24.
        const auto a = CrystalOperators(c.sys, OperatorSet::A);
        const auto b = CrystalOperators(c.sys, OperatorSet::B);
        EXPECT_EQ(a.size(), c.orderA);
        EXPECT_EQ(b.size(), c.orderB);
        ExpectGroup(a);
        ExpectGroup(b);
    }
}

// Sample codes 0, 2, 5, 10 and 12 expect only the identity, 7 expects four operators, and 8 and 9
// expect two each.
TEST(SymmetryOperators, EverySampleSetIsARotationGroupOfTheClassOrder) {
    struct Case {
        Integer symmetry;
        std::size_t order;
    } cases[] = {{0, 1}, {2, 1}, {7, 4}, {8, 2}, {9, 2}, {10, 1}, {5, 1}, {12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symmetry);
        const auto s = SampleOperators(c.symmetry);
        EXPECT_EQ(s.size(), c.order);
        ExpectGroup(s);
    }
}

// Each full table must itself be a group, and ExpectGroup also requires each table to start with
// the identity.
TEST(SymmetryOperators, TablesHoldProperRotationsAndFullTablesAreGroups) {
    ExpectGroup(CubicOps);
    ExpectGroup(HexagonalOps);
    ExpectGroup(TetragonalOps);
    ExpectGroup(OrthoSampleOps);
    ExpectGroup(TwofoldZOps);
    ExpectGroup(TwofoldYOps);
    // The leading parts that the classes use alone are subgroups.
    ExpectGroup(std::span<const Tensor2>(HexagonalOps.data(), 6));
    // The first three members of HexagonalOps and the first four of TetragonalOps must be closed
    // on their own, so truncating the tables at these lengths still gives a group.
    ExpectGroup(std::span<const Tensor2>(HexagonalOps.data(), 3));
    ExpectGroup(std::span<const Tensor2>(TetragonalOps.data(), 4));
}

// Builds each of the 6 x 8 = 48 signed permutation matrices, keeps the ones with determinant +1
// and requires each of them to be found in CubicOps.
TEST(SymmetryOperators, CubicOpsAreTheTwentyFourProperSignedPermutations) {
    // Independent enumeration: every signed permutation matrix with det +1.
    int found = 0;
    const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& p : perms)
        for (int signs = 0; signs < 8; ++signs) {
            Tensor2 m;
            for (int i = 0; i < 3; ++i)
                m.v[i * 3 + p[i]] = (signs >> i & 1) ? -1 : 1;
            if (Det(m) < 0) continue;
            EXPECT_GE(Find(CubicOps, m), 0);
            ++found;
        }
    // Exactly half of the 48 signed permutations have det +1.
    EXPECT_EQ(found, 24);
}

namespace {

// Stiffness tensor from a symmetric 6x6 Voigt matrix (tensor components, no factors).
Tensor4 FromVoigt(const std::array<std::array<Extended, 6>, 6>& c) {
    // pair[m] is the tensor index pair of Voigt index m + 1, in the order 11, 22, 33, 23, 13, 12.
    // The lookup accepts both orders, so (3, 2) and (2, 3) both map to m = 3, and the -1 return is
    // never reached for indices 1 to 3.
    const int pair[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
    auto voigt = [&](int i, int j) {
        for (int m = 0; m < 6; ++m)
            if ((pair[m][0] == i && pair[m][1] == j) || (pair[m][0] == j && pair[m][1] == i))
                return m;
        return -1;
    };
    Tensor4 t;
    // All 81 components are filled. The pair lookup gives the minor symmetries, and because c is
    // symmetric the result also has the major symmetry.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l)
                    t(i, j, k, l) = c[voigt(i, j)][voigt(k, l)];
    return t;
}

// A stiffness of the elastic symmetry class sys with distinct values for the free
// constants and the derived ones set by the relations of that class.
Tensor4 ClassStiffness(Integer sys) {
    // c starts all zero, so any constant a case does not set stays zero. set writes both mirror
    // entries, which keeps c symmetric as FromVoigt needs.
    std::array<std::array<Extended, 6>, 6> c{};
    auto set = [&](int i, int j, Extended v) { c[i - 1][j - 1] = c[j - 1][i - 1] = v; };
    // The constants are mutually distinct, so an operator that swapped two of them would change
    // the tensor. For case 0 the shear value is (230 - 130) / 2 = 50.
    const Extended C11 = 230, C12 = 130, C13 = 110, C33 = 250, C44 = 70, C66 = 90;
    switch (sys) {
    case 0:
        set(1, 1, C11), set(2, 2, C11), set(3, 3, C11);
        set(1, 2, C12), set(1, 3, C12), set(2, 3, C12);
        set(4, 4, (C11 - C12) / 2), set(5, 5, (C11 - C12) / 2), set(6, 6, (C11 - C12) / 2);
        break;
    case 1:
        set(1, 1, C11), set(2, 2, C11), set(3, 3, C11);
        set(1, 2, C12), set(1, 3, C12), set(2, 3, C12);
        set(4, 4, C44), set(5, 5, C44), set(6, 6, C44);
        break;
    case 2:
    case 5:
    case 6:
        set(1, 1, C11), set(2, 2, C11), set(3, 3, C33), set(1, 2, C12);
        set(1, 3, C13), set(2, 3, C13), set(4, 4, C44), set(5, 5, C44);
        set(6, 6, (C11 - C12) / 2);
        // Classes 5 and 6 add C14 = 17 with C24 = -17 and C56 = 17, and class 6 further adds C15 =
        // 9 with C25 = -9 and C46 = -9. Class 2 keeps only the terms above, with C66 = 50.
        if (sys >= 5) set(1, 4, 17), set(2, 4, -17), set(5, 6, 17); // C14
        if (sys == 6) set(1, 5, 9), set(2, 5, -9), set(4, 6, -9);   // C15
        break;
    case 3:
    case 4:
        set(1, 1, C11), set(2, 2, C11), set(3, 3, C33), set(1, 2, C12);
        set(1, 3, C13), set(2, 3, C13), set(4, 4, C44), set(5, 5, C44), set(6, 6, C66);
        // Class 4 adds C16 = 13 with C26 = -13, while class 3 keeps C66 = 90 with no couplings.
        if (sys == 4) set(1, 6, 13), set(2, 6, -13); // C16
        break;
    default: {
        // v += 7 runs before each store, so the 21 upper entries read 107, 114, ..., 247 row by
        // row.
        Extended v = 100;
        for (int i = 1; i <= 6; ++i)
            for (int j = i; j <= 6; ++j)
                set(i, j, v += 7);
        // Class 10 keeps the full table. Classes 7, 8 and 9 first zero every normal-shear and
        // shear-shear coupling; then 8 restores four terms in column 5 plus C46, and 9 restores
        // four in column 6 plus C45.
        if (sys == 10) break;
        for (int i = 1; i <= 3; ++i)
            for (int j = 4; j <= 6; ++j)
                set(i, j, 0);
        set(4, 5, 0), set(4, 6, 0), set(5, 6, 0);
        if (sys == 8) set(1, 5, 11), set(2, 5, 12), set(3, 5, 13), set(4, 6, 14);
        if (sys == 9) set(1, 6, 11), set(2, 6, 12), set(3, 6, 13), set(4, 5, 14);
    }
    }
    return FromVoigt(c);
}

} // namespace

// A crystal operator must be a symmetry of the crystal: it leaves the single-crystal
// stiffness of the crystal's elastic class unchanged.
TEST(SymmetryOperators, CrystalOperatorsLeaveTheStiffnessOfTheirClassUnchanged) {
    // Covers every class 0 to 10 with both operator sets. Rotating c by each operator must
    // reproduce c in all 81 flat components.
    for (Integer sys = 0; sys <= 10; ++sys)
        for (const OperatorSet set : {OperatorSet::A, OperatorSet::B}) {
            SCOPED_TRACE(testing::Message()
                         << "class " << sys << " set " << (set == OperatorSet::A ? "A" : "B"));
            const Tensor4 c = ClassStiffness(sys);
            for (const Tensor2& r : CrystalOperators(sys, set)) {
                const Tensor4 rc = core::RotateTensor4(c, r);
                Extended worst = 0;
                for (int i = 0; i < 81; ++i)
                    worst = std::max(worst, std::fabs(rc.v[i] - c.v[i]));
                // 81 terms of size <= 250 with rounding 1e-19 each.
                EXPECT_LT(worst, 1e-14L);
            }
        }
}

// HexagonalOps[3] serves as the 60-degree turn. Rotating the class-5 stiffness by it flips the
// sign of component (1,1,2,3), which is C14 = 17, so set A of class 5 must not contain that turn.
TEST(SymmetryOperators, TrigonalOneHasNoSixtyDegreeTurn) {
    // A 60-degree turn about Z reverses C14 of a -3m crystal.
    const Tensor4 c = ClassStiffness(5);
    const Tensor4 rc = core::RotateTensor4(c, HexagonalOps[3]);
    EXPECT_NEAR(rc(1, 1, 2, 3), -c(1, 1, 2, 3), 1e-14L);
    EXPECT_LT(Find(CrystalOperators(5, OperatorSet::A), HexagonalOps[3]), 0);
}

TEST(ApplyHKLVariant, WorkedVariantsOfOneTwoThree) {
    struct Case {
        int n;
        hklarray expected; // read off the variant table
    } cases[] = {
        {1, {{1, 2, 3}}},    {2, {{-1, 2, 3}}}, {5, {{1, -2, -3}}},  {7, {{-1, -2, 3}}},
        {8, {{-1, -2, -3}}}, {9, {{2, 3, 1}}},  {10, {{-2, 3, 1}}},  {13, {{-2, -3, 1}}},
        {15, {{2, -3, -1}}}, {17, {{2, 1, 3}}}, {21, {{-2, -1, 3}}}, {24, {{-2, -1, -3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ApplyHKLVariant(c.n, hklarray{{1, 2, 3}}), c.expected);
    }
    // Variant numbers 1 to 24 select a variant; 0 and 25 lie outside that range and must return
    // the input unchanged.
    EXPECT_EQ(ApplyHKLVariant(0, hklarray{{1, 2, 3}}), (hklarray{{1, 2, 3}}));
    EXPECT_EQ(ApplyHKLVariant(25, hklarray{{1, 2, 3}}), (hklarray{{1, 2, 3}}));
}

TEST(ApplyHKLVariant, VariantsAreDistinctSignedPermutationsPreservingLength) {
    std::vector<hklarray> seen;
    const hklarray hkl{{1, 2, 3}};
    // Each of the 24 variants of (1 2 3) must keep h2 + k2 + l2 = 1 + 4 + 9 = 14 and differ from
    // all earlier ones. HKLVariants[n - 1] is the matrix of variant n and must have |det| = 1.
    for (int n = 1; n <= 24; ++n) {
        const hklarray v = ApplyHKLVariant(n, hkl);
        EXPECT_EQ(v(1) * v(1) + v(2) * v(2) + v(3) * v(3), 14);
        for (const auto& s : seen)
            EXPECT_NE(s, v) << "variant " << n;
        seen.push_back(v);
        EXPECT_EQ(std::fabs(Det(HKLVariants[n - 1])), 1);
    }
}
