#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angle_functions.hpp"
#include "texture/fibre_path.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace {

Extended Rad(Extended degrees) {
    return core::DegToRad(degrees);
}

TEST(FibrePath, DoubleCrossingsAreTheLongDoubleOnesToRounding) {
    // Directions and plane normals on a 15-degree grid, so that many fibres touch a grid
    // plane of the ODF (a pair of crossings a fraction of a nanoradian apart, where a
    // root is the arc cosine of a number within rounding of 1) or pass through the poles
    // of the Euler space. The double crossings must be the same list as the long-double
    // ones: a pair lost there moves the pieces and with them the high Fourier moments of
    // the fibre by far more than rounding. Each root is an arc tangent and an arc cosine
    // of long-double numbers rounded to double (a few units of 1e-16) where the pair is
    // well apart, long double near a tangency: 1e-13 bounds the difference.
    Extended worst = 0;
    int fibres = 0;
    for (int psiS = 0; psiS <= 90; psiS += 15)
        for (int phiS = 0; phiS < 360; phiS += 45)
            for (int psiC = 0; psiC <= 90; psiC += 15)
                for (int phiC = 0; phiC < 90; phiC += 15) {
                    const FibrePath path(Rad(psiS), Rad(phiS), Rad(psiC), Rad(phiC));
                    const std::vector<Extended> reference = path.Breakpoints<Extended>();
                    const std::vector<double> fast = path.Breakpoints<double>();
                    ASSERT_EQ(fast.size(), reference.size())
                        << psiS << " " << phiS << " " << psiC << " " << phiC;
                    for (std::size_t i = 0; i < fast.size(); ++i)
                        worst = std::max(worst, std::fabs(fast[i] - reference[i]));
                    ++fibres;
                }
    EXPECT_LT(worst, 1e-13L);
    EXPECT_GT(fibres, 0);
}

} // namespace
