#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "core/angle_functions.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "texture/average_grain_compliance.hpp"
#include "texture/fibre_integral.hpp"
#include "texture/odf_expansion.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::testing_records;
namespace model = kelvara::elasticity::model;
using kelvara::texture::testing::CubicOrthoODF;
using kelvara::texture::testing::FillBox;
using kelvara::texture::testing::UseStoreOf;

namespace {

struct Direction {
    Extended psi, phi; // degrees
};
const Direction Directions[] = {{0, 0}, {35, 20}, {63, 135}, {90, 270}};

struct Reflection {
    Extended h, k, l;
};
const Reflection Reflections[] = {{2, 1, 1}, {1, 1, 0}, {3, 2, 1}};

// A sharp texture: a Gaussian of 15 degrees about the orientation (30, 40, 10) on top
// of a weak background, not symmetrised (values 0.01 .. 1.01).
Extended SharpODF(Extended phi1, Extended PHI, Extended phi2) {
    const Extended d1 = std::remainder(phi1 - 30, 360.0L), dP = PHI - 40,
                   d2 = std::remainder(phi2 - 10, 360.0L);
    return 0.01L + std::exp(-(d1 * d1 + dP * dP + d2 * d2) / (2 * 15 * 15));
}

using GridODF = Extended (*)(Extended, Extended, Extended);
const GridODF ODFs[] = {CubicOrthoODF, SharpODF};

// The record of CubicRecord with an ODF of f in use and 10 intervals. The store of
// each ODF is filled once; copies of a record share it.
OrientationsRec TexturedRecord(const FloatVec& cij, Reflection r, Direction d, GridODF f) {
    static std::map<GridODF, OrientationsRec> stores;
    auto it = stores.find(f);
    if (it == stores.end()) {
        OrientationsRec store;
        FillBox(store, f);
        it = stores.emplace(f, store).first;
    }
    const OrientationsRec& store = it->second;
    OrientationsRec rec =
        CubicRecord(cij, r.h, r.k, r.l, core::DegToRad(d.psi), core::DegToRad(d.phi));
    UseStoreOf(rec, store);
    rec.IIntervls = 10;
    return rec;
}

Extended Uniform(Extended, Extended, Extended) {
    return 2.5L;
}

Extended Zero(Extended, Extended, Extended) {
    return 0;
}

Tensor2 TexturedFactors(OrientationsRec& rec, Integer code) {
    Tensor4 B;
    const Extended psi = rec.SamplePolAngles.psi, phi = rec.SamplePolAngles.phi;
    const ComplianceResult r = InitElastConst(
        rec, B, code, {.phi = core::Radians(phi), .psi = core::Radians(psi)}, rec.IIntervls, true);
    EXPECT_TRUE(r.ok()) << r.message;
    return core::StressFactors(B, {.phi = core::Radians(phi), .psi = core::Radians(psi)});
}

void ExpectFactorsNear(const Tensor2& F, const Tensor2& expected, Extended tol) {
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(F(i, j), expected(i, j), tol) << "F" << i << j;
}

TEST(AverageGrainCompliance, IsotropicCrystalGivesItsDECsForAnyODF) {
    // Isotropic crystal (C12 = C11 - 2 C44): the grain compliance of Voigt, Reuss and
    // Hill is the same for every orientation, the ODF weights cancel against the
    // normaliser over the same nodes: F = s1 d + 1/2 s2 n n with s1 = -nu/E and
    // 1/2 s2 = (1 + nu)/E, E = C44 (3 C11 - 4 C44)/(C11 - C44),
    // nu = (C11 - 2 C44)/(2 (C11 - C44)).
    const Extended c11 = 270, c44 = 80;
    const Extended E = c44 * (3 * c11 - 4 * c44) / (c11 - c44);
    const Extended nu = (c11 - 2 * c44) / (2 * (c11 - c44));
    for (GridODF f : ODFs)
        for (const Direction& d : Directions)
            for (Integer code : {0, 2, 6}) {
                SCOPED_TRACE(::testing::Message()
                             << "psi " << d.psi << " phi " << d.phi << " code " << code);
                OrientationsRec rec =
                    TexturedRecord(CubicVector(c11, c11 - 2 * c44, c44), {3, 2, 1}, d, f);
                const Tensor2 F = TexturedFactors(rec, code);
                // Rounding of the inversions and of the weighted sums.
                ExpectFactorsNear(F,
                                  elasticity::UntexturedStressFactors(
                                      -nu / E, (1 + nu) / E,
                                      {.phi = core::Radians(rec.SamplePolAngles.phi),
                                       .psi = core::Radians(rec.SamplePolAngles.psi)}),
                                  1e-17L);
            }
}

TEST(AverageGrainCompliance, WithoutAnODFReussAlongZGivesThePublishedReussDECs) {
    // Iron (211), code 2, UseODF false, 10 intervals, psi = phi = 0:
    // 1000 F11 = -1.303381, 1000 (F33 - F11) = 5.836925; exactly the closed form.
    OrientationsRec rec = CubicRecord(Iron, 2, 1, 1);
    rec.IIntervls = 10;
    FloatVec v;
    ASSERT_TRUE(AverageGrainCompliance(rec, v, model::Reuss).ok());
    const Tensor2 F = core::StressFactors(core::ExpandCijkl(v), {});
    EXPECT_NEAR(1000 * F(1, 1), -1.303381L, 5e-7L);
    EXPECT_NEAR(1000 * (F(3, 3) - F(1, 1)), 5.836925L, 5e-7L);
    Extended s1 = 0, s2 = 0;
    CubicReussDECs(237, 141, 116, 2, 1, 1, s1, s2);
    EXPECT_NEAR(F(1, 1), s1, 1e-18L);
    EXPECT_NEAR(F(2, 2), s1, 1e-18L);
    EXPECT_NEAR(F(3, 3) - F(1, 1), s2, 1e-18L);
}

TEST(AverageGrainCompliance, UniformODFGivesTheUntexturedStressFactors) {
    // A constant ODF weighs every grain of the fibre alike: the mean is the untextured
    // one, F = s1 d + 1/2 s2 n n with the DECs of CalcIsotropicDEC (crystal-frame
    // formulas), for every model that has untextured DECs; for the rotated aggregate
    // compliance the mean equals the unweighted one. In the isotropic aggregate every integrand is
    // a rotated fixed tensor (degree 4 in lambda), which 20 turns integrate exactly:
    // rounding only, of the weights summed over about a thousand Gauss nodes along the
    // fibre (a few units of 1e-19 each on factors near 1e-3).
    for (const Reflection& r : Reflections)
        for (const Direction& d : Directions) {
            const OrientationsRec base = TexturedRecord(Iron, r, d, Uniform);
            for (Integer code : {0, 1, 2, 3, 4, 6, 9}) {
                SCOPED_TRACE(::testing::Message() << r.h << r.k << r.l << " psi " << d.psi
                                                  << " phi " << d.phi << " code " << code);
                OrientationsRec rec = base;
                const Tensor2 F = TexturedFactors(rec, code);
                OrientationsRec plain = base; // the same record without an ODF in use
                plain.UseODF = false;
                plain.ODFNUMP = 0;
                const Extended psi = base.SamplePolAngles.psi, phi = base.SamplePolAngles.phi;
                FloatVec v;
                if (code == 9) {
                    ASSERT_TRUE(AverageGrainCompliance(plain, v, code).ok());
                    ExpectFactorsNear(
                        F,
                        core::StressFactors(core::ExpandCijkl(v),
                                            {.phi = core::Radians(phi), .psi = core::Radians(psi)}),
                        2e-16L);
                } else {
                    ASSERT_TRUE(elasticity::CalcIsotropicDEC(plain, v, code).ok());
                    ExpectFactorsNear(F,
                                      elasticity::UntexturedStressFactors(
                                          plain.s1, plain.s2,
                                          {.phi = core::Radians(phi), .psi = core::Radians(psi)}),
                                      2e-16L);
                }
            }
        }
}

// The fibre mean of F_ij = n_k n_l A_klij by the trapezoidal rule with N and 2N turns
// (the ODF met along the fibre, ODFAtDiffraction, as the weight): the periodic
// trapezoidal rule converges as the square of its step on the kinked trilinear ODF,
// so |R(2N) - R(N)| is about three times the error of R(2N) and bounds it.
struct FineMean {
    Tensor2 value;   // R(2N)
    Extended spread; // max |R(2N) - R(N)| over the components
};
template <class Factors>
FineMean TrapezoidalFibreMean(OrientationsRec& rec, int N, Factors factorsAt) {
    const Extended ps = rec.SamplePolAngles.psi, fs = rec.SamplePolAngles.phi;
    const Extended pc = rec.CrystPolAngles.psi, fc = rec.CrystPolAngles.phi;
    Tensor2 sumFine, sumCoarse;
    Extended normFine = 0, normCoarse = 0;
    for (int k = 0; k < 2 * N; ++k) {
        const Extended lambda = k * core::Pi / N;
        const Extended w = ODFAtDiffraction(rec, ps, fs, pc, fc, lambda);
        const Tensor2 f = factorsAt(crystallography::DiffractionMatrix(ps, fs, pc, fc, lambda));
        for (int p = 0; p < 9; ++p) {
            sumFine.v[p] += w * f.v[p];
            if (k % 2 == 0) sumCoarse.v[p] += w * f.v[p];
        }
        normFine += w;
        if (k % 2 == 0) normCoarse += w;
    }
    FineMean m{};
    m.spread = 0;
    for (int p = 0; p < 9; ++p) {
        m.value.v[p] = sumFine.v[p] / normFine;
        m.spread = std::max(m.spread, std::fabs(m.value.v[p] - sumCoarse.v[p] / normCoarse));
    }
    return m;
}

TEST(AverageGrainCompliance, ReussWithTextureIsTheODFWeightedMeanOfRotatedCompliances) {
    // Independent evaluation: n n : Mr rotated by the eightfold sum with G =
    // DiffractionMatrix^T at 2 x 1440 turns, weighted by the ODF along the fibre.
    Extended textureEffect = 0;
    for (const Reflection& r : Reflections)
        for (const Direction& d : Directions) {
            SCOPED_TRACE(::testing::Message()
                         << r.h << r.k << r.l << " psi " << d.psi << " phi " << d.phi);
            OrientationsRec rec = TexturedRecord(Iron, r, d, SharpODF);
            const Extended ps = rec.SamplePolAngles.psi, fs = rec.SamplePolAngles.phi;
            const Tensor2 F = TexturedFactors(rec, model::Reuss);

            Tensor4 Mr = rec.Lr;
            EXPECT_EQ(core::InvertTensor(Mr, 1), core::InversionResult::Inverted);
            const Extended n[3] = {std::sin(ps) * std::cos(fs), std::sin(ps) * std::sin(fs),
                                   std::cos(ps)};
            // F_ij = sum n_k n_l G_ka G_lb G_ic G_jd Mr_abcd, G = g^T: G_ka = g_ak.
            const FineMean ref = TrapezoidalFibreMean(rec, 1440, [&](const Tensor2& g) {
                Extended m[3] = {};
                for (int a = 1; a <= 3; ++a)
                    for (int k2 = 1; k2 <= 3; ++k2)
                        m[a - 1] += n[k2 - 1] * g(a, k2);
                Tensor2 f;
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j)
                        for (int a = 1; a <= 3; ++a)
                            for (int b = 1; b <= 3; ++b)
                                for (int c = 1; c <= 3; ++c)
                                    for (int e = 1; e <= 3; ++e)
                                        f(i, j) += m[a - 1] * m[b - 1] * g(c, i) * g(e, j) *
                                                   Mr(a, b, c, e);
                return f;
            });
            for (int p = 0; p < 9; ++p)
                EXPECT_NEAR(F.v[p], ref.value.v[p], ref.spread + 1e-18L) << p;
            Extended s1 = 0, s2 = 0;
            CubicReussDECs(237, 141, 116, r.h, r.k, r.l, s1, s2);
            const Tensor2 U = elasticity::UntexturedStressFactors(
                s1, s2, {.phi = core::Radians(fs), .psi = core::Radians(ps)});
            for (int p = 0; p < 9; ++p)
                textureEffect = std::max(textureEffect, std::fabs(F.v[p] - U.v[p]));
        }
    // Where the fibre passes the peak the stress factors leave the untextured ones by
    // far more than rounding (F itself is about 1e-3 1/GPa).
    EXPECT_GT(textureEffect, 1e-5L);
}

struct GrainShapeCase {
    const char* name;
    EllipsoidAxisLength axes;
    Extended stiffer; // the aggregate: iron's own times this
};

TEST(AverageGrainCompliance, ElongatedGrainsKeepTheFullKroenerMean) {
    // Non-spherical grains: the Kroener grain compliances lack the major symmetry, and
    // the strain along n is n_i n_j A_ijkl sigma_kl. Independent evaluation of F_kl =
    // mean of n_i n_j A_ijkl(lambda) weighted by the ODF along the fibre, by the
    // trapezoidal rule with 2 x 720 turns. Thin discs in an aggregate far stiffer than
    // the crystal make the grains' tensors ill-conditioned (condition numbers near 1500):
    // the mean then takes them in long double instead of the double kernel.
    const GrainShapeCase cases[] = {
        {"needles along z in iron's aggregate", {1, 1, 3}, 1},
        {"thin discs in an aggregate six times stiffer", {100, 100, 1}, 6},
    };
    for (const GrainShapeCase& shape : cases)
        for (Integer code : {3, 4}) {
            SCOPED_TRACE(::testing::Message() << shape.name << ", code " << code);
            OrientationsRec rec = TexturedRecord(Iron, {2, 1, 1}, {50, 30}, SharpODF);
            rec.AxisLength = shape.axes;
            core::TensorScale(rec.L, shape.stiffer);
            elasticity::UpdateEshelby(rec);
            const Extended ps = rec.SamplePolAngles.psi, fs = rec.SamplePolAngles.phi;
            const Tensor2 F = TexturedFactors(rec, code);

            elasticity::GrainComplianceSetup setup;
            ASSERT_TRUE(elasticity::PrepareGrainCompliance(rec, code, setup));
            const Extended n[3] = {std::sin(ps) * std::cos(fs), std::sin(ps) * std::sin(fs),
                                   std::cos(ps)};
            const FineMean ref = TrapezoidalFibreMean(rec, 720, [&](const Tensor2& g) {
                const Tensor4 A = elasticity::GrainComplianceIntegrand(setup, g);
                Tensor2 f;
                for (int a = 1; a <= 3; ++a)
                    for (int b = 1; b <= 3; ++b)
                        for (int i = 1; i <= 3; ++i)
                            for (int j = 1; j <= 3; ++j)
                                f(a, b) += n[i - 1] * n[j - 1] * A(i, j, a, b);
                return f;
            });
            for (int p = 0; p < 9; ++p)
                EXPECT_NEAR(F.v[p], ref.value.v[p], ref.spread + 1e-18L) << p;
            // The packed vector would lose the part that tells A_ijkl from A_klij: by far
            // more than rounding here.
            Tensor4 B;
            InitElastConst(rec, B, code, {.phi = core::Radians(fs), .psi = core::Radians(ps)}, 10,
                           true);
            const Tensor2 packed =
                core::StressFactors(core::ExpandCijkl(core::PackCijkl(B)),
                                    {.phi = core::Radians(fs), .psi = core::Radians(ps)});
            Extended d = 0;
            for (int p = 0; p < 9; ++p)
                d = std::max(d, std::fabs(packed.v[p] - F.v[p]));
            EXPECT_GT(d, 1e-6L);
        }
}

// Stores of CubicOrthoODF for a cubic crystal in an orthorhombic sample: expanded from
// the 90-degree box by either method, and sampled directly on the full grid.
OrientationsRec SymmetricStore(int how) {
    OrientationsRec r;
    if (how < 0) {
        FillBox(r, CubicOrthoODF);
        return r;
    }
    FillBox(r, CubicOrthoODF, 90, 90, 90); // zero outside the box
    r.Cryst.SYS = 1;
    r.SYMMETRY = 7;
    ExpandODF(r, how, 90, 90, 90);
    return r;
}

Tensor2 FactorsWith(const OrientationsRec& store, const Reflection& r, Direction d, Integer code) {
    // Copper's record of the reflection, made once (its Eshelby tensors take a while).
    static std::map<std::tuple<Extended, Extended, Extended>, OrientationsRec> records;
    auto it = records.find({r.h, r.k, r.l});
    if (it == records.end())
        it = records
                 .emplace(std::make_tuple(r.h, r.k, r.l),
                          CubicRecord(CubicVector(168.4L, 121.4L, 75.4L), r.h, r.k, r.l))
                 .first;
    OrientationsRec rec = it->second;
    rec.SamplePolAngles = {core::DegToRad(d.phi), core::DegToRad(d.psi)};
    UseStoreOf(rec, store);
    rec.IIntervls = 10;
    return TexturedFactors(rec, code);
}

TEST(AverageGrainCompliance, OrthorhombicSampleSymmetryHoldsForEveryModel) {
    // The sample diads along Y and X map the direction (phi, psi) onto (-phi, psi) and
    // (180 - phi, psi) when -h is equivalent to h by a crystal operator that maps the
    // grid onto itself (so that the trilinear ODF keeps that symmetry too: 220 by the
    // diad along z, 111 by the diad along [1 -1 0]; for 311 it takes a diad along
    // [0 1 -1], which holds only to the interpolation error), so
    // F(-phi) = R F(phi) R with R = diag(-1, 1, -1) and F(180 - phi) = R' F(phi) R' with
    // R' = diag(1, -1, -1); at psi = 0, phi = 0 and phi = 90 this makes shear factors
    // vanish. 1e-9 1/GPa is 1e-6 in the worksheet's 1e-6/MPa. The expanded stores equal
    // the full-grid one, so their factors agree to rounding. (Kroener variant B, code 8,
    // is left out: in this aggregate C' - C' : X^-1 : dC - L is singular for some grains
    // of these fibres, so its mean has no value to be symmetric.)
    const OrientationsRec stores[] = {SymmetricStore(ExpandModeOperators),
                                      SymmetricStore(ExpandModeRules), SymmetricStore(-1)};
    constexpr Extended tol = 1e-9L;
    for (const Reflection& r : {Reflection{2, 2, 0}, Reflection{1, 1, 1}})
        for (Integer code : {1, 2, 3, 4, 6, 7, 9}) {
            SCOPED_TRACE(::testing::Message() << r.h << r.k << r.l << " code " << code);
            const Tensor2 full = FactorsWith(stores[2], r, {50, 30}, code);
            for (int s = 0; s < 2; ++s) {
                const OrientationsRec& store = stores[s];
                const Tensor2 atZ = FactorsWith(store, r, {0, 30}, code);
                EXPECT_NEAR(atZ(1, 3), 0, tol);
                EXPECT_NEAR(atZ(2, 3), 0, tol);
                const Tensor2 atX = FactorsWith(store, r, {40, 0}, code);
                EXPECT_NEAR(atX(1, 2), 0, tol);
                EXPECT_NEAR(atX(2, 3), 0, tol);
                const Tensor2 atY = FactorsWith(store, r, {55, 90}, code);
                EXPECT_NEAR(atY(1, 2), 0, tol);
                EXPECT_NEAR(atY(1, 3), 0, tol);
                const Tensor2 F = FactorsWith(store, r, {50, 30}, code);
                const Tensor2 minus = FactorsWith(store, r, {50, 330}, code);
                const Tensor2 supplement = FactorsWith(store, r, {50, 150}, code);
                const int sy[3] = {-1, 1, -1}, sx[3] = {1, -1, -1};
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j) {
                        EXPECT_NEAR(minus(i, j), sy[i - 1] * sy[j - 1] * F(i, j), tol);
                        EXPECT_NEAR(supplement(i, j), sx[i - 1] * sx[j - 1] * F(i, j), tol);
                        EXPECT_NEAR(F(i, j), full(i, j), 1e-15L);
                    }
            }
        }
}

TEST(AverageGrainCompliance, CubicCrystalsKeepTheBulkCompressibilityWithTexture) {
    // A cubic grain strains by p/(3K) in every direction under a hydrostatic stress,
    // K = (C11 + 2 C12)/3, and the self-consistent aggregate has the same K: the
    // trace of F is 1/(3K) for every ODF, direction and model that keeps the bulk
    // response of the grains (rounding and the aggregate's 1e-9 GPa).
    const Extended K = (237 + 2 * 141) / 3.0L;
    for (GridODF f : ODFs)
        for (const Direction& d : Directions)
            for (Integer code : {0, 1, 2, 3, 4, 6, 9}) {
                SCOPED_TRACE(::testing::Message()
                             << "psi " << d.psi << " phi " << d.phi << " code " << code);
                OrientationsRec rec = TexturedRecord(Iron, {2, 1, 1}, d, f);
                const Tensor2 F = TexturedFactors(rec, code);
                EXPECT_NEAR(F(1, 1) + F(2, 2) + F(3, 3), 1 / (3 * K), 1e-13L);
            }
}

TEST(AverageGrainCompliance, HillWithTextureIsTheMeanOfVoigtAndReuss) {
    for (const Direction& d : Directions) {
        SCOPED_TRACE(::testing::Message() << "psi " << d.psi << " phi " << d.phi);
        OrientationsRec rec = TexturedRecord(Iron, {3, 2, 1}, d, SharpODF);
        const Tensor2 hill = TexturedFactors(rec, model::Hill);
        const Tensor2 voigt = TexturedFactors(rec, model::Voigt);
        const Tensor2 reuss = TexturedFactors(rec, model::Reuss);
        // The average of the Hill integrand itself: the same by linearity.
        FloatVec v;
        ASSERT_TRUE(AverageGrainCompliance(rec, v, model::Hill).ok());
        const Tensor2 integrand = core::StressFactors(
            core::ExpandCijkl(v), {.phi = core::Radians(rec.SamplePolAngles.phi),
                                   .psi = core::Radians(rec.SamplePolAngles.psi)});
        // The fibre weights are double (relative rounding 1e-16 of their sum, against
        // which the constant Voigt part is divided): a few 1e-19 on factors of 2.5e-3.
        for (int p = 0; p < 9; ++p) {
            EXPECT_NEAR(hill.v[p], (voigt.v[p] + reuss.v[p]) / 2, 1e-19L);
            EXPECT_NEAR(hill.v[p], integrand.v[p], 2e-18L);
        }
        // and it lies strictly between them where they differ
        EXPECT_LT(std::fabs(hill(3, 3) - voigt(3, 3)), std::fabs(reuss(3, 3) - voigt(3, 3)));
    }
}

TEST(AverageGrainCompliance, ZeroODFAlongTheFibreGivesZero) {
    OrientationsRec rec = TexturedRecord(Iron, {2, 1, 1}, {45, 30}, Zero);
    FloatVec v;
    ASSERT_TRUE(AverageGrainCompliance(rec, v, model::Reuss).ok());
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(v[n], 0) << n;
    EXPECT_EQ(rec.HKLODF.Integral, 0);
}

TEST(AverageGrainCompliance, FailuresGiveAMessageAndNoNumbers) {
    struct Case {
        Integer code;
        int intervals;
        bool useODF;
        ComplianceStatus status;
    };
    const Case cases[] = {
        {5, 10, true, ComplianceStatus::ModelNotAvailable},
        {12, 10, true, ComplianceStatus::ModelNotAvailable},
        {-1, 10, true, ComplianceStatus::ModelNotAvailable},
        {2, 0, true, ComplianceStatus::NoIntervals},
        {3, -4, true, ComplianceStatus::NoIntervals},
        {12, 10, false, ComplianceStatus::ModelNotAvailable},
        {7, 10, false, ComplianceStatus::ModelNotAvailable}, // defined only with texture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "code " << c.code << " intervals " << c.intervals << " ODF " << c.useODF);
        OrientationsRec rec = TexturedRecord(Iron, {2, 1, 1}, {30, 0}, CubicOrthoODF);
        rec.s1 = rec.s2 = 1;
        Tensor4 B;
        const ComplianceResult r = InitElastConst(
            rec, B, c.code, {.phi = core::Radians(0.25L), .psi = core::Radians(0.5L)}, c.intervals,
            c.useODF);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.message.empty());
        EXPECT_TRUE(std::isnan(rec.s1) && std::isnan(rec.s2));
        for (Extended x : B.v)
            EXPECT_TRUE(std::isnan(x));
        // The direction and intervals stay in the record for the next calculation.
        EXPECT_EQ(rec.IIntervls, c.intervals);
    }
    OrientationsRec rec = TexturedRecord(Iron, {2, 1, 1}, {30, 0}, CubicOrthoODF);
    FloatVec v;
    EXPECT_EQ(AverageGrainCompliance(rec, v, 10).message,
              "The grain-interaction model code 10 is not available for a textured sample!");
}

TEST(AverageGrainCompliance, InitElastConstLeavesTheDirectionAndTheFibreODF) {
    OrientationsRec rec = TexturedRecord(Iron, {2, 1, 1}, {0, 0}, SharpODF);
    Tensor4 B;
    ASSERT_TRUE(InitElastConst(rec, B, model::Kroener,
                               {.phi = core::Radians(1.9L), .psi = core::Radians(0.7L)}, 7, true)
                    .ok());
    EXPECT_EQ(rec.SamplePolAngles.psi, 0.7L);
    EXPECT_EQ(rec.SamplePolAngles.phi, 1.9L);
    EXPECT_EQ(rec.IIntervls, 7);
    // The normaliser is the fibre integral; the ODF along the fibre is listed at 2 x 7 turns.
    EXPECT_EQ(rec.HKLODF.ODF.size(), 14u);
    OrientationsRec copy = rec;
    EXPECT_EQ(rec.HKLODF.Integral,
              FibreIntegral(copy, 7, 0.7L, 1.9L, rec.CrystPolAngles.psi, rec.CrystPolAngles.phi));
}

} // namespace
