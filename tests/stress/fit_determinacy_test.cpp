#include "stress/fit_determinacy.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/number_format.hpp"
#include "stress/iso_stress_fit.hpp"
#include "stress_test_data.hpp"

using namespace kelvara;
using namespace kelvara::stress;
using namespace kelvara::stress::testdata;

namespace {

constexpr Extended D0Fe = 1.1702L;
const Stress6 PlaneStress{-100, 250, 0, 0, 0, 0};

// Exact measurements of PlaneStress over every phi with every psi.
std::vector<Measurement> Grid(std::initializer_list<Extended> phis,
                              std::initializer_list<Extended> psis,
                              const std::string& label = "1") {
    std::vector<Measurement> out;
    for (Extended phi : phis)
        for (Extended psi : psis) {
            Measurement m;
            m.label = label;
            m.phi = phi;
            m.psi = psi;
            m.d0 = D0Fe;
            m.d = D0Fe * (1 + IsoStrain(phi, psi, PlaneStress));
            out.push_back(m);
        }
    return out;
}

StressFitSettings Fixed(std::initializer_list<int> parameters) {
    StressFitSettings s;
    for (int p : parameters)
        s.flags.*FixFreeFileOrder[p - 1] = true;
    return s;
}

} // namespace

// The combinations the measured directions cannot separate are named before any
// fit, and such a dataset gets no results. Each case is a textbook degeneracy of the
// sin^2(psi) method with its message; the well-posed ones are fitted.
TEST(FitDeterminacy, NamesWhatTheDirectionsCannotSeparate) {
    const auto psis = {0.0L, 10.0L, 20.0L, 30.0L, 40.0L, 50.0L, 60.0L};
    struct Case {
        const char* name;
        std::vector<Measurement> data;
        StressFitSettings settings;
        std::vector<int> inseparable;
        const char* message;
    } cases[] = {
        // At phi = 0 F22 = S1 in every direction: d0 * S1 * sig_yy is a constant like d0.
        {"one azimuth, default boxes",
         Grid({0}, psis),
         Fixed({3, 4, 5, 6}),
         {2, 7},
         "Dataset 1: sig_yy and d0 cannot be told apart with one azimuth (phi = 0) and 7 "
         "tilts: fix one of them. No results are shown for it."},
        // F11 + F22 + F33 = 3 S1 + 1/2 S2 in every direction: a hydrostatic stress
        // strains every direction alike, as a change of d0 does.
        {"all normal stresses and d0",
         Grid({0, 45, 90}, psis),
         Fixed({4, 5, 6}),
         {1, 2, 3, 7},
         "Dataset 1: sig_xx, sig_yy, sig_zz and d0 cannot be told apart with 3 azimuths and 7 "
         "tilts: fix one of them. No results are shown for it."},
        // sin(2 phi) vanishes at 0 and 90 degrees: no measurement depends on sig_xy.
        {"shear without a diagonal azimuth",
         Grid({0, 90}, psis),
         Fixed({3, 4, 5}),
         {6},
         "Dataset 1: sig_xy cannot be determined with 2 azimuths and 7 tilts: fix it or "
         "measure more directions. No results are shown for it."},
        // Only psi = 0: one direction; sig_xx, sig_yy and d0 shift it alike.
        {"one direction",
         Grid({0}, {0, 0, 0}),
         Fixed({3, 4, 5, 6}),
         {1, 2, 7},
         "Dataset 1: sig_xx, sig_yy and d0 cannot be told apart with one azimuth (phi = 0) and "
         "one tilt (psi = 0): fix two of them. No results are shown for it."},
        {"two azimuths, default boxes", Grid({0, 90}, psis), Fixed({3, 4, 5, 6}), {}, ""},
        {"one azimuth, sig_yy fixed", Grid({0}, psis), Fixed({2, 3, 4, 5, 6}), {}, ""},
        {"full tensor, d0 fixed", Grid({0, 45, 90, 135, 180, 270}, psis), Fixed({7}), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StressEvaluation ev = EvaluateStress(Sheet(c.data, false, PlaneStress), c.settings);
        EXPECT_EQ(ev.message, c.message);
        ASSERT_EQ(ev.datasets.size(), 1u);
        const StressDatasetFit& fit = ev.datasets[0].fit;
        EXPECT_EQ(fit.determinacy.inseparable, c.inseparable);
        if (!c.inseparable.empty()) {
            EXPECT_EQ(fit.error, StressFitError::IllDetermined);
            EXPECT_TRUE(fit.determinacy.singular);
            continue;
        }
        EXPECT_EQ(fit.error, StressFitError::None);
        EXPECT_LT(fit.determinacy.condition, IllConditionedLimit);
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(fit.value[j], PlaneStress[j - 1], 1e-6L) << "component " << j;
    }
}

// Two free parameters whose weighted columns a and b make the angle theta: the
// singular values of the unit columns are sqrt(1 +/- cos theta), so the condition
// number is sqrt((1 + c) / (1 - c)) with c = |a.b| / (|a| |b|). Columns that differ
// in the fifth digit are near-singular: refused with the condition number in the
// message; at the other end of the table a well-separated pair is fitted.
TEST(FitDeterminacy, ConditionNumberOfTwoColumns) {
    struct Case {
        Extended tilt; // relative change of F22 over the tilts
        bool refused;
    } cases[] = {{1e-5L, true}, {1e-2L, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.tilt));
        std::vector<FitPoint> points;
        for (int i = 0; i < 7; ++i) {
            FitPoint pt;
            pt.F = {S1Fe, S1Fe * (1 + c.tilt * i / 6), S1Fe, 0, 0, 0};
            pt.x = D0Fe;
            pt.sigma = 1e-5L * (1 + i % 3);
            points.push_back(pt);
        }
        FitParameters p;
        SetFitParameters(p, 7, {false, true, false, true, true, true, true, false});
        Extended ab = 0, aa = 0, bb = 0;
        for (const FitPoint& pt : points) {
            const Extended a = pt.F[1] * pt.x / pt.sigma, b = 1 / pt.sigma;
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
        const Extended cosine = std::fabs(ab) / std::sqrt(aa * bb);
        const Extended expected = std::sqrt((1 + cosine) / (1 - cosine));
        const FitDeterminacy d = AnalyseFitDesign(points, p);
        EXPECT_FALSE(d.singular);
        EXPECT_NEAR(d.condition, expected, 1e-6L * expected);
        EXPECT_EQ(d.inseparable, c.refused ? std::vector<int>({2, 7}) : std::vector<int>());
        if (c.refused) {
            EXPECT_EQ(IllDeterminedMessage("1", d, {0, 0}, {0, 10}),
                      "Dataset 1: sig_yy and d0 can hardly be told apart with one azimuth (phi = "
                      "0) and 2 tilts (condition number " +
                          core::FloatToStrF(expected, core::FloatFormat::Exponent, 2, 2) +
                          "): fix one of them. No results are shown for it.");
        }
    }
}

// An ill-determined dataset among others: it keeps its label, its fixed components
// (marked fixed) and nothing else, while the dataset after it is fitted as usual.
TEST(FitDeterminacy, IllDeterminedDatasetLeavesItsResultCellsEmpty) {
    auto data = Grid({0}, {0, 20, 40, 60}, "A");
    const auto good = Grid({0, 90}, {0, 20, 40, 60}, "B");
    data.insert(data.end(), good.begin(), good.end());
    Stress6 cells{};
    cells[2] = 30; // sig_zz fixed at 30 MPa in both result rows
    const StressEvaluation ev = EvaluateStress(Sheet(data, false, cells), Fixed({3, 4, 5, 6}));
    ASSERT_EQ(ev.datasets.size(), 2u);
    EXPECT_EQ(ev.message.find("Dataset A: sig_yy and d0 cannot be told apart"), 0u);
    const StressResultTexts a = FormatStressResult(ev.datasets[0]);
    EXPECT_EQ(a.label, "A");
    for (int i : {0, 1}) {
        EXPECT_EQ(a.stress[i], "");
        EXPECT_EQ(a.stressSigma[i], "");
    }
    EXPECT_EQ(a.stress[2], "30.00");
    EXPECT_EQ(a.stressSigma[2], "fixed");
    EXPECT_EQ(a.d0, "");
    EXPECT_EQ(a.chisq, "");
    EXPECT_EQ(a.dCalc, std::vector<std::string>(4, ""));
    const StressResultTexts b = FormatStressResult(ev.datasets[1]);
    EXPECT_EQ(b.stress[2], "30.00");
    EXPECT_EQ(b.stressSigma[2], "fixed");
    EXPECT_NE(b.stress[0], "");
    EXPECT_NE(b.chisq, "");
}
