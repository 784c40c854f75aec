#include "elasticity/symmetry_ties.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/tensor_pack.hpp"
#include "elasticity/symmetry_classes.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;

namespace {

// A vector of class cls: arbitrary distinct values made consistent by the averaging
// rule of the class.
FloatVec ClassVector(int cls) {
    FloatVec v;
    for (int n = 1; n <= 21; ++n)
        v[n] = 100 + 7.25L * n + 0.5L * n * n;
    for (int n = 1; n <= 21; ++n)
        SymmetrizeCijkl(v, n, cls);
    return v;
}

} // namespace

// For every class and each of its independent constants: after the constant is moved
// and tied, it keeps its new value, the other independent constants keep theirs, and
// the vector belongs to the class (the averaging rule changes nothing any more).
TEST(TieToComponent, MovedConstantKeepsItsValueAndTheVectorStaysInTheClass) {
    for (int cls = 0; cls < SymmetryClassCount; ++cls)
        for (int n : IndependentComponents(cls)) {
            SCOPED_TRACE("class " + std::to_string(cls) + ", constant " + std::to_string(n));
            const FloatVec before = ClassVector(cls);
            FloatVec v = before;
            v[n] += 3.75L;
            TieToComponent(v.v.data(), n, cls);
            EXPECT_EQ(v[n], before[n] + 3.75L);
            for (int m : IndependentComponents(cls)) {
                if (m != n) {
                    EXPECT_EQ(v[m], before[m]) << m;
                }
            }
            FloatVec again = v;
            for (int m = 1; m <= 21; ++m)
                SymmetrizeCijkl(again, m, cls);
            for (int m = 1; m <= 21; ++m)
                EXPECT_NEAR(again[m], v[m], 1e-15L * std::fabs(v[m]) + 1e-30L) << m;
        }
}

// The relations with a sign and the derived constants of the class tables:
// trigonal2 C24 = -C14, C56 = C14, C25 = C46 = -C15; hexagonal C66 = (C11 - C12)/2;
// a tied constant given as n carries its group (cubic C55 -> C44, C66).
TEST(TieToComponent, SignedAndDerivedRelations) {
    using namespace kelvara::core::voigt;
    FloatVec v = ClassVector(6);
    v[C14] = 10;
    TieToComponent(v.v.data(), C14, 6);
    v[C15] = 5;
    TieToComponent(v.v.data(), C15, 6);
    EXPECT_EQ(v[C24], -10);
    EXPECT_EQ(v[C56], 10);
    EXPECT_EQ(v[C25], -5);
    EXPECT_EQ(v[C46], -5);

    FloatVec h = ClassVector(2);
    h[C11] = 160;
    TieToComponent(h.v.data(), C11, 2);
    EXPECT_EQ(h[C22], 160);
    EXPECT_EQ(h[C66], (160 - h[C12]) / 2);

    FloatVec c = ClassVector(1);
    c[C55] = 116;
    TieToComponent(c.v.data(), C55, 1);
    EXPECT_EQ(c[C44], 116);
    EXPECT_EQ(c[C66], 116);
}
