#include "core/stress_factors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/tensor_ops.hpp"
#include "random_tensors.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {

// Columns in their order and the tensor index pair of each.
constexpr int Pair[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};

} // namespace

TEST(StressFactorConversion, ShearColumnsHoldTheWholeCoefficientEvenOfAnAsymmetricTensor) {
    // F_ij = 10 i + j: every component different, so a column that took 2 F_ij, or the
    // wrong index pair, shows.
    StressFactorTensor F;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            F(i, j) = 10 * i + j;
    const StressFactorColumns c = ToColumns(F);
    const Extended expected[6] = {11, 22, 33, 23 + 32, 13 + 31, 12 + 21};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(c[k], expected[k]) << "column " << k;
    // Back: the symmetric tensor with the same coefficients.
    const StressFactorTensor back = ToTensor(c);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(back(i, j), (F(i, j) + F(j, i)) / 2) << "F" << i << j;
}

TEST(StressFactorConversion, RoundTripsAreExact) {
    // Halving and doubling are exact in binary, so both ways round trip bit for bit.
    testutil::RandomSource rng(71);
    for (int trial = 0; trial < 20; ++trial) {
        StressFactorColumns c;
        for (auto& e : c.v)
            e = rng.Uniform(-10, 10);
        EXPECT_EQ(ToColumns(ToTensor(c)), c);
        const StressFactorTensor t = ToTensor(c);
        EXPECT_EQ(ToTensor(ToColumns(t)), t);
    }
}

TEST(StressFactorConversion, ColumnsTimesTheSixStressesAreTheStrainAlongTheDirection) {
    // A compliance without any symmetry (as a weighted mean of grain compliances can
    // lack the major one): the strain along n under a symmetric stress is
    // sum_ijkl n_i n_j A_ijkl sigma_kl, summed here over all 81 terms.
    testutil::RandomSource rng(72);
    for (int trial = 0; trial < 10; ++trial) {
        Tensor4 A;
        for (auto& e : A.v)
            e = rng.Uniform(-1, 1);
        StressColumns sigma;
        for (auto& e : sigma)
            e = rng.Uniform(-300, 300);
        Tensor2 s;
        for (int k = 0; k < 6; ++k)
            s(Pair[k][0], Pair[k][1]) = s(Pair[k][1], Pair[k][0]) = sigma[k];
        const Extended psi = rng.Uniform(0, std::numbers::pi_v<Extended>);
        const Extended phi = rng.Uniform(0, 2 * std::numbers::pi_v<Extended>);
        const Extended n[3] = {std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi),
                               std::cos(psi)};
        Extended strain = 0, scale = 0;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 3; ++k)
                    for (int l = 1; l <= 3; ++l) {
                        const Extended term = n[i - 1] * n[j - 1] * A(i, j, k, l) * s(k, l);
                        strain += term;
                        scale += std::fabs(term);
                    }
        // Rounding of two different orders of summation of 81 terms.
        EXPECT_NEAR(StrainOf(ToColumns(StressFactors(
                                 A, {.phi = core::Radians(phi), .psi = core::Radians(psi)})),
                             sigma),
                    strain, 1e-17L * scale);
    }
}
