/*
 * Tests the transverse isotropic average of a stiffness tensor. One test compares it with the
 * plain mean of the tensor turned about z through twelve equally spaced angles. The other checks
 * that the result is unchanged by a further turn about z or a second averaging, and that it meets
 * the transverse-isotropy relations. Both tests use random triclinic tensors from fixed seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/elastic_test_helpers.hpp"
#include "elasticity/transverse_average.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using namespace kelvara::testing_helpers;

namespace {

// Turns about z with r(1,2) = -sin w, so w = pi/2 carries x onto y.
Tensor2 RotationZ(Extended w) {
    Tensor2 r;
    r(1, 1) = std::cos(w);
    r(1, 2) = -std::sin(w);
    r(2, 1) = std::sin(w);
    r(2, 2) = std::cos(w);
    r(3, 3) = 1;
    return r;
}

// Each seed always gives the same tensor: all 21 Voigt constants drawn from [-40, 200), so no
// class relation holds.
Tensor4 RandomTriclinic(unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-40, 200);
    FloatVec v;
    for (int n = 1; n <= 21; ++n)
        v[n] = dist(gen);
    return core::ExpandCijkl(v);
}

} // namespace

// The integrand is a trigonometric polynomial of degree 4 in omega, so the mean over
// N >= 5 equally spaced angles is exact: an independent evaluation of the average.
TEST(TransverseIsotropicAverage, EqualsMeanOverEquallySpacedTurns) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const Tensor4 t = RandomTriclinic(seed);
        Tensor4 mean;
        constexpr int N = 12;
        for (int n = 0; n < N; ++n) {
            const Tensor4 r = core::RotateTensor4(t, RotationZ(2 * core::Pi * n / N));
            mean = core::TensorAddScaled(mean, r, 1.0L / N);
        }
        Tensor4 averaged = t;
        TransverseIsotropicAverage(averaged);
        EXPECT_LT(MaxDifference(averaged, mean), 1e-13L);
    }
}

TEST(TransverseIsotropicAverage, ResultIsInvariantAndIdempotent) {
    Tensor4 t = RandomTriclinic(7);
    TransverseIsotropicAverage(t);
    // 0.3 rad is not one of the sampled angles, so this checks invariance under an arbitrary turn.
    EXPECT_LT(MaxDifference(core::RotateTensor4(t, RotationZ(0.3L)), t), 1e-13L);
    // Transverse isotropy: C66 = (C11 - C12)/2, C22 = C11, no couplings C16, C14.
    EXPECT_NEAR(t(1, 2, 1, 2), (t(1, 1, 1, 1) - t(1, 1, 2, 2)) / 2, 1e-13L);
    EXPECT_NEAR(t(2, 2, 2, 2), t(1, 1, 1, 1), 1e-13L);
    EXPECT_NEAR(t(1, 1, 1, 2), 0, 1e-13L);
    EXPECT_NEAR(t(1, 1, 2, 3), 0, 1e-13L);
    // An already invariant tensor must come back unchanged, up to rounding.
    Tensor4 again = t;
    TransverseIsotropicAverage(again);
    EXPECT_LT(MaxDifference(again, t), 1e-13L);
}
