#include <gtest/gtest.h>

#include "core/tensor_pack.hpp"
#include "elasticity/engineering_constants.hpp"
#include "elasticity/macro_constants.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;

TEST(CalcBulkConst, IsotropicAggregateGivesEAndNu) {
    const Extended E = 210, nu = 0.3L;
    const EngineeringConstants e = CalcBulkConst(core::PackCijkl(IsotropicStiffness(E, nu)), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(e.E[i], E, 1e-13L);
        EXPECT_NEAR(e.G[i], E / (2 * (1 + nu)), 1e-13L); // G = E / (2 (1 + nu))
    }
    for (Extended n : {e.nu12, e.nu13, e.nu23, e.nu21, e.nu31, e.nu32})
        EXPECT_NEAR(n, nu, 1e-17L);
}

// Engineering constants and back must reproduce the nine orthotropic constants; the
// other twelve elements pass through unchanged.
TEST(ReCalcMacroConst, OrthotropicRoundTrip) {
    FloatVec v;
    v[1] = 250;  // C11
    v[16] = 210; // C22
    v[21] = 190; // C33
    v[4] = 110;  // C12
    v[6] = 95;   // C13
    v[18] = 120; // C23
    v[7] = 70;   // C66
    v[12] = 65;  // C55
    v[19] = 80;  // C44
    for (Integer symmetry : {7, 10}) {
        SCOPED_TRACE(symmetry);
        const EngineeringConstants e = CalcBulkConst(v, symmetry);
        // Reciprocity of an orthotropic compliance: nu_ij / E_i = nu_ji / E_j.
        EXPECT_NEAR(e.nu12 / e.E[0], e.nu21 / e.E[1], 1e-18L);
        EXPECT_NEAR(e.nu23 / e.E[1], e.nu32 / e.E[2], 1e-18L);
        FloatVec start = v;
        start[5] = 3; // C14: not an orthotropic constant, kept as it is
        const FloatVec back = ReCalcMacroConst(start, e);
        for (int n = 1; n <= 21; ++n)
            EXPECT_NEAR(back[n], start[n], 1e-12L) << n;
    }
}
