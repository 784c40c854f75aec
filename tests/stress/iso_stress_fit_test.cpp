#include "stress/iso_stress_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "elasticity/grain_compliance.hpp"
#include "least_squares_reference.hpp"
#include "stress_test_data.hpp"

using namespace kelvara;
using namespace kelvara::stress;
using namespace kelvara::stress::testdata;

namespace {

constexpr Extended D0Fe = 1.1702L; // Fe (211) spacing in Angstrom
const Stress6 PlaneStress{250, -120, 0, 0, 0, 40};
const Stress6 GeneralStress{250, -120, 30, 15, -25, 40};

// The fit's parameters 1..7 (stresses xx, yy, zz, yz, xz, xy, then d0) held fixed.
StressFitSettings Settings(std::initializer_list<int> fixedParameters, bool subtractEps0 = false) {
    StressFitSettings s;
    for (int p : fixedParameters)
        s.flags.*FixFreeFileOrder[p - 1] = true;
    s.flags.eps0 = subtractEps0;
    return s;
}

bool IsFixed(const StressFitSettings& s, int p) {
    return s.flags.*FixFreeFileOrder[p - 1];
}

} // namespace

// The DEC layout's stress factors are the worksheet columns of the untextured
// polycrystal, F_ij = S1 delta_ij + 1/2 S2 n_i n_j, with the whole shear coefficient
// 2 F_ij in the shear columns, so the columns times the six stresses are the lattice
// strain of the direction.
TEST(DecLayoutStressFactors, MatchClosedFormOfUntexturedPolycrystal) {
    for (const auto& dir : Directions()) {
        SCOPED_TRACE(std::to_string(double(dir[0])) + " " + std::to_string(double(dir[1])));
        const core::StressFactorColumns F = core::ToColumns(elasticity::UntexturedStressFactors(
            S1Fe, S2Fe,
            {.phi = core::Radians(dir[0] * Pi / 180), .psi = core::Radians(dir[1] * Pi / 180)}));
        const auto cols = IsoFColumns(dir[0], dir[1]);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(F[i], cols[i], 1e-17L);
        EXPECT_NEAR(1e-6L * core::StrainOf(F, GeneralStress),
                    IsoStrain(dir[0], dir[1], GeneralStress), 1e-20L);
    }
}

// Exact synthetic data are reproduced exactly in both layouts, with d0 free and fixed:
// every stress to far better than 0.01 MPa, chi-square near 0, fixed components at
// their cell values with uncertainty 0, d_calc equal to the measured d.
TEST(EvaluateStress, RecoversKnownStressFromExactData) {
    struct Case {
        const char* name;
        bool useFij;
        Stress6 stress;
        std::initializer_list<int> fixed; // parameters held at the truth
    } cases[] = {
        {"Fij, d0 free, plane stress", true, PlaneStress, {3}},
        {"DEC, d0 free, plane stress", false, PlaneStress, {3}},
        {"Fij, d0 free, default boxes", true, PlaneStress, {3, 4, 5, 6}},
        {"DEC, d0 free, default boxes", false, PlaneStress, {3, 4, 5, 6}},
        {"Fij, d0 fixed, all six free", true, GeneralStress, {7}},
        {"DEC, d0 fixed, all six free", false, GeneralStress, {7}},
        {"DEC, d0 fixed, plane stress", false, PlaneStress, {3, 4, 5, 7}},
        {"Fij, d0 free, shear fixed", true, GeneralStress, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = Dataset("1", c.stress, D0Fe);
        const StressFitSettings settings = Settings(c.fixed);
        const StressEvaluation ev = EvaluateStress(Sheet(data, c.useFij, c.stress), settings);
        ASSERT_EQ(ev.message, "");
        ASSERT_EQ(ev.datasets.size(), 1u);
        EXPECT_EQ(ev.dataRows, static_cast<int>(data.size()));
        const StressDatasetFit& fit = ev.datasets[0].fit;
        for (int j = 1; j <= 6; ++j) {
            EXPECT_NEAR(fit.value[j], c.stress[j - 1], 1e-6L) << "component " << j;
            if (IsFixed(settings, j)) {
                EXPECT_EQ(fit.sigma[j], 0) << "component " << j;
            } else {
                EXPECT_GT(fit.sigma[j], 0) << "component " << j;
            }
        }
        EXPECT_LT(fit.chisq, 1e-12L);
        if (!settings.flags.d0) {
            EXPECT_NEAR(fit.value[7], D0Fe, 1e-14L);
        }
        ASSERT_EQ(fit.dCalc.size(), data.size());
        for (std::size_t i = 0; i < data.size(); ++i)
            EXPECT_NEAR(fit.dCalc[i], data[i].d, 1e-13L);
    }
}

// A component fixed at 50 MPa in its cell of the result row is reported as 50.00 and
// marked fixed instead of an uncertainty; with d0 fixed the d0 cells show the d0 of
// the measurements, marked fixed.
TEST(EvaluateStress, FixedComponentComesBackAsGiven) {
    const Stress6 truth{180, 60, 50, 0, 0, 0};
    const auto data = Dataset("7", truth, D0Fe);
    const StressEvaluation ev =
        EvaluateStress(Sheet(data, false, truth), Settings({3, 4, 5, 6, 7}));
    ASSERT_EQ(ev.message, "");
    const StressResultTexts t = FormatStressResult(ev.datasets[0]);
    EXPECT_EQ(t.label, "7");
    EXPECT_EQ(t.stress[2], "50.00");
    EXPECT_EQ(t.stressSigma[2], "fixed");
    EXPECT_EQ(t.stress[0], "180.00");
    EXPECT_EQ(t.d0, "1.170200");
    EXPECT_EQ(t.d0Sigma, "fixed");
    EXPECT_TRUE(std::regex_match(t.chisq, std::regex(R"(\d\.\d\dE[+-]\d\d)"))) << t.chisq;
    ASSERT_EQ(t.dCalc.size(), data.size());
    Extended d;
    for (std::size_t i = 0; i < data.size(); ++i) {
        ASSERT_TRUE(std::regex_match(t.dCalc[i], std::regex(R"(\d\.\d{6})"))) << t.dCalc[i];
        ParseCellNumber(t.dCalc[i], d);
        EXPECT_NEAR(d, data[i].d, 5e-7L); // rounded to 6 decimals
    }
}

// With noise of the stated size the reported uncertainties are sqrt of the diagonal
// of (A^T A)^-1 of the weighted design matrix (computed here from the closed-form
// stress factors), and they describe the scatter of the fitted stresses over many
// noisy repetitions.
TEST(EvaluateStress, UncertaintiesFollowCovarianceAndScatter) {
    const Extended noise = 2e-5L;                           // Angstrom
    const StressFitSettings settings = Settings({3, 4, 5}); // s11, s22, s12, d0 free
    const auto dirs = Directions();

    testdata::Matrix a;
    for (const auto& dir : dirs) {
        const auto f = IsoFColumns(dir[0], dir[1]);
        // Stresses in 10^6 MPa, d = d0_row * F . sigma + d0.
        a.push_back({D0Fe * f[0] / noise, D0Fe * f[1] / noise, D0Fe * f[5] / noise, 1 / noise});
    }
    const testdata::Matrix cov = testdata::NormalInverse(a);
    const Extended expected[4] = {std::sqrt(cov[0][0]) * 1e6L, std::sqrt(cov[1][1]) * 1e6L,
                                  std::sqrt(cov[2][2]) * 1e6L, std::sqrt(cov[3][3])};

    const int runs = 400;
    Extended sum = 0, sumSq = 0;
    for (int run = 0; run < runs; ++run) {
        const auto data = Dataset("1", PlaneStress, D0Fe, noise, 1000 + run);
        const StressEvaluation ev = EvaluateStress(Sheet(data, run % 2 == 0), settings);
        ASSERT_EQ(ev.message, "");
        const StressDatasetFit& fit = ev.datasets[0].fit;
        if (run == 0) {
            EXPECT_NEAR(fit.sigma[1], expected[0], 1e-9L * expected[0]);
            EXPECT_NEAR(fit.sigma[2], expected[1], 1e-9L * expected[1]);
            EXPECT_NEAR(fit.sigma[6], expected[2], 1e-9L * expected[2]);
            EXPECT_NEAR(fit.sigma[7], expected[3], 1e-9L * expected[3]);
            EXPECT_EQ(fit.sigma[3], 0);
            // chi-square of a correct model is about the degrees of freedom, 42 - 4.
            EXPECT_GT(fit.chisq, 10);
            EXPECT_LT(fit.chisq, 80);
        }
        sum += fit.value[1];
        sumSq += fit.value[1] * fit.value[1];
    }
    const Extended mean = sum / runs;
    const Extended scatter = std::sqrt((sumSq - runs * mean * mean) / (runs - 1));
    // The standard error of a standard deviation from 400 samples is 3.5 %.
    EXPECT_NEAR(scatter / expected[0], 1, 0.15L);
    EXPECT_NEAR(mean, PlaneStress[0], 4 * expected[0] / std::sqrt(Extended(runs)));
}

// With d0 fixed the fit is repeated for d0 +/- its uncertainty; half the spread of the
// two results adds in quadrature to the covariance term. Reference: the same three
// strain fits by the normal equations.
TEST(EvaluateStress, FixedD0UncertaintyEntersThroughShiftedFits) {
    const Extended d0Sigma = 2e-4L, dSigma = 1e-5L;
    auto data = Dataset("1", PlaneStress, D0Fe);
    for (auto& m : data) {
        m.d0Sigma = d0Sigma;
        m.dSigma = dSigma;
    }
    const StressFitSettings settings = Settings({3, 4, 5, 7}); // s11, s22, s12 free
    const StressEvaluation ev = EvaluateStress(Sheet(data, true), settings);
    ASSERT_EQ(ev.message, "");

    testdata::Matrix a;
    testdata::Vector yPlus, yMinus;
    const Extended sigma = dSigma / D0Fe;
    for (const auto& m : data) {
        const auto f = IsoFColumns(m.phi, m.psi);
        a.push_back({f[0] / sigma, f[1] / sigma, f[5] / sigma});
        yPlus.push_back((m.d - (D0Fe + d0Sigma)) / (D0Fe + d0Sigma) / sigma);
        yMinus.push_back((m.d - (D0Fe - d0Sigma)) / (D0Fe - d0Sigma) / sigma);
    }
    const auto cov = testdata::NormalInverse(a);
    const auto aPlus = testdata::NormalSolve(a, yPlus);
    const auto aMinus = testdata::NormalSolve(a, yMinus);
    const int component[3] = {1, 2, 6};
    for (int i = 0; i < 3; ++i) {
        const Extended spread = aPlus[i] - aMinus[i];
        const Extended expected = std::sqrt(spread * spread / 4 + cov[i][i]) * 1e6L;
        EXPECT_NEAR(ev.datasets[0].fit.sigma[component[i]], expected, 1e-9L * expected);
        // A shift of d0 is a constant strain: it moves the normal stresses by far more
        // than the noise does, the shear (orthogonal over these azimuths) hardly.
        if (i < 2) {
            EXPECT_GT(std::fabs(spread) / 2 * 1e6L, 10 * std::sqrt(cov[i][i]) * 1e6L);
        }
    }
}

TEST(GroupDatasets, CollectsEqualLabelsInRowOrder) {
    const std::vector<std::string> labels{"", "1", "2", "1", "2", "1.0", "2"};
    const auto groups = GroupDatasets(labels, 6);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::vector<int>{1, 3}));
    EXPECT_EQ(groups[1], (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(groups[2], (std::vector<int>{5})); // "1.0" is another text than "1"
}

// Interleaved rows labelled 1, 2, 1, 2, ... form two datasets whose results go to
// result rows 1 and 2; a blank label ends the block, and rows after it are ignored
// even when they carry a label of the block.
TEST(EvaluateStress, GroupsInterleavedDatasetsAndStopsAtBlankLabel) {
    const Stress6 second{-80, 140, 0, 0, 0, -25};
    const auto d1 = Dataset("1", PlaneStress, D0Fe);
    const auto d2 = Dataset("2", second, 1.1703L);
    std::vector<Measurement> rows;
    for (std::size_t i = 0; i < d1.size(); ++i) {
        rows.push_back(d1[i]);
        rows.push_back(d2[i]);
    }
    WorksheetTexts sheet = Sheet(rows, true);
    const int last = static_cast<int>(rows.size());
    // A complete measurement without label ends the block; below it a row of
    // dataset 1 whose spacing would spoil that dataset if it were read.
    sheet.rows[last + 1] = sheet.rows[1];
    sheet.rows[last + 1].label = std::string(" ");
    sheet.rows[last + 2] = sheet.rows[1];
    sheet.rows[last + 2].d = "2.0";

    const StressEvaluation ev = EvaluateStress(sheet, Settings({3, 4, 5}));
    ASSERT_EQ(ev.message, "");
    EXPECT_EQ(ev.dataRows, last);
    ASSERT_EQ(ev.datasets.size(), 2u);
    EXPECT_EQ(ev.datasets[0].label, "1");
    EXPECT_EQ(ev.datasets[1].label, "2");
    EXPECT_EQ(ev.datasets[0].resultRow, 1);
    EXPECT_EQ(ev.datasets[1].resultRow, 2);
    EXPECT_EQ(ev.datasets[0].rows.front(), 1);
    EXPECT_EQ(ev.datasets[0].rows[1], 3);
    EXPECT_EQ(ev.datasets[1].rows.front(), 2);
    EXPECT_EQ(ev.datasets[0].rows.size(), d1.size());
    EXPECT_EQ(ev.datasets[1].rows.size(), d2.size());
    for (int j : {1, 2, 6}) {
        EXPECT_NEAR(ev.datasets[0].fit.value[j], PlaneStress[j - 1], 1e-6L);
        EXPECT_NEAR(ev.datasets[1].fit.value[j], second[j - 1], 1e-6L);
    }
    EXPECT_NEAR(ev.datasets[1].fit.value[7], 1.1703L, 1e-14L);
}

// An offset eps0 per direction is taken off the measured d before the fit when
// "subtract eps0" is set (Fij layout) and added back in d_calc; the DEC layout has no
// offsets whatever the box says.
TEST(EvaluateStress, StrainOffsetOnlyInFijLayout) {
    const auto withOffset = Dataset("1", PlaneStress, D0Fe, 0, 1, 2e-4L);
    for (bool d0Fixed : {false, true}) {
        SCOPED_TRACE(d0Fixed ? "d0 fixed" : "d0 free");
        const StressFitSettings s =
            d0Fixed ? Settings({3, 4, 5, 7}, true) : Settings({3, 4, 5}, true);
        const StressEvaluation ev = EvaluateStress(Sheet(withOffset, true), s);
        ASSERT_EQ(ev.message, "");
        const StressDatasetFit& fit = ev.datasets[0].fit;
        for (int j : {1, 2, 6})
            EXPECT_NEAR(fit.value[j], PlaneStress[j - 1], 1e-6L);
        for (std::size_t i = 0; i < withOffset.size(); ++i)
            EXPECT_NEAR(fit.dCalc[i], withOffset[i].d, 1e-13L);
    }
    auto noOffset = Dataset("1", PlaneStress, D0Fe);
    WorksheetTexts dec = Sheet(noOffset, false);
    for (auto& row : dec.rows)
        row.eps0 = "0.01";
    const StressEvaluation ev = EvaluateStress(dec, Settings({3, 4, 5}, true));
    ASSERT_EQ(ev.message, "");
    for (int j : {1, 2, 6})
        EXPECT_NEAR(ev.datasets[0].fit.value[j], PlaneStress[j - 1], 1e-6L);
}

// Every reason to stop names the line, the position or the dataset; datasets before
// the failing one keep their results.
TEST(EvaluateStress, StopsWithMessage) {
    struct Case {
        const char* name;
        bool useFij;
        std::initializer_list<int> fixed;
        void (*damage)(WorksheetTexts&);
        const char* message;
        std::size_t datasetsKept;
    } cases[] = {
        {"blank first row",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[1].d = " "; },
         "Row 1: d is empty.",
         0},
        {"word in a d cell",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[3].d = "x1.17"; },
         "Row 3, column \"d\": \"x1.17\" is not a number.",
         0},
        // A cell is read whole, never as the number it starts with.
        {"decimal comma in d",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[3].d = "1,1709"; },
         "Row 3, column \"d\": \"1,1709\" is not a number (the decimal separator is a "
         "point: 1.1709).",
         0},
        {"two words in the d0 uncertainty",
         false,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[2].d0Sigma = " 0.0001 0.0002 "; },
         "Row 2, column \"+/-\" of d0: \"0.0001 0.0002\" is not a number (one number per "
         "cell).",
         0},
        {"text in eps0",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[2].eps0 = "n/a"; },
         "Row 2, column \"eps0\": \"n/a\" is not a number.",
         0},
        {"empty first row",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[1] = WorksheetRowTexts{}; },
         "Row 1 holds no measurement: its phi, psi, d, d0 and their uncertainties are empty.",
         0},
        {"Fij layout before Calc DEC",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[1].F = {" ", " ", " ", " ", " ", " "}; },
         "Row 1 has no stress factors yet: press Calc DEC first (or Load Fij).",
         0},
        {"DEC layout before Calc DEC",
         false,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[1].S1 = s.rows[1].S2 = " "; },
         "Row 1 has no S1 and ½S2 yet: press Calc DEC first.",
         0},
        // A fixed component's cell in the result row of dataset 2.
        {"text for a fixed stress",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[2].stress[3] = "zero"; },
         "Row 2, column \"sig_yz\": \"zero\" is not a number. It holds the value sig_yz is "
         "fixed at.",
         1},
        {"missing F12",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[4].F[5] = " "; },
         "Row 4: F12 is empty.",
         0},
        {"missing DEC",
         false,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[2].S2 = ""; },
         "Row 2: ½S2 is empty.",
         0},
        // Row 4 is the second measurement of dataset "2".
        {"zero d uncertainty",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[4].dSigma = "0"; },
         "D-spacing uncertainty is 0 at cell 2",
         1},
        {"zero d0 uncertainty, d0 fixed",
         true,
         {3, 4, 5, 7},
         [](WorksheetTexts& s) { s.rows[5].d0Sigma = "0.0"; },
         "D0 uncertainty is 0 at cell 5",
         0},
        {"zero d0 uncertainty, d0 free",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[5].d0Sigma = "0"; },
         "",
         2},
        {"fixed d0 of 0",
         true,
         {3, 4, 5, 7},
         [](WorksheetTexts& s) { s.rows[3].d0 = "0"; },
         "Dataset 1: d0 at line 3 must be larger than 0.",
         0},
        {"free d0 of 0",
         false,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[4].d0 = "0"; },
         "Dataset 2: d0 at line 4 must be larger than 0.",
         1},
        {"fixed d0 equal to its uncertainty",
         true,
         {3, 4, 5, 7},
         [](WorksheetTexts& s) { s.rows[6].d0 = s.rows[6].d0Sigma = "0.5"; },
         "Dataset 2: the fixed d0 at line 6 must be larger than its uncertainty.",
         1},
        {"too few measurements",
         true,
         {3, 4, 5},
         [](WorksheetTexts& s) { s.rows[8].label = s.rows[9].label = "3"; },
         "Dataset 3: too few measurements (2) for 4 free parameters.",
         2},
    };
    auto d1 = Dataset("1", PlaneStress, D0Fe);
    auto d2 = Dataset("2", PlaneStress, D0Fe);
    std::vector<Measurement> rows;
    for (std::size_t i = 0; i < d1.size(); ++i) {
        rows.push_back(d1[i]);
        rows.push_back(d2[i]);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorksheetTexts sheet = Sheet(rows, c.useFij);
        c.damage(sheet);
        const StressEvaluation ev = EvaluateStress(sheet, Settings(c.fixed));
        EXPECT_EQ(ev.message, c.message);
        EXPECT_EQ(ev.datasets.size(), c.datasetsKept);
    }
}

// Any text is a dataset label: rows group by equal labels (blanks at the ends of a
// cell aside), and a text label neither ends the block of measurements nor cuts a
// dataset to its first row.
TEST(EvaluateStress, AnyTextIsADatasetLabel) {
    const Stress6 other{-80, 140, 0, 0, 0, -25};
    const auto a = Dataset("A", PlaneStress, D0Fe);
    const auto b = Dataset("Sample B", other, D0Fe);
    std::vector<Measurement> rows;
    for (std::size_t i = 0; i < a.size(); ++i) {
        rows.push_back(a[i]);
        rows.push_back(b[i]);
    }
    rows[3].label = " Sample B ";
    const StressEvaluation ev = EvaluateStress(Sheet(rows, true), Settings({3, 4, 5}));
    ASSERT_EQ(ev.message, "");
    ASSERT_EQ(ev.datasets.size(), 2u);
    EXPECT_EQ(ev.dataRows, static_cast<int>(rows.size()));
    const Stress6* expected[] = {&PlaneStress, &other};
    const char* labels[] = {"A", "Sample B"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(labels[k]);
        EXPECT_EQ(ev.datasets[k].label, labels[k]);
        EXPECT_EQ(ev.datasets[k].rows.size(), a.size());
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(ev.datasets[k].fit.value[j], (*expected[k])[j - 1], 1e-6L);
    }
}

TEST(DatasetLabel, CutsToTwentyCharacters) {
    EXPECT_EQ(DatasetLabel("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(DatasetLabel("12"), "12");
    // "½" is one character of two bytes in UTF-8.
    EXPECT_EQ(DatasetLabel("½½½½½½½½½½½½½½½½½½½½½½"), "½½½½½½½½½½½½½½½½½½½½");
}

// A dataset of more than 82 measurements (the measurements three times over) is fitted
// as well: the same stresses, and since the weighted normal matrix is three times that
// of one copy, every uncertainty is 1/sqrt(3) of the single copy's.
TEST(EvaluateStress, LongDatasetScalesUncertaintiesWithRepetition) {
    const auto once = Dataset("1", PlaneStress, D0Fe);
    std::vector<Measurement> thrice;
    for (int k = 0; k < 3; ++k)
        thrice.insert(thrice.end(), once.begin(), once.end());
    const StressFitSettings settings = Settings({3, 4, 5});
    const StressEvaluation one = EvaluateStress(Sheet(once, true), settings);
    const StressEvaluation three = EvaluateStress(Sheet(thrice, true), settings);
    ASSERT_EQ(one.message, "");
    ASSERT_EQ(three.message, "");
    ASSERT_EQ(three.datasets[0].rows.size(), 126u);
    for (int j : {1, 2, 6, 7}) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(three.datasets[0].fit.value[j], one.datasets[0].fit.value[j], 1e-6L);
        EXPECT_NEAR(three.datasets[0].fit.sigma[j] * std::sqrt(3.0L), one.datasets[0].fit.sigma[j],
                    1e-12L * one.datasets[0].fit.sigma[j]);
    }
}
