#include <gtest/gtest.h>

#include <cmath>

#include "core/random_tensors.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/eshelby.hpp"
#include "plasticity/inclusion_grain_stress.hpp"

using namespace kelvara;
using namespace kelvara::plasticity;

namespace {

Tensor4 Cubic(Extended c11, Extended c12, Extended c44) {
    FloatVec a;
    a[1] = a[16] = a[21] = c11;
    a[4] = a[6] = a[18] = c12;
    a[7] = a[12] = a[19] = c44;
    return core::ExpandCijkl(a);
}

Tensor4 Inverse(Tensor4 t) {
    EXPECT_EQ(core::InvertTensor(t, 11), core::InversionResult::Inverted);
    return t;
}

// Iron (C11, C12, C44 = 231.4, 134.7, 116.4 GPa) in its own Voigt average with a
// spherical grain: S of Eshelby's sphere, W = S^-1, M = L^-1.
OrientationsRec IronInItsAggregate() {
    OrientationsRec o;
    o.Lr = Cubic(231.4L, 134.7L, 116.4L);
    o.L = o.Lr;
    core::IsotropicAverage(o.L);
    o.M = Inverse(o.L);
    o.S = elasticity::SphereEshelby(o.L);
    o.W = Inverse(o.S);
    return o;
}

Tensor2 RandomStress(testutil::RandomSource& random) {
    Tensor2 s;
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j)
            s(i, j) = s(j, i) = random.Uniform(-300, 300);
    return s;
}

EulerAnglesRec RandomAngles(testutil::RandomSource& random) {
    return {random.Uniform(0, 6.28L), random.Uniform(0, 3.14L), random.Uniform(0, 6.28L)};
}

Extended LargestDifference(const Tensor2& a, const Tensor2& b) {
    Extended d = 0;
    for (int k = 0; k < 9; ++k)
        d = std::max(d, std::fabs(a.v[k] - b.v[k]));
    return d;
}

} // namespace

// An isotropic grain in an aggregate of its own constants sees no contrast: both
// variants carry the macroscopic stress unchanged, whatever the grain's orientation.
TEST(InclusionGrainStress, IsTheMacroscopicStressWithoutContrast) {
    OrientationsRec o;
    o.Lr = Cubic(250, 100, 75); // C44 = (C11 - C12) / 2: isotropic
    o.L = o.Lr;
    o.M = Inverse(o.L);
    o.W = Inverse(elasticity::SphereEshelby(o.L));
    testutil::RandomSource random(11);
    for (auto variant :
         {InclusionVariant::StrainConcentration, InclusionVariant::InverseConcentration})
        for (int trial = 0; trial < 5; ++trial) {
            const Tensor2 sigma = RandomStress(random);
            EXPECT_LT(LargestDifference(
                          InclusionGrainStress(variant, sigma, o, RandomAngles(random)), sigma),
                      1e-12L * 300);
        }
}

// Eshelby's inclusion equation, solved in the other direction: the grain strain
// eps = C^-1 : sigma of variant 3 satisfies (I + S : M : (C - L)) : eps = M : Sigma
// (Mura 1987, eq. 22.13 with the equivalent eigenstrain eliminated); variant 4 gives
// C^-1 : sigma = (I + S : M : (C - L)) : C^-1 : Sigma.
TEST(InclusionGrainStress, SatisfiesEshelbysInclusionEquation) {
    const OrientationsRec o = IronInItsAggregate();
    testutil::RandomSource random(23);
    for (int trial = 0; trial < 5; ++trial) {
        const EulerAnglesRec angles = RandomAngles(random);
        const Tensor2 Sigma = RandomStress(random);
        const Tensor4 C = core::RotateTensor4(
            o.Lr, crystallography::InverseEulerMatrix(angles.phi1, angles.phi, angles.phi2));
        const Tensor4 compliance = Inverse(C);
        const Tensor4 interaction = core::TensorAddScaled(
            core::IdentityTensor4,
            core::TensorContract(core::TensorContract(o.S, o.M), core::TensorAddScaled(C, o.L, -1)),
            1);

        const Tensor2 eps3 = core::TensorTimesStress(
            compliance,
            InclusionGrainStress(InclusionVariant::StrainConcentration, Sigma, o, angles));
        const Tensor2 macroStrain = core::TensorTimesStress(o.M, Sigma);
        EXPECT_LT(LargestDifference(core::TensorTimesStress(interaction, eps3), macroStrain),
                  1e-12L * 300 / 100);

        const Tensor2 eps4 = core::TensorTimesStress(
            compliance,
            InclusionGrainStress(InclusionVariant::InverseConcentration, Sigma, o, angles));
        const Tensor2 expected4 =
            core::TensorTimesStress(interaction, core::TensorTimesStress(compliance, Sigma));
        EXPECT_LT(LargestDifference(eps4, expected4), 1e-12L * 300 / 100);
        // The anisotropic grain does differ from the aggregate.
        EXPECT_GT(LargestDifference(eps3, macroStrain), 1e-4L);
    }
}
