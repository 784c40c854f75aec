/*
 * Checks the text-level handling of elastic constants: the table mapping Voigt digit pairs to
 * element numbers, names and reading order; the exit rules that fill dependent fields after one
 * field of a class is edited; the class-change step that writes zero texts; and the field roles.
 * Texts and parsed vectors are indexed from 1 to CijCount by element number, not by Voigt digits.
 * A parameterized suite runs every class from 0 to CrystalClassCount - 1 and checks that roles,
 * equalities and exit rules agree with SymmetrizeCijkl and IndependentComponents.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/number_parse.hpp"
#include "elasticity/cij_fields.hpp"
#include "elasticity/symmetry_classes.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;

namespace {

CijTexts CubicIronTexts() {
    // Every field starts as "0", and then only C11, C12 and C44 get values. Element numbers come
    // from CijElementOf, so the test never relies on the layout of CijTexts.
    CijTexts t;
    t.fill(std::string("0"));
    t[CijElementOf(11)] = "237";
    t[CijElementOf(12)] = "141";
    t[CijElementOf(44)] = "116";
    return t;
}

FloatVec ParseTexts(const CijTexts& texts) {
    FloatVec v;
    for (int n = 1; n <= CijCount; ++n) {
        SCOPED_TRACE(CijFieldName(n));
        // ParseNumber returns 0 on success. A failing field is reported with its name and text,
        // and the loop goes on to the next field.
        EXPECT_EQ(core::ParseNumber(texts[n], v[n]), 0) << texts[n];
    }
    return v;
}

} // namespace

TEST(CijFields, NamesElementsAndReadingOrderAgree) {
    // Voigt digits -> element -> name must give back the same digits, for every field.
    for (int m = 1; m <= 6; ++m)
        for (int n = m; n <= 6; ++n) {
            // Over the 21 pairs with m <= n, CijElement must be symmetric in its digits, and
            // CijFieldName must spell the digits back, so (1, 2) gives "C12".
            const int e = CijElement(m, n);
            EXPECT_EQ(e, CijElement(n, m));
            const char name[] = {'C', static_cast<char>('0' + m), static_cast<char>('0' + n), 0};
            EXPECT_EQ(CijFieldName(e), name);
        }
    // Reading order C11, C12, ..., C16, C22, ... (Voigt upper triangle row by row).
    const auto& order = CijFieldOrder();
    // order lists element numbers in reading order, and the numbering differs from that order: C11
    // is element 1, C12 is 4, C16 is 2, C22 is 16 and C66 is 7.
    EXPECT_EQ(order[0], 1);  // C11
    EXPECT_EQ(order[1], 4);  // C12
    EXPECT_EQ(order[5], 2);  // C16
    EXPECT_EQ(order[6], 16); // C22
    EXPECT_EQ(order[20], 7); // C66
    // A digit 0 maps to element 0, and element 22 has an empty name.
    EXPECT_EQ(CijElement(0, 1), 0);
    EXPECT_EQ(CijFieldName(22), "");
}

TEST(CijFields, CubicExitRulesCopyTextsAsTheyStand) {
    CijTexts t = CubicIronTexts();
    // A falsy result means no message. Class 1 from C11 copies "237" as text into C22 and C33,
    // with no parsing or reformatting.
    ASSERT_FALSE(ApplyCijExitRules(CijElementOf(11), 1, t));
    EXPECT_EQ(t[CijElementOf(22)], "237");
    EXPECT_EQ(t[CijElementOf(33)], "237");
    ASSERT_FALSE(ApplyCijExitRules(CijElementOf(44), 1, t));
    EXPECT_EQ(t[CijElementOf(55)], "116");
    EXPECT_EQ(t[CijElementOf(66)], "116");
    ASSERT_FALSE(ApplyCijExitRules(CijElementOf(12), 1, t));
    EXPECT_EQ(t[CijElementOf(13)], "141");
    EXPECT_EQ(t[CijElementOf(23)], "141");
}

TEST(CijFields, IsotropicC12DerivesShearFieldsWithFourDecimals) {
    CijTexts t = CubicIronTexts();
    // Class 0 from C12 copies C12 into C13 but derives C44, C55 and C66 as half the difference of
    // C11 and C12, formatted as a number. HalfDifference("237", "141.5") gives 95.5 / 2 = 47.75,
    // shown as " 47.7500".
    ASSERT_FALSE(ApplyCijExitRules(CijElementOf(12), 0, t));
    // (237 - 141)/2 = 48, fixed with 4 decimals right-aligned in 8 characters.
    for (int f : {66, 44, 55})
        EXPECT_EQ(t[CijElementOf(f)], " 48.0000") << f;
    EXPECT_EQ(t[CijElementOf(13)], "141");
    EXPECT_EQ(HalfDifference("237", "141.5"), " 47.7500");
}

TEST(CijFields, TrigonalCouplingsAreNegatedWithTwoDecimals) {
    CijTexts t = CubicIronTexts();
    t[CijElementOf(14)] = "10";
    t[CijElementOf(15)] = "5.126";
    // Class 6 from C14 writes C24 as the negated value with two decimals, "-10.00", while C56
    // keeps the text "10" unchanged.
    ASSERT_FALSE(ApplyCijExitRules(CijElementOf(14), 6, t));
    EXPECT_EQ(t[CijElementOf(24)], "-10.00");
    EXPECT_EQ(t[CijElementOf(56)], "10");
    // From C15, C25 becomes -5.126 rounded to "-5.13", and C46 is taken from that rounded text
    // rather than from the source.
    ASSERT_FALSE(ApplyCijExitRules(CijElementOf(15), 6, t));
    EXPECT_EQ(t[CijElementOf(25)], "-5.13"); // -5.126 with 2 decimals
    EXPECT_EQ(t[CijElementOf(46)], "-5.13"); // C46 copies the new text of C25
}

TEST(CijFields, InvalidSourceGivesMessageAndChangesNothing) {
    CijTexts t = CubicIronTexts();
    t[CijElementOf(14)] = "1O"; // letter O
    const CijTexts before = t;
    // An unparsable source returns a message naming the field and leaves every text as it was.
    const auto message = ApplyCijExitRules(CijElementOf(14), 5, t);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Not a valid input for C14 !");
    EXPECT_EQ(t, before);

    t[CijElementOf(12)] = "abc";
    // Class 2 from C11 also reads C12, so the message names C12, the field that failed, rather
    // than the field being left.
    const auto m2 = ApplyCijExitRules(CijElementOf(11), 2, t);
    ASSERT_TRUE(m2);
    EXPECT_EQ(*m2, "Not a valid input for C12 !");
    // Rules that only copy texts need no number.
    EXPECT_FALSE(ApplyCijExitRules(CijElementOf(12), 1, t));
    EXPECT_EQ(t[CijElementOf(13)], "abc");
}

TEST(CijFields, FieldsWithoutRulesChangeNothing) {
    CijTexts t = CubicIronTexts();
    const CijTexts before = t;
    EXPECT_FALSE(ApplyCijExitRules(CijElementOf(11), 7, t)); // orthorhombic: all free
    EXPECT_FALSE(ApplyCijExitRules(CijElementOf(14), 1, t));
    EXPECT_FALSE(ApplyCijExitRules(CijElementOf(33), 2, t));
    EXPECT_EQ(t, before);
}

TEST(CijFields, ClassChangeSetsOnlyZeroConstants) {
    CijTexts t;
    for (int n = 1; n <= CijCount; ++n)
        t[n] = std::to_string(n + 100);
    CijTexts tri = t;
    // Class 10 sets no zeros and marks every field free.
    ApplyCijZeroTexts(10, tri);
    EXPECT_EQ(tri, t);
    const auto roles = CijFieldRoles(10);
    for (int n = 1; n <= CijCount; ++n)
        EXPECT_EQ(roles[n], CijRole::Free);

    ApplyCijZeroTexts(1, t);
    int zeros = 0;
    for (int n = 1; n <= CijCount; ++n)
        zeros += (t[n] == "0");
    EXPECT_EQ(zeros, 12); // the twelve coupling constants of the cubic class
    // Fields that are not zero in the class keep their texts, and C44 is checked as one of them.
    EXPECT_EQ(t[CijElementOf(44)], std::to_string(CijElementOf(44) + 100));
}

// The field table, the exit rules and the equalities used to complete integrated
// tensors must describe the same classes as SymmetrizeCijkl.
class CijClassTest : public testing::TestWithParam<int> {};

// Each Free role stands for one independent component, so the two counts must match for every
// class.
TEST_P(CijClassTest, FreeCountMatchesIndependentComponents) {
    const int cls = GetParam();
    const auto roles = CijFieldRoles(cls);
    int free = 0;
    for (int n = 1; n <= CijCount; ++n)
        free += (roles[n] == CijRole::Free);
    EXPECT_EQ(free, static_cast<int>(IndependentComponents(cls).size()));
}

TEST_P(CijClassTest, EqualitiesHoldForSymmetrizedVectors) {
    const int cls = GetParam();
    // The generator is seeded with the class number, so each class gets the same random vector on
    // every run.
    std::mt19937 gen(cls);
    std::uniform_real_distribution<double> dist(-50, 250);
    FloatVec v;
    for (int n = 1; n <= CijCount; ++n)
        v[n] = dist(gen);
    // SymmetrizeCijkl is applied once per element, in order 1 to CijCount. The equalities are then
    // required to hold exactly, not within a tolerance.
    for (int n = 1; n <= CijCount; ++n)
        SymmetrizeCijkl(v, n, cls);
    // Derived constants that copy or negate another one (Voigt table of the classes).
    constexpr std::size_t counts[CrystalClassCount] = {6, 6, 3, 3, 4, 5, 7, 0, 0, 0, 0};
    const std::vector<CijEquality> equalities = CijEqualities(cls);
    EXPECT_EQ(equalities.size(), counts[cls]);
    for (const CijEquality& e : equalities) {
        // Each equality must name two different valid elements, and the check below requires
        // target = sign x source.
        ASSERT_TRUE(e.target >= 1 && e.target <= CijCount && e.source >= 1 &&
                    e.source <= CijCount && e.target != e.source);
        SCOPED_TRACE(std::string(CijFieldName(e.target)) + " from " +
                     std::string(CijFieldName(e.source)));
        EXPECT_EQ(v[e.target], e.sign * v[e.source]);
    }
    const auto roles = CijFieldRoles(cls);
    for (int n = 1; n <= CijCount; ++n) {
        if (roles[n] == CijRole::Zero) {
            EXPECT_EQ(v[n], 0) << CijFieldName(n);
        }
    }
}

TEST_P(CijClassTest, LeavingEveryFreeFieldYieldsAVectorOfTheClass) {
    const int cls = GetParam();
    // Whole numbers with an even C11 - C12 keep every derived text exact.
    CijTexts t;
    // 3n + 7 gives whole-number texts, and C11 = 240 with C12 = 140 makes the half difference
    // exactly 50, so the formatted derived texts parse back without rounding.
    for (int n = 1; n <= CijCount; ++n)
        t[n] = std::to_string(3 * n + 7);
    t[CijElementOf(11)] = "240";
    t[CijElementOf(12)] = "140";
    ApplyCijZeroTexts(cls, t);
    // Exit rules run only from fields that are free in the class, in this fixed order. The parsed
    // result must then be a fixed point of SymmetrizeCijkl, meaning the texts already form a
    // vector of the class.
    for (int f : {11, 12, 13, 44, 14, 15, 16}) {
        if (CijFieldRoles(cls)[CijElementOf(f)] == CijRole::Free) {
            ASSERT_FALSE(ApplyCijExitRules(CijElementOf(f), cls, t));
        }
    }
    const FloatVec v = ParseTexts(t);
    FloatVec symmetric = v;
    for (int n = 1; n <= CijCount; ++n)
        SymmetrizeCijkl(symmetric, n, cls);
    for (int n = 1; n <= CijCount; ++n)
        EXPECT_EQ(symmetric[n], v[n]) << CijFieldName(n);
}

// testing::Range excludes its end, so classes 0 to CrystalClassCount - 1 run, which matches the
// size of the counts table.
INSTANTIATE_TEST_SUITE_P(AllClasses, CijClassTest, testing::Range(0, CrystalClassCount));
