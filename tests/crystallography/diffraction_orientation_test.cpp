#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/euler_angles.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testmat;
using core::DegToRad;
using core::Pi;
using core::RadToDeg;
using kelvara::testcells::MaxDiff;

// The orientation brings the crystal direction h onto the sample direction q for
// every omega, and omega turns it about q: G(0)^T G(omega) fixes q and has the trace
// 1 + 2 cos omega of a turn by omega.
TEST(DiffractionOrientation, MapsTheSampleDirectionOntoThePlaneNormalForEveryOmega) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> psi(0, M_PI), phi(-M_PI, M_PI);
    for (int trial = 0; trial < 200; ++trial) {
        const Extended psi_s = psi(rng), phi_s = phi(rng), psi_c = psi(rng), phi_c = phi(rng);
        const Tensor1 q = Direction(psi_s, phi_s), h = Direction(psi_c, phi_c);
        const Tensor2 G0 = DiffractionMatrix(psi_s, phi_s, psi_c, phi_c, 0);
        for (int k = 0; k <= 24; ++k) {
            const Extended omega = 2 * Pi * k / 24;
            SCOPED_TRACE(testing::Message() << "trial " << trial << " omega " << RadToDeg(omega));
            const Tensor2 G = DiffractionMatrix(psi_s, phi_s, psi_c, phi_c, omega);
            EXPECT_LT(MaxDiff(Apply(G, q), h), 1e-17L);
            const Tensor2 turn = Mul(Tr(G0), G);
            EXPECT_LT(MaxDiff(Apply(turn, q), q), 1e-17L);
            EXPECT_NEAR(turn(1, 1) + turn(2, 2) + turn(3, 3), 1 + 2 * std::cos(omega), 1e-17L);
            // Through the Euler angles (the path the ODF lookup takes). Angles from
            // quotients by sin PHI lose accuracy as PHI nears a pole.
            const EulerAnglesRec e = DiffractionOrientation(psi_s, phi_s, psi_c, phi_c, omega);
            EXPECT_LT(MaxDiff(Apply(EulerMatrix(e), q), h), 1e-15L);
        }
    }
}

TEST(DiffractionOrientation, WorkedAngles) {
    // All five angles 0: q = h = Z, and G = Rz(90) Rz(90), a half turn about Z.
    EulerAnglesRec e = DiffractionOrientation(0, 0, 0, 0, 0);
    EXPECT_NEAR(RadToDeg(e.phi1), 180, 1e-12L);
    EXPECT_NEAR(RadToDeg(e.phi), 0, 1e-12L);
    EXPECT_NEAR(RadToDeg(e.phi2), 0, 1e-12L);
    // q = X, h = X: G = Rz(90) Rx(90) Rx(90) Rz(90), PHI = 180.
    e = DiffractionOrientation(DegToRad(90), 0, DegToRad(90), 0, 0);
    EXPECT_NEAR(std::cos(e.phi1), 1, 1e-12L); // 0 or 360 - rounding decides
    EXPECT_NEAR(RadToDeg(e.phi), 180, 1e-12L);
    EXPECT_NEAR(RadToDeg(e.phi2), 0, 1e-12L);
}
