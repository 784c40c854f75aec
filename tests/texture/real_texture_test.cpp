// Textured stress factors and pole densities of a real ODF: rolled copper (popLA WIMV,
// Cu_roll.SOD, peaks near 100 m.r.d.) against a reference computed here from the
// file's own numbers, and against the pole figures recalculated by the same WIMV run
// (Cu_roll.wpf).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/plane_normal.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "texture/average_grain_compliance.hpp"
#include "texture/fibre_integral.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/odf_mrd.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/popla_odf_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;
using kelvara::testing_records::CubicRecord;
using kelvara::testing_records::CubicVector;

namespace {

std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The reading of the sections made here: 72 SODB sections phi1 = 0..355 of 19 rows
// PHI = 0..90 and 19 columns phi2 = 0..90 in 4-character fields from column 2, a title,
// a header and a line after the rows each (22 lines). The full grid from the cubic
// operators that map grid points onto grid points: the diad along the crystal x axis
// (phi1, PHI, phi2) -> (phi1 + 180, 180 - PHI, 180 - phi2) and the 4-fold axis along
// the crystal z axis, phi2 -> phi2 - 90.
class ReferenceODF {
public:
    explicit ReferenceODF(const std::string& file) : box_(72 * 19 * 19) {
        const auto lines = Lines(file);
        for (int s = 0; s < 72; ++s)
            for (int r = 0; r < 19; ++r)
                for (int c = 0; c < 19; ++c)
                    box_[(s * 19 + r) * 19 + c] =
                        std::stold(lines[22 * s + 2 + r].substr(1 + 4 * c, 4));
    }

    Extended Grid(int i1, int iP, int i2) const {
        i1 %= 72;
        if (iP > 18) {
            i1 = (i1 + 36) % 72;
            iP = 36 - iP;
            i2 = (36 - i2 + 72) % 72;
        }
        while (i2 > 18)
            i2 -= 18;
        return box_[(i1 * 19 + iP) * 19 + i2];
    }

    // Trilinear in the Euler angles (degrees) of the orientation itself.
    Extended At(Extended phi1, Extended PHI, Extended phi2) const {
        const auto cell = [](Extended a, int last, int& i, Extended& t) {
            i = std::clamp(static_cast<int>(std::floor(a / 5)), 0, last - 1);
            t = a / 5 - i;
        };
        int i1, iP, i2;
        Extended t1, tP, t2;
        cell(phi1, 72, i1, t1);
        cell(PHI, 36, iP, tP);
        cell(phi2, 72, i2, t2);
        Extended v = 0;
        for (int a = 0; a <= 1; ++a)
            for (int b = 0; b <= 1; ++b)
                for (int c = 0; c <= 1; ++c)
                    v += (a ? t1 : 1 - t1) * (b ? tP : 1 - tP) * (c ? t2 : 1 - t2) *
                         Grid(i1 + a, iP + b, i2 + c);
        return v;
    }

    // The sin(PHI)-weighted mean over the full grid (trapezoidal weights, as the
    // m.r.d. scale of the I(ODF) column).
    Extended Mean() const {
        Extended sum = 0, weights = 0;
        for (int iP = 1; iP < 36; ++iP)
            for (int i1 = 0; i1 <= 72; ++i1)
                for (int i2 = 0; i2 <= 72; ++i2) {
                    const Extended w = std::sin(Rad(5 * iP)) * (i1 % 72 == 0 ? 0.5L : 1) *
                                       (i2 % 72 == 0 ? 0.5L : 1);
                    sum += w * Grid(i1, iP, i2);
                    weights += w;
                }
        return sum / weights;
    }

private:
    std::vector<Extended> box_;
};

const std::string kSOD = "external/lanl-vpsc/Cu_roll.SOD";

const ReferenceODF& Reference() {
    static const ReferenceODF ref(Fixture(kSOD));
    return ref;
}

// Copper, C11 168.4, C12 121.4, C44 75.4 GPa, with Cu_roll.SOD loaded by the program's
// reader (default expansion) and the default 10 integration intervals.
OrientationsRec CopperRecord(Extended h, Extended k, Extended l, Extended psiDeg, Extended phiDeg) {
    static const OrientationsRec store = [] {
        OrientationsRec r;
        r.Cryst.SYS = 1;
        EXPECT_TRUE(ReadPopLAODF(Fixture(kSOD), r, ExpandModeOperators).Succeeded());
        return r;
    }();
    OrientationsRec rec =
        CubicRecord(CubicVector(168.4L, 121.4L, 75.4L), h, k, l, Rad(psiDeg), Rad(phiDeg));
    UseStoreOf(rec, store);
    rec.IIntervls = 10;
    return rec;
}

struct Row {
    Extended h, k, l, phi, psi; // degrees
};
const Row kRows[] = {
    {2, 2, 0, 0, 45},
    {2, 2, 0, 30, 60},
    {3, 1, 1, 0, 45},
    {3, 1, 1, 45, 30},
};

// The reference fibre mean of the stress factors n_i n_j A_ijkl of the model, the
// reference ODF at each orientation's own Euler angles as the weight, by the
// trapezoidal rule with 2N turns; also the same with N turns, whose difference bounds
// its error (the rule converges as the square of the step on the kinked ODF), and
// the fibre integral of the ODF.
struct ReferenceRow {
    Tensor2 F;
    Extended spread = 0, integral = 0;
};
ReferenceRow ReferenceFactors(const OrientationsRec& rec, Integer code, int N) {
    elasticity::GrainComplianceSetup setup;
    EXPECT_TRUE(elasticity::PrepareGrainCompliance(rec, code, setup));
    const Extended ps = rec.SamplePolAngles.psi, fs = rec.SamplePolAngles.phi;
    const Extended pc = rec.CrystPolAngles.psi, fc = rec.CrystPolAngles.phi;
    Tensor4 fine, coarse;
    Extended wFine = 0, wCoarse = 0;
    for (int k = 0; k < 2 * N; ++k) {
        const Extended lambda = k * kPi / N;
        const EulerAnglesRec e = crystallography::DiffractionOrientation(ps, fs, pc, fc, lambda);
        const Extended w =
            Reference().At(e.phi1 * 180 / kPi, e.phi * 180 / kPi, e.phi2 * 180 / kPi);
        const Tensor4 A = elasticity::GrainComplianceIntegrand(
            setup, crystallography::DiffractionMatrix(ps, fs, pc, fc, lambda));
        for (int p = 0; p < 81; ++p) {
            fine.v[p] += w * A.v[p];
            if (k % 2 == 0) coarse.v[p] += w * A.v[p];
        }
        wFine += w;
        if (k % 2 == 0) wCoarse += w;
    }
    for (int p = 0; p < 81; ++p) {
        fine.v[p] /= wFine;
        coarse.v[p] /= wCoarse;
    }
    elasticity::FinishFibreMean(fine, code);
    elasticity::FinishFibreMean(coarse, code);
    ReferenceRow r;
    r.F = core::StressFactors(fine, {.phi = core::Radians(fs), .psi = core::Radians(ps)});
    const Tensor2 Fc =
        core::StressFactors(coarse, {.phi = core::Radians(fs), .psi = core::Radians(ps)});
    for (int p = 0; p < 9; ++p)
        r.spread = std::max(r.spread, std::fabs(r.F.v[p] - Fc.v[p]));
    r.integral = wFine * kPi / N;
    return r;
}

TEST(RealTexture, CopperStressFactorsAgreeWithAReferenceOfTheFileItself) {
    // The program's factors with the default settings against the reference; 0.02 x
    // 1e-6/MPa is 2e-5 1/GPa. Both use the same trilinear ODF of the same numbers, so
    // what is left is the integration error of either side. (Kroener variant B, code 8,
    // is left out: in copper's self-consistent aggregate C' - C' : X^-1 : dC - L is
    // singular for every grain, so its mean has no finite value; see below.)
    Extended worst = 0, worstIntensity = 0, effect = 0;
    for (const Row& row : kRows) {
        const OrientationsRec base = CopperRecord(row.h, row.k, row.l, row.psi, row.phi);
        for (Integer code : {1, 2, 3, 4, 6, 7, 9}) {
            SCOPED_TRACE(::testing::Message() << row.h << row.k << row.l << " phi " << row.phi
                                              << " psi " << row.psi << " code " << code);
            OrientationsRec rec = base;
            Tensor4 B;
            ASSERT_TRUE(InitElastConst(rec, B, code,
                                       {.phi = core::Radians(Rad(row.phi)),
                                        .psi = core::Radians(Rad(row.psi))},
                                       10, true)
                            .ok());
            const Tensor2 F = core::StressFactors(
                B, {.phi = core::Radians(Rad(row.phi)), .psi = core::Radians(Rad(row.psi))});
            if (code == 6) continue; // the mean of Voigt and Reuss, both checked
            const ReferenceRow ref = ReferenceFactors(rec, code, 360);
            for (int p = 0; p < 9; ++p) {
                EXPECT_NEAR(F.v[p], ref.F.v[p], 2e-5L) << p;
                worst = std::max(worst, std::fabs(F.v[p] - ref.F.v[p]) - ref.spread);
            }
            if (code == 2) {
                OrientationsRec plain = rec;
                plain.UseODF = false;
                Tensor4 U;
                InitElastConst(
                    plain, U, 2,
                    {.phi = core::Radians(Rad(row.phi)), .psi = core::Radians(Rad(row.psi))}, 10,
                    true);
                const Tensor2 F0 = core::StressFactors(
                    U, {.phi = core::Radians(Rad(row.phi)), .psi = core::Radians(Rad(row.psi))});
                for (int p = 0; p < 9; ++p)
                    effect = std::max(effect, std::fabs(F.v[p] - F0.v[p]));
                // I(ODF): the fibre integral against the reference's, within 0.5 %.
                const Extended I = FibreIntegral(rec, 10, Rad(row.psi), Rad(row.phi),
                                                 rec.CrystPolAngles.psi, rec.CrystPolAngles.phi);
                EXPECT_NEAR(I, ref.integral, 0.005L * ref.integral);
                worstIntensity = std::max(worstIntensity, std::fabs(I / ref.integral - 1));
            }
        }
    }
    // Beyond the reference's own spread the difference stays below 1e-3 of the texture
    // effect (which reaches 1.3e-3 1/GPa on these rows): 1e-6 in the worksheet's units,
    // where the 360-turn reference's error, larger than its spread estimate near kinks,
    // dominates (with 720 turns the difference fell to 4e-21).
    EXPECT_GT(effect, 1e-3L);
    EXPECT_LT(worst, 1e-3L * effect);
    RecordProperty("worst_factor_difference", std::to_string(double(worst)));
    std::printf("largest difference beyond the reference's spread %.3Le 1/GPa, texture effect "
                "%.3Le, I(ODF) %.3Le relative\n",
                worst, effect, worstIntensity);
}

TEST(RealTexture, KroenerVariantBHasNoFiniteMeanWhereItsTensorIsSingular) {
    // Variant B inverts t = C' - C' : X^-1 : dC - L. A cubic crystal and its
    // self-consistent aggregate share the bulk modulus K, so C' : I = L : I = 3K I and
    // dC : I = 0: t : I = 0 for every grain (checked here along the fibre), t is
    // singular and its inverse, M - t^-1 and their mean are rounding noise of order
    // 1e16. The rows say so (NaN, a message) instead of giving such numbers; the
    // Kroener model has a finite mean on the same fibres.
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message()
                     << row.h << row.k << row.l << " phi " << row.phi << " psi " << row.psi);
        OrientationsRec rec = CopperRecord(row.h, row.k, row.l, row.psi, row.phi);
        elasticity::GrainComplianceSetup setup;
        ASSERT_TRUE(
            elasticity::PrepareGrainCompliance(rec, elasticity::model::KroenerVariantB, setup));
        for (int k = 0; k < 36; ++k) {
            const Tensor2 G =
                core::Transpose3(elasticity::FibreOrientation(setup, 2 * kPi * k / 36));
            const Tensor4 C = core::RotateTensor4(rec.Lr, G);
            const Tensor4 dC = core::TensorAddScaled(C, rec.L, -1);
            Tensor4 xInv = core::TensorAddScaled(dC, core::TensorContract(rec.L, rec.W), 1);
            EXPECT_EQ(core::InvertTensor(xInv, 11), core::InversionResult::Inverted);
            Tensor4 t = core::TensorAddScaled(
                C, core::TensorContract(C, core::TensorContract(xInv, dC)), -1);
            t = core::TensorAddScaled(t, rec.L, -1);
            Extended norm = 0, residual = 0;
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) {
                    Extended tI = 0;
                    for (int m = 1; m <= 3; ++m) {
                        tI += t(i, j, m, m);
                        for (int n = 1; n <= 3; ++n)
                            norm = std::max(norm, std::fabs(t(i, j, m, n)));
                    }
                    residual = std::max(residual, std::fabs(tI));
                }
            ASSERT_LT(residual, 1e-12L * norm) << k;
        }
        Tensor4 B;
        const ComplianceResult r = InitElastConst(
            rec, B, elasticity::model::KroenerVariantB,
            {.phi = core::Radians(Rad(row.phi)), .psi = core::Radians(Rad(row.psi))}, 10, true);
        EXPECT_EQ(r.status, ComplianceStatus::NoFiniteMean);
        EXPECT_EQ(r.message, NoFiniteMeanMessage(elasticity::model::KroenerVariantB));
        for (Extended x : B.v)
            EXPECT_TRUE(std::isnan(x));
        OrientationsRec kroener = CopperRecord(row.h, row.k, row.l, row.psi, row.phi);
        EXPECT_TRUE(
            InitElastConst(kroener, B, elasticity::model::Kroener,
                           {.phi = core::Radians(Rad(row.phi)), .psi = core::Radians(Rad(row.psi))},
                           10, true)
                .ok());
    }
}

TEST(RealTexture, DoubleFibreKernelAgreesWithTheExtendedOneTo1e12) {
    // The double kernel (crossings, Euler angles, ODF lookup and Fourier moments in
    // double) against the long double one on the sharp copper texture: fibres over the
    // whole pole figure, those through the poles of the Euler space (PHI = 0 and 180
    // all along) among them, for three reflections. Rounding of double (1.1e-16 per
    // operation, a few hundred operations per node and up to 256 steps of the moment
    // recurrence) stays far below 1e-12 of the integral and of the weights.
    OrientationsRec rec = CopperRecord(1, 1, 1, 0, 0);
    const Extended hkl[3][3] = {{1, 1, 1}, {1, 0, 0}, {3, 1, 1}};
    Extended worstIntegral = 0, worstWeight = 0;
    for (const auto& h : hkl) {
        Extended phiC = 0, psiC = 0;
        ASSERT_TRUE(crystallography::PlaneNormalAngles(rec.Cryst, h[0], h[1], h[2], phiC, psiC));
        for (int a = 0; a <= 90; a += 15)
            for (int b = 0; b < 360; b += 35) {
                SCOPED_TRACE(::testing::Message()
                             << h[0] << h[1] << h[2] << " psi " << a << " phi " << b);
                const FibreODF fast(
                    rec, {.phi = core::Radians(Rad(b)), .psi = core::Radians(Rad(a))},
                    {.phi = core::Radians(phiC), .psi = core::Radians(psiC)}, FibreKernel::Double);
                const FibreODF exact(rec,
                                     {.phi = core::Radians(Rad(b)), .psi = core::Radians(Rad(a))},
                                     {.phi = core::Radians(phiC), .psi = core::Radians(psiC)},
                                     FibreKernel::Extended);
                // The listing at 400 turns against the extended lookup of each turn.
                DataVector listed(400);
                FibreODFAtTurns(rec, Rad(a), Rad(b), psiC, phiC, 400, listed);
                for (int v = 1; v < 400; v += 7) {
                    const Extended expected =
                        ODFAtDiffraction(rec, Rad(a), Rad(b), psiC, phiC, v * kPi / 200);
                    EXPECT_NEAR(listed[v], expected, 1e-12L * (expected + 1)) << v;
                }
                const Extended dI = std::fabs(fast.Integral() / exact.Integral() - 1);
                EXPECT_LT(dI, 1e-12L);
                worstIntegral = std::max(worstIntegral, dI);
                for (int M : {20, 80, 512}) {
                    std::vector<Extended> cf, ce;
                    fast.NodeWeights(M, cf);
                    exact.NodeWeights(M, ce);
                    Extended scale = 0, diff = 0;
                    for (int j = 0; j < M; ++j) {
                        scale = std::max(scale, std::fabs(ce[j]));
                        diff = std::max(diff, std::fabs(cf[j] - ce[j]));
                    }
                    EXPECT_LT(diff, 1e-12L * scale) << "M = " << M;
                    worstWeight = std::max(worstWeight, diff / scale);
                }
            }
    }
    // The poles themselves: plane normal and direction both along z (PHI = 0 for every
    // node) and antiparallel ones (PHI = 180).
    for (const Extended psiC : {Extended(0), kPi}) {
        const FibreODF fast(rec, {.phi = core::Radians(Rad(20)), .psi = core::Radians(0)},
                            {.phi = core::Radians(0), .psi = core::Radians(psiC)},
                            FibreKernel::Double);
        const FibreODF exact(rec, {.phi = core::Radians(Rad(20)), .psi = core::Radians(0)},
                             {.phi = core::Radians(0), .psi = core::Radians(psiC)},
                             FibreKernel::Extended);
        EXPECT_NEAR(fast.Integral(), exact.Integral(), 1e-12L * exact.Integral());
    }
    // A whole row: the Kroener mean over the fibre of either kernel.
    for (Integer code : {2, 3}) {
        OrientationsRec row = CopperRecord(3, 1, 1, 45, 30);
        const Extended psi = Rad(45), phi = Rad(30);
        const FibreODF fast(row, {.phi = core::Radians(phi), .psi = core::Radians(psi)},
                            {.phi = core::Radians(row.CrystPolAngles.phi),
                             .psi = core::Radians(row.CrystPolAngles.psi)},
                            FibreKernel::Double);
        const FibreODF exact(row, {.phi = core::Radians(phi), .psi = core::Radians(psi)},
                             {.phi = core::Radians(row.CrystPolAngles.phi),
                              .psi = core::Radians(row.CrystPolAngles.psi)},
                             FibreKernel::Extended);
        Tensor4 Bf, Be;
        ASSERT_TRUE(InitElastConst(row, Bf, code,
                                   {.phi = core::Radians(phi), .psi = core::Radians(psi)}, 10, true,
                                   &fast)
                        .ok());
        ASSERT_TRUE(InitElastConst(row, Be, code,
                                   {.phi = core::Radians(phi), .psi = core::Radians(psi)}, 10, true,
                                   &exact)
                        .ok());
        Extended scale = 0;
        for (Extended x : Be.v)
            scale = std::max(scale, std::fabs(x));
        for (int p = 0; p < 81; ++p)
            EXPECT_NEAR(Bf.v[p], Be.v[p], 1e-12L * scale) << "code " << code << " " << p;
    }
    std::printf("double kernel: integral %.2Le, weights %.2Le relative\n", worstIntegral,
                worstWeight);
}

// The pole figures that the same WIMV run recalculated (Cu_roll.wpf): three blocks of a
// title, a header "(hkl) ...", 76 lines of 18 fields of 4 characters from column 2
// (19 rings alpha = 0..90 of 72 azimuths beta = 0..355, 100 = 1 m.r.d.) and a blank
// line. alpha is the tilt psi from the sample Z axis, beta the azimuth phi from X.
struct PoleFigure {
    Extended h, k, l;
    Extended value[19][72]; // m.r.d.
};
std::vector<PoleFigure> RecalculatedPoleFigures() {
    const auto lines = Lines(Fixture("external/lanl-vpsc/Cu_roll.wpf"));
    std::vector<PoleFigure> figures;
    for (std::size_t b = 0; b + 78 <= lines.size(); b += 79) {
        PoleFigure f{};
        const std::string& header = lines[b + 1];
        f.h = header[1] - '0';
        f.k = header[2] - '0';
        f.l = header[3] - '0';
        for (int n = 0; n < 19 * 72; ++n)
            f.value[n / 72][n % 72] =
                std::stold(lines[b + 2 + n / 18].substr(1 + 4 * (n % 18), 4)) / 100;
        figures.push_back(f);
    }
    return figures;
}

TEST(RealTexture, CopperPoleDensitiesAgreeWithThePoleFiguresOfTheSameRun) {
    // P_h(y) = I(ODF) in m.r.d.: the fibre integral over 2 pi times the ODF's mean. The
    // two files hold the same ODF; what differs is rounding and how popLA projects it.
    // Rounding: the WPF integers to 0.005 m.r.d., the SOD integers (42.3 per m.r.d.) to
    // 0.012 m.r.d. of every grid value, which a pole density (a weighted mean of grid
    // values) inherits at most. Projection: popLA gives each pole figure point the mean
    // over its 5-degree cell where we take the density at the point; that differs by
    // up to half the variation across a cell, which near the peaks of this texture
    // reaches several m.r.d. but over the hemisphere averages to about 0.15 m.r.d. (the
    // spread of the density over a cell, measured on these figures). Bound: the mean
    // absolute difference within 0.2 m.r.d. for each figure.
    const auto figures = RecalculatedPoleFigures();
    ASSERT_EQ(figures.size(), 3u);
    OrientationsRec rec = CopperRecord(1, 1, 1, 0, 0);
    const Extended mean = ODFMeanIntensity(rec);
    for (const PoleFigure& f : figures) {
        SCOPED_TRACE(::testing::Message() << f.h << f.k << f.l);
        Extended phiC = 0, psiC = 0;
        ASSERT_TRUE(crystallography::PlaneNormalAngles(rec.Cryst, f.h, f.k, f.l, phiC, psiC));
        Extended sum = 0, worst = 0;
        int n = 0;
        for (int a = 0; a < 19; ++a)
            for (int b = 0; b < 72; ++b) {
                const Extended P =
                    FibreODF(rec,
                             {.phi = core::Radians(Rad(5 * b)), .psi = core::Radians(Rad(5 * a))},
                             {.phi = core::Radians(phiC), .psi = core::Radians(psiC)})
                        .Integral() /
                    (2 * kPi * mean);
                const Extended d = std::fabs(P - f.value[a][b]);
                sum += d;
                worst = std::max(worst, d);
                ++n;
            }
        EXPECT_LT(sum / n, 0.2L);
        std::printf("(%d%d%d) mean |dP| %.4Lf m.r.d., largest %.4Lf\n", int(f.h), int(f.k),
                    int(f.l), sum / n, worst);
    }
}

} // namespace
