#include "stress/sc_fit_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "elasticity/macro_constants.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "elasticity/symmetry_ties.hpp"
#include "stress/mrq_fit.hpp"

using namespace kelvara;
using namespace kelvara::stress;
namespace model = kelvara::elasticity::model;

namespace {

struct Phase {
    const char* name;
    int cls;
    Extended a, c, gamma; // cell: edges in Angstrom, gamma in degrees
    FloatVec cij;         // packed, GPa
    std::vector<std::array<int, 3>> reflections;
    std::vector<std::array<Extended, 2>> directions; // (phi, psi) in degrees
};

FloatVec HexagonalVector(Extended c11, Extended c12, Extended c13, Extended c33, Extended c44) {
    FloatVec v;
    v[1] = v[16] = c11;
    v[4] = c12;
    v[6] = v[18] = c13;
    v[21] = c33;
    v[12] = v[19] = c44;
    v[7] = (c11 - c12) / 2;
    return v;
}

// Iron (Simmons and Wang 1971 rounded) and alpha titanium (Fisher and Renken 1964).
Phase Iron() {
    return {"iron",
            1,
            2.8665L,
            2.8665L,
            90,
            testing_helpers::CubicVector(231.4L, 134.7L, 116.4L),
            {{1, 1, 0}, {2, 0, 0}, {2, 1, 1}, {3, 1, 0}},
            {{0, 0}, {0, 45}, {0, 65}}};
}
Phase Titanium() {
    return {
        "titanium",
        2,
        2.9506L,
        4.6835L,
        120,
        HexagonalVector(162.4L, 92.0L, 69.0L, 180.7L, 46.7L),
        {{1, 0, 0}, {0, 0, 2}, {1, 0, 1}, {1, 0, 2}, {1, 1, 0}, {1, 0, 3}, {1, 1, 2}, {2, 0, 1}},
        {{0, 0}, {0, 65}}};
}

std::unique_ptr<OrientationsRec> PhaseRecord(const Phase& phase) {
    auto rec = std::make_unique<OrientationsRec>();
    CrystalData& c = rec->Cryst;
    c.a = c.b = phase.a;
    c.c = phase.c;
    c.alpha = c.beta = core::Pi / 2;
    c.gamma = core::DegToRad(phase.gamma);
    c.SYS = phase.cls;
    crystallography::BuildCrystalData(c);
    // The matrix: the self-consistent aggregate of the crystal (spherical grains).
    FloatVec aggregate = phase.cij;
    elasticity::CalcIsoMaConst(*rec, aggregate, model::Kroener);
    rec->Lr = core::ExpandCijkl(phase.cij);
    rec->L = core::ExpandCijkl(aggregate);
    rec->AxisLength = {1, 1, 1};
    rec->SYMMETRY = 0;
    rec->IIntervls = 5;
    elasticity::UpdateEshelby(*rec);
    return rec;
}

int DataCount(const Phase& phase) {
    return static_cast<int>(phase.reflections.size() * phase.directions.size());
}

// The measured F11 of every reflection and direction, from the DECs of the true
// constants (CalcIsotropicDEC) and F11 = s1 + 1/2 s2 n1^2; the fit record holds them
// with the parameters: true crystal constants 1..21, the aggregate 22..42.
std::unique_ptr<FitRecord> Measurements(OrientationsRec& rec, const Phase& phase, Integer code) {
    auto fit = std::make_unique<FitRecord>();
    int i = 0;
    if (DataCount(phase) > MaxFitData) {
        ADD_FAILURE() << "more measurements than the record holds";
        return fit;
    }
    for (const auto& r : phase.reflections)
        for (const auto& d : phase.directions) {
            ++i;
            fit->hkl[i] = {{Extended(r[0]), Extended(r[1]), Extended(r[2])}};
            fit->phi[i] = core::DegToRad(d[0]);
            fit->psi[i] = core::DegToRad(d[1]);
            crystallography::PlaneNormalAngles(rec.Cryst, r[0], r[1], r[2], fit->crystphi[i],
                                               fit->crystpsi[i]);
            rec.hkl = fit->hkl[i];
            FloatVec v;
            EXPECT_TRUE(elasticity::CalcIsotropicDEC(rec, v, code).ok());
            const Extended n1 = std::sin(fit->psi[i]) * std::cos(fit->phi[i]);
            fit->z[i] = rec.s1 + rec.s2 * n1 * n1;
            fit->sig[i] = 1e-5L; // 1/GPa, about 0.5 % of a stress factor
        }
    fit->ma = SCFitParameters;
    fit->h = DefaultDerivativeStep;
    const FloatVec cij = core::PackCijkl(rec.Lr), aggregate = core::PackCijkl(rec.L);
    for (int n = 1; n <= 21; ++n) {
        fit->a[n] = cij[n];
        fit->a[MatrixParameterOffset + n] = aggregate[n];
    }
    return fit;
}

// Fits the crystal's independent constants from a start `offset` away (every constant
// times 1 + offset(n)), passes of 20 steps until chi-square stops falling, then the
// covariance.
void Fit(FitRecord& fit, OrientationsRec& rec, Integer code, int ndata, Extended offset,
         int zeroConstant = 0) {
    int j = 0;
    for (int n : elasticity::IndependentComponents(rec.Cryst.SYS)) {
        fit.ia[++j] = n;
        fit.a[n] *= 1 + (j % 2 ? offset : -offset);
    }
    fit.mfit = j;
    SymmetrizeParameters(fit.a, rec);
    if (zeroConstant) {
        fit.a[zeroConstant] = 0;
        elasticity::TieToComponent(&fit.a[0], zeroConstant, rec.Cryst.SYS);
    }
    SCFitModel sc(rec, code, false);
    for (int pass = 0; pass < 5; ++pass) {
        fit.alamda = -1;
        for (int step = 0; step < 20; ++step)
            ASSERT_EQ(MrqStep(fit, sc, ndata).error, 0) << fit.mfit << " " << ndata;
    }
    fit.alamda = 0;
    ASSERT_FALSE(MrqStep(fit, sc, ndata).singular);
}

} // namespace

// Stress factors of the true constants, the fit started 15 % off: every independent
// constant comes back to 1e-4 relative, chi-square falls to nothing, and the
// constants tied by the symmetry follow (C22 = C11, ...), for cubic iron and
// hexagonal titanium under Reuss and Kroener.
TEST(SCFitModel, RecoversConstantsFromExactStressFactors) {
    for (const Phase& phase : {Iron(), Titanium()})
        for (const Integer code : {model::Reuss, model::Kroener}) {
            SCOPED_TRACE(std::string(phase.name) + " " + elasticity::ModelName(code));
            auto rec = PhaseRecord(phase);
            auto fit = Measurements(*rec, phase, code);
            const int n = DataCount(phase);
            Fit(*fit, *rec, code, n, 0.15L);
            for (int c = 1; c <= 21; ++c)
                EXPECT_NEAR(fit->a[c], phase.cij[c], 1e-4L * std::fabs(phase.cij[c]) + 1e-9L) << c;
            EXPECT_LT(fit->chisq, 1e-6L);
        }
}

// The Reuss case against the closed form of the cubic DECs (Reuss 1929) instead of our
// own DEC routine, with noise of a known sigma: each constant within three of its
// reported uncertainties, the uncertainties far below the 15 % start offset.
TEST(SCFitModel, RecoversCubicConstantsWithinUncertaintiesFromNoisyClosedForm) {
    const Phase phase = Iron();
    auto rec = PhaseRecord(phase);
    auto fit = Measurements(*rec, phase, model::Reuss);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0, 1);
    for (int i = 1; i <= DataCount(phase); ++i) {
        Extended s1 = 0, s2 = 0;
        testing_records::CubicReussDECs(phase.cij[1], phase.cij[4], phase.cij[19], fit->hkl[i](1),
                                        fit->hkl[i](2), fit->hkl[i](3), s1, s2);
        const Extended n1 = std::sin(fit->psi[i]) * std::cos(fit->phi[i]);
        fit->sig[i] = 2e-5L;
        fit->z[i] = s1 + s2 * n1 * n1 + fit->sig[i] * noise(rng);
    }
    Fit(*fit, *rec, model::Reuss, DataCount(phase), 0.15L);
    for (int c : {1, 4, 7}) {
        const Extended sigma = std::sqrt(fit->covar(c, c));
        EXPECT_GT(sigma, 0) << c;
        EXPECT_LT(sigma, 0.05L * phase.cij[c]) << c;
        EXPECT_LE(std::fabs(fit->a[c] - phase.cij[c]), 3 * sigma) << c;
    }
}

// A free constant that starts at 0 has an absolute derivative step; the fit reaches
// the true constants as from any other start.
TEST(SCFitModel, FreeConstantStartingAtZeroIsFitted) {
    const Phase phase = Iron();
    auto rec = PhaseRecord(phase);
    auto fit = Measurements(*rec, phase, model::Reuss);
    Fit(*fit, *rec, model::Reuss, DataCount(phase), 0.1L, 4); // C12 starts at 0
    for (int c : {1, 4, 7})
        EXPECT_NEAR(fit->a[c], phase.cij[c], 1e-4L * phase.cij[c]) << c;
}

// The uncertainties are those of the three cubic constants: the covariance of the fit
// agrees with (J^T W J)^-1 from the closed-form Reuss DECs (Reuss 1929), J by central
// differences in C11, C12, C44 (each moving its whole symmetry group). A fit whose
// companions took the mean with the changed constant would report three times these
// values.
TEST(SCFitModel, CubicUncertaintiesAreThoseOfTheTiedConstants) {
    const Phase phase = Iron();
    auto rec = PhaseRecord(phase);
    auto fit = Measurements(*rec, phase, model::Reuss);
    const int n = DataCount(phase);
    Fit(*fit, *rec, model::Reuss, n, 0.1L);

    const Extended c[3] = {phase.cij[1], phase.cij[4], phase.cij[19]};
    auto f11 = [&](int i, const Extended(&v)[3]) {
        Extended s1 = 0, s2 = 0;
        testing_records::CubicReussDECs(v[0], v[1], v[2], fit->hkl[i](1), fit->hkl[i](2),
                                        fit->hkl[i](3), s1, s2);
        const Extended n1 = std::sin(fit->psi[i]) * std::cos(fit->phi[i]);
        return s1 + s2 * n1 * n1;
    };
    Extended m[3][3] = {};
    for (int i = 1; i <= n; ++i) {
        Extended J[3];
        for (int k = 0; k < 3; ++k) {
            Extended up[3] = {c[0], c[1], c[2]}, down[3] = {c[0], c[1], c[2]};
            const Extended h = 1e-4L * c[k];
            up[k] += h;
            down[k] -= h;
            J[k] = (f11(i, up) - f11(i, down)) / (2 * h);
        }
        const Extended w = 1 / (fit->sig[i] * fit->sig[i]);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[j][k] += w * J[j] * J[k];
    }
    // Diagonal of the inverse by cofactors.
    const Extended det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    const Extended var[3] = {(m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det,
                             (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
                             (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det};
    const int parameter[3] = {1, 4, 7};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::sqrt(fit->covar(parameter[k], parameter[k]) / var[k]), 1, 0.01L)
            << parameter[k];
}

// The matrix constants: with the crystal held at its true constants, the isotropic
// matrix of the Kroener model (C11 and C12 of L, the others tied or derived) comes back
// from 10 % off; the Eshelby tensors follow the matrix at every evaluation.
TEST(SCFitModel, RecoversMatrixConstantsOfKroener) {
    const Phase phase = Iron();
    auto rec = PhaseRecord(phase);
    auto fit = Measurements(*rec, phase, model::Kroener);
    const FloatVec truth = fit->a;
    fit->mfit = 2;
    fit->ia[1] = MatrixParameterOffset + 1;
    fit->ia[2] = MatrixParameterOffset + 4;
    fit->a[MatrixParameterOffset + 1] *= 1.1L;
    fit->a[MatrixParameterOffset + 4] *= 0.9L;
    SymmetrizeParameters(fit->a, *rec);
    SCFitModel sc(*rec, model::Kroener, false);
    const int n = DataCount(phase);
    fit->alamda = -1;
    for (int step = 0; step < 40; ++step)
        ASSERT_EQ(MrqStep(*fit, sc, n).error, 0);
    for (int c = MatrixParameterOffset + 1; c <= MatrixParameterOffset + 21; ++c)
        EXPECT_NEAR(fit->a[c], truth[c], 1e-4L * std::fabs(truth[c]) + 1e-9L) << c;
}

// Without an ODF in use the texture-weighted stress factor (the mean over the fibre of
// grains that diffract, uniform weights) is that of the untextured DECs.
TEST(SCFitModel, TextureWeightedWithoutTextureEqualsUntextured) {
    const Phase phase = Titanium();
    for (const Integer code : {model::Reuss, model::Kroener}) {
        SCOPED_TRACE(elasticity::ModelName(code));
        auto rec = PhaseRecord(phase);
        auto fit = Measurements(*rec, phase, code);
        SCFitModel untextured(*rec, code, false), textured(*rec, code, true);
        for (int i = 1; i <= DataCount(phase); ++i) {
            untextured.SetConstants(fit->a);
            const Extended plain = untextured.F11(i, *fit);
            textured.SetConstants(fit->a);
            EXPECT_NEAR(textured.F11(i, *fit), plain, 1e-12L * std::fabs(plain)) << i;
        }
    }
}

// Noisy stress factors of our own DECs for hexagonal titanium (five constants) under
// both models: each constant within three of its reported uncertainties.
TEST(SCFitModel, RecoversHexagonalConstantsWithinUncertaintiesFromNoisyData) {
    const Phase phase = Titanium();
    for (const Integer code : {model::Reuss, model::Kroener}) {
        SCOPED_TRACE(elasticity::ModelName(code));
        auto rec = PhaseRecord(phase);
        auto fit = Measurements(*rec, phase, code);
        std::mt19937 rng(1964);
        std::normal_distribution<double> noise(0, 1);
        for (int i = 1; i <= DataCount(phase); ++i)
            fit->z[i] += fit->sig[i] * noise(rng);
        Fit(*fit, *rec, code, DataCount(phase), 0.15L);
        for (int c : elasticity::IndependentComponents(phase.cls)) {
            const Extended sigma = std::sqrt(fit->covar(c, c));
            EXPECT_GT(sigma, 0) << c;
            EXPECT_LT(sigma, 0.02L * phase.cij[c]) << c; // 0.5 % noise, 16 values, 5 constants
            EXPECT_LE(std::fabs(fit->a[c] - phase.cij[c]), 3 * sigma) << c;
        }
    }
}
