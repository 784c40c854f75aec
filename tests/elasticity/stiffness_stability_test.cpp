#include <gtest/gtest.h>

#include <string>

#include "core/tensor_pack.hpp"
#include "elasticity/stiffness_stability.hpp"

using namespace kelvara;
using namespace kelvara::core::voigt;

namespace {

// Cubic constants (GPa) in the packed vector.
FloatVec Cubic(Extended c11, Extended c12, Extended c44) {
    FloatVec a{};
    a[C11] = a[C22] = a[C33] = c11;
    a[C12] = a[C13] = a[C23] = c12;
    a[C44] = a[C55] = a[C66] = c44;
    return a;
}

} // namespace

// Born's conditions: each case breaks one of them and expects the one it names; the
// stable cases are bcc iron (237, 141, 116) and a hexagonal zirconium set
// (C11 143.5, C12 72.5, C13 65.4, C33 164.9, C44 32.1 GPa, Fisher and Renken 1964).
TEST(StiffnessStabilityProblem, NamesTheFirstConditionThatFails) {
    FloatVec zirconium{};
    zirconium[C11] = zirconium[C22] = 143.5L;
    zirconium[C12] = 72.5L;
    zirconium[C13] = zirconium[C23] = 65.4L;
    zirconium[C33] = 164.9L;
    zirconium[C44] = zirconium[C55] = 32.1L;
    zirconium[C66] = (143.5L - 72.5L) / 2;
    FloatVec flatZr = zirconium;
    flatZr[C13] = flatZr[C23] = 130;
    flatZr[C33] = 100; // C33 (C11 + C12) = 21600 < 2 C13^2 = 33800
    FloatVec triclinic = Cubic(237, 141, 116);
    triclinic[C14] = 200; // positive diagonal, but the 4 x 4 minor turns negative
    const struct Case {
        const char* name;
        FloatVec a;
        Integer crystalClass;
        std::string expected;
    } cases[] = {
        {"iron", Cubic(237, 141, 116), 1, ""},
        {"zirconium", zirconium, 2, ""},
        {"C44 = 0", Cubic(237, 141, 0), 1, "C44 > 0 (C44 = 0)"},
        {"C11 = C12", Cubic(141, 141, 116), 1, "C11 > |C12| (C11 = 141, C12 = 141)"},
        {"C11 < -C12", Cubic(100, -150, 50), 1, "C11 > |C12| (C11 = 100, C12 = -150)"},
        {"C11 + 2 C12 <= 0", Cubic(100, -60, 50), 1, "C11 + 2 C12 > 0 (C11 + 2 C12 = -20)"},
        {"hexagonal C13 too large", flatZr, 2, "C33 (C11 + C12) > 2 C13^2 (21600 against 33800)"},
        {"triclinic coupling", triclinic, 10,
         "every leading minor of the 6x6 stiffness matrix > 0 (the 4 x 4 minor is not)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(elasticity::StiffnessStabilityProblem(c.a, c.crystalClass), c.expected);
    }
}
