// The self-consistent aggregate of a textured polycrystal and the residual integrands
// of OrientationAverage it is built on.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"
#include "support/kroener_cubic.hpp"
#include "texture/cubic_tensors.hpp"
#include "texture/grain_averages.hpp"
#include "texture/kroener_texture.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/orientation_average.hpp"

namespace kelvara::texture {
namespace {

using testing::kPi;
namespace model = elasticity::model;

constexpr int Isotropic = 0, Orthorhombic = 7, Triclinic = 10;

// Iron, C11 = 237, C12 = 141, C44 = 116 GPa, in an aggregate of the given sample class
// whose start is the isotropic stiffness E = 210 GPa, nu = 0.3, spherical grains.
OrientationsRec IronRecord(int cls, int intervals) {
    OrientationsRec r;
    r.Lr = testing::Cubic(237, 141, 116);
    r.Mr = r.Lr;
    EXPECT_EQ(core::InvertTensor(r.Mr, Triclinic), core::InversionResult::Inverted);
    r.Cryst.SYS = 1;
    r.SYMMETRY = cls;
    r.IIntervls = intervals;
    r.AxisLength = {1, 1, 1};
    r.L = elasticity::IsotropicStiffness(210, 0.3L);
    r.M = r.L;
    EXPECT_EQ(core::InvertTensor(r.M, Triclinic), core::InversionResult::Inverted);
    elasticity::UpdateEshelby(r);
    return r;
}

// The residual integrands summed over the Simpson nodes in the test with the tensor
// operations (four-index rotation, general tensor inverse, double contractions), all 21
// components: the 6x6 form of OrientationAverage must give the same to rounding.
TEST(OrientationAverageResidual, EqualsTheTensorSumOverTheNodes) {
    OrientationsRec r = IronRecord(Triclinic, 2);
    testing::FillBox(r, testing::CubicOrthoODF);
    for (const AverageMode mode :
         {AverageMode::ComplianceResidual, AverageMode::StiffnessResidual}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const int n = r.IIntervls;
        const Extended h1 = 2 * kPi / (2 * n), hP = kPi / (2 * n);
        const auto factor = [n](int k) { return k == 0 || k == 2 * n ? 1 : (k % 2 ? 4 : 2); };
        const Tensor4 LW = core::TensorContract(r.L, r.W);
        Tensor4 sum;
        Extended volume = 0;
        for (int a = 0; a <= 2 * n; ++a)
            for (int b = 0; b <= 2 * n; ++b)
                for (int c = 0; c <= 2 * n; ++c) {
                    const Extended phi1 = a * h1, PHI = b * hP, phi2 = c * h1;
                    const Extended w = factor(a) * factor(b) * factor(c) * h1 * hP * h1 / 27 *
                                       std::sin(PHI) * ODFValue(r, phi1, PHI, phi2);
                    const Tensor4 rotated = core::RotateTensor4(
                        r.Lr, crystallography::InverseEulerMatrix(phi1, PHI, phi2));
                    const Tensor4 dC = core::TensorAddScaled(rotated, r.L, -1);
                    Tensor4 xInverse = core::TensorAddScaled(dC, LW, 1);
                    EXPECT_EQ(core::InvertTensor(xInverse, 10), core::InversionResult::Inverted);
                    const Tensor4 y = core::TensorContract(xInverse, dC);
                    const Tensor4 t =
                        mode == AverageMode::ComplianceResidual
                            ? core::TensorContract(y, r.M)
                            : core::TensorAddScaled(dC, core::TensorContract(rotated, y), -1);
                    for (std::size_t e = 0; e < 81; ++e)
                        sum.v[e] += w * t.v[e];
                    volume += w;
                }
        Tensor4 ours;
        ASSERT_TRUE(OrientationAverage(r, ours, mode));
        const FloatVec expected = core::PackCijkl(sum), got = core::PackCijkl(ours);
        Extended scale = 0;
        for (int e = 1; e <= 21; ++e)
            scale = std::max(scale, std::fabs(expected[e] / volume));
        for (int e = 1; e <= 21; ++e)
            EXPECT_NEAR(got[e], expected[e] / volume, 1e-15L * scale) << e;
    }
}

// Without a texture the self-consistent aggregate of a cubic crystal is isotropic with
// the crystal's bulk modulus and Kroener's shear modulus; both forms of the residual have
// that fixed point. What remains is the error of the Simpson rule (IIntervls / 2
// intervals), which falls as h^4: the result with 10 intervals is within
// |r(5) - r(10)| / 15 of the limit (Richardson), taken twice for safety.
TEST(KroenerTexture, UntexturedIronReachesKroenersShearModulus) {
    const Extended G = testsupport::KroenerShearModulus(237, 141, 116), K = (237 + 2 * 141) / 3.0L;
    const auto shear = [](const Tensor4& t) { return t(1, 2, 1, 2); };
    const auto bulk = [](const Tensor4& t) { return (t(1, 1, 1, 1) + 2 * t(1, 1, 2, 2)) / 3; };
    for (const int code : {model::Kroener, model::InverseKroener}) {
        SCOPED_TRACE(code);
        Tensor4 result[2];
        for (const int k : {0, 1}) {
            OrientationsRec r = IronRecord(Isotropic, 10 * (k + 1));
            r.Iter = 3;
            result[k] = r.L;
            const KroenerOutcome outcome = KroenerTexture(result[k], r, 10, code);
            EXPECT_TRUE(outcome.complete);
            EXPECT_LT(outcome.err, 1e-6L);
        }
        const Tensor4& T = result[1];
        EXPECT_NEAR(shear(T), G, 2 * std::fabs(shear(result[0]) - shear(T)) / 15);
        EXPECT_NEAR(bulk(T), K, 2 * std::fabs(bulk(result[0]) - bulk(T)) / 15);
        EXPECT_NEAR(T(1, 1, 1, 1) - T(1, 1, 2, 2), 2 * shear(T), 1e-12L);
    }
}

// One grain is self-consistent only with an aggregate of its own stiffness (every
// deviation dC then vanishes): a cubic crystal turned by 45 degrees about the sample Z
// axis, whose stiffness is orthotropic in the sample axes. The passes end once a Newton
// correction falls below 1e-6 GPa; the iteration contracts, so the rest is smaller.
TEST(KroenerTexture, OneGrainGivesItsOwnRotatedStiffness) {
    OrientationsRec r = IronRecord(Orthorhombic, 10);
    r.GOrient.phi1.SetLength(1);
    r.GOrient.phi.SetLength(1);
    r.GOrient.phi2.SetLength(1);
    r.GOrient.weight.SetLength(1);
    r.GOrient.phi1[0] = kPi / 4;
    r.GOrient.weight[0] = 1;
    r.UseGrains = true;
    r.Iter = 4;
    const Tensor4 grain =
        core::RotateTensor4(r.Lr, crystallography::InverseEulerMatrix(kPi / 4, 0, 0));
    // A start a few GPa away (each residual renews the integrated Eshelby tensor of the
    // orthotropic trial, so the test keeps the Newton steps few).
    Tensor4 T = core::TensorAddScaled(grain, testing::Isotropic(2, 1), 1);
    const KroenerOutcome outcome = KroenerTexture(T, r, 3, model::Kroener);
    EXPECT_TRUE(outcome.complete);
    EXPECT_LT(outcome.err, 1e-6L);
    EXPECT_LT(testing::MaxDifference(T, grain), 1e-6L);
}

// A stop at the first report leaves the start and the record's aggregate as they were.
TEST(KroenerTexture, StoppedPassKeepsTheStart) {
    OrientationsRec r = IronRecord(Isotropic, 10);
    r.Iter = 1;
    const Tensor4 start = r.L;
    Tensor4 T = start;
    const KroenerOutcome outcome =
        KroenerTexture(T, r, 1, model::Kroener, [](const core::LoopProgress&) { return false; });
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.passes, 0);
    EXPECT_EQ(T, start);
    EXPECT_EQ(r.L, start);
}

} // namespace
} // namespace kelvara::texture
