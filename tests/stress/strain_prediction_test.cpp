#include "stress/strain_prediction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "stress/iso_stress_fit.hpp"
#include "stress_test_data.hpp"

using namespace kelvara;
using namespace kelvara::stress;
using namespace kelvara::stress::testdata;

namespace {

// Puts a stress set (label and stresses) into result row j.
void SetStressSet(WorksheetTexts& sheet, int j, const std::string& label, const Stress6& s) {
    sheet.rows[j].setLabel = label;
    for (int i = 0; i < 6; ++i)
        sheet.rows[j].stress[i] = Text(s[i]);
}

std::map<int, Extended> ByRow(const StrainPrediction& p) {
    return {p.dCalc.begin(), p.dCalc.end()};
}

} // namespace

// d0 = 1, phi = 0, psi = 45, S1 = -1.25, 1/2 S2 = 5.75, sigma_xx = 100 MPa:
// eps = 1e-6 * 100 * (-1.25 + 5.75 * sin^2 45) = 1.625e-4, so d_calc = 1.0001625.
TEST(PredictStrains, WorkedExample) {
    WorksheetTexts sheet;
    sheet.useFij = false;
    sheet.rows.resize(4);
    auto& r = sheet.rows[1];
    r.label = "1";
    r.phi = "0";
    r.psi = "45";
    r.d0 = "1.0";
    r.S1 = "-1.25";
    r.S2 = "5.75";
    SetStressSet(sheet, 1, "1", {100, 0, 0, 0, 0, 0});
    const StrainPrediction p = PredictStrains(sheet, {});
    EXPECT_EQ(p.message, "");
    EXPECT_EQ(p.status, "");
    ASSERT_EQ(p.dCalc.size(), 1u);
    EXPECT_EQ(p.dCalc[0].first, 1);
    EXPECT_NEAR(p.dCalc[0].second, 1.0001625L, 1e-18L);
    // The constants and direction of the last row read stay for the next command.
    EXPECT_TRUE(p.decsRead);
    EXPECT_EQ(p.lastS1, -1.25L);
    EXPECT_EQ(p.lastS2, 5.75L);
    EXPECT_NEAR(p.direction.psi, Pi / 4, 1e-18L);
    EXPECT_EQ(FormatPredictedSpacing(1.25L), "1.250000");
}

// Any stress in both layouts gives d0 (1 + eps) with the closed-form strain; a pure
// shear sigma_xy gives the single shear term 1/2 S2 sin^2 psi sin 2phi.
TEST(PredictStrains, ClosedFormStrainInBothLayouts) {
    const Stress6 stresses[] = {{250, -120, 30, 15, -25, 40}, {0, 0, 0, 0, 0, 100}};
    for (const Stress6& s : stresses)
        for (bool useFij : {true, false}) {
            SCOPED_TRACE(useFij ? "Fij" : "DEC");
            const auto data = Dataset("5", s, 1.1702L);
            WorksheetTexts sheet = Sheet(data, useFij);
            SetStressSet(sheet, 1, "5", s);
            const StrainPrediction p = PredictStrains(sheet, {});
            ASSERT_EQ(p.message, "");
            ASSERT_EQ(p.dCalc.size(), data.size());
            for (std::size_t i = 0; i < data.size(); ++i) {
                const Measurement& m = data[i];
                EXPECT_NEAR(p.dCalc[i].second, m.d, 1e-15L);
                if (s[0] == 0) {
                    const Extended phi = m.phi * Pi / 180, psi = m.psi * Pi / 180;
                    const Extended shear =
                        1e-6L * 100 * S2Fe * std::pow(std::sin(psi), 2) * std::sin(2 * phi);
                    EXPECT_NEAR(p.dCalc[i].second, m.d0 * (1 + shear), 1e-15L);
                }
            }
        }
}

// Each stress set goes to the rows of its label only; other rows are not written. The
// block ends where psi stops holding numbers; rows below are never matched.
TEST(PredictStrains, AppliesStressSetsByLabelWithinBlock) {
    const Stress6 a{100, 0, 0, 0, 0, 0}, b{0, -50, 0, 0, 0, 0};
    std::vector<Measurement> rows;
    for (const char* label : {"A", "B", "A", "C", "B"}) {
        Measurement m;
        m.label = label;
        m.phi = 30;
        m.psi = 40;
        m.d0 = 1.2L;
        rows.push_back(m);
    }
    WorksheetTexts sheet = Sheet(rows, true, {}, 4);
    sheet.rows[6].label = "A"; // below the block: psi blank
    sheet.rows[7] = sheet.rows[1];
    SetStressSet(sheet, 1, "A", a);
    SetStressSet(sheet, 2, "B", b);
    const StrainPrediction p = PredictStrains(sheet, {});
    ASSERT_EQ(p.message, "");
    const auto d = ByRow(p);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d.count(4), 0u); // label C has no stress set
    EXPECT_EQ(d.count(7), 0u);
    EXPECT_NEAR(d.at(1), 1.2L * (1 + IsoStrain(30, 40, a)), 1e-15L);
    EXPECT_NEAR(d.at(3), d.at(1), 0);
    EXPECT_NEAR(d.at(2), 1.2L * (1 + IsoStrain(30, 40, b)), 1e-15L);
}

// A fresh worksheet (every cell one blank) has no labelled stress set: nothing is
// written and the message says what Calc Strain needs.
TEST(PredictStrains, FreshWorksheetWritesNothing) {
    WorksheetTexts sheet;
    sheet.rows.resize(400);
    for (auto& row : sheet.rows) {
        for (std::string* cell :
             {&row.label, &row.phi, &row.psi, &row.d0, &row.eps0, &row.setLabel})
            *cell = std::string(" ");
        row.F.fill(std::string(" "));
        row.stress.fill(std::string(" "));
    }
    sheet.rows[1].stress.fill(std::string("0"));
    const StrainPrediction p = PredictStrains(sheet, {});
    EXPECT_EQ(p.message,
              "Calc Strain has no stress set to apply: it takes the stresses sig_xx ... sig_xy "
              "of a result row whose \"##\" cell holds the label of a dataset (Calc Stress fills "
              "them, or type the label and the stresses into row 1).");
    EXPECT_TRUE(p.dCalc.empty());
}

TEST(PredictStrains, StopsWithMessage) {
    const auto data = Dataset("1", {100, 0, 0, 0, 0, 0}, 1.1702L);
    struct Case {
        const char* name;
        bool useFij;
        int pending;
        void (*damage)(WorksheetTexts&);
        const char* message;
        std::size_t written;
    } cases[] = {
        {"missing DEC in the block", false, 0, [](WorksheetTexts& s) { s.rows[3].S1 = " "; },
         "Missing input data! Row 3: phi, psi or S1 or ½S2 is empty or not a number (Calc DEC "
         "fills the constants).",
         0},
        {"bad integration intervals", true, 1, [](WorksheetTexts&) {},
         "Missing input data! The number of integration intervals (Settings) is not a whole "
         "number.",
         0},
        {"label of no measurement", true, 0, [](WorksheetTexts& s) { s.rows[1].setLabel = "B"; },
         "No measurement row has the label \"B\" in its \"#\" column: nothing was calculated "
         "for that stress set.",
         0},
        {"no numeric sig_xy: row without factors skipped", true, 0,
         [](WorksheetTexts& s) {
             s.rows[3].F[0] = "x";
             s.rows[1].stress[5] = " ";
         },
         "", data.size() - 1},
        {"missing d0", true, 0, [](WorksheetTexts& s) { s.rows[4].d0 = "?"; },
         "Cannot calculate strain without d0! Row 4: \"?\" is not a number.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorksheetTexts sheet = Sheet(data, c.useFij);
        SetStressSet(sheet, 1, "1", {100, 0, 0, 0, 0, 0});
        c.damage(sheet);
        StrainPredictionSettings settings;
        settings.initialPendingErrors = c.pending;
        const StrainPrediction p = PredictStrains(sheet, settings);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.dCalc.size(), c.written);
    }
}

// The strain offset of a direction is part of what the measurement sees: with
// "subtract eps0" the prediction adds it, as the back-calculation of the stress
// evaluation does; an unreadable offset counts as 0 and its cell is reset. The DEC
// layout has no offsets.
TEST(PredictStrains, StrainOffsetInFijLayoutOnly) {
    const Stress6 s{120, 80, 0, 0, 0, 0};
    const auto data = Dataset("1", s, 1.1702L, 0, 1, 3e-4L);
    WorksheetTexts sheet = Sheet(data, true);
    SetStressSet(sheet, 1, "1", s);
    sheet.rows[2].eps0 = "n/a";
    StrainPredictionSettings settings;
    settings.subtractEps0 = true;
    const StrainPrediction p = PredictStrains(sheet, settings);
    ASSERT_EQ(p.message, "");
    EXPECT_EQ(p.eps0Reset, std::vector<int>{2});
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Measurement& m = data[i];
        const Extended expected = i == 1 ? m.d0 * (1 + IsoStrain(m.phi, m.psi, s)) : m.d;
        EXPECT_NEAR(p.dCalc[i].second, expected, 1e-15L);
    }
    WorksheetTexts dec = Sheet(data, false);
    SetStressSet(dec, 1, "1", s);
    const StrainPrediction q = PredictStrains(dec, settings);
    EXPECT_TRUE(q.eps0Reset.empty());
    for (std::size_t i = 0; i < data.size(); ++i)
        EXPECT_NEAR(q.dCalc[i].second, data[i].d0 * (1 + IsoStrain(data[i].phi, data[i].psi, s)),
                    1e-15L);
}

// The result rows of a stress evaluation, used as stress sets, give back the measured
// spacings within the residuals of the fit (d0 fixed, so both use the row's d0). The
// results pass through their cell texts, rounded to 0.01 MPa.
TEST(PredictStrains, ReproducesMeasuredSpacingsOfStressResult) {
    const Extended noise = 3e-5L;
    auto d1 = Dataset("1", {250, -120, 0, 0, 0, 40}, 1.1702L, noise, 5);
    auto d2 = Dataset("2", {-60, 90, 0, 0, 0, 0}, 1.1702L, noise, 6);
    d1.insert(d1.end(), d2.begin(), d2.end());
    for (bool useFij : {true, false}) {
        SCOPED_TRACE(useFij ? "Fij" : "DEC");
        WorksheetTexts sheet = Sheet(d1, useFij);
        StressFitSettings fs;
        fs.flags.sig_zz = fs.flags.sig_yz = fs.flags.sig_xz = true;
        fs.flags.d0 = true;
        const StressEvaluation ev = EvaluateStress(sheet, fs);
        ASSERT_EQ(ev.message, "");
        ASSERT_EQ(ev.datasets.size(), 2u);
        Extended maxResidual = 0;
        for (const auto& ds : ev.datasets) {
            const StressResultTexts t = FormatStressResult(ds);
            sheet.rows[ds.resultRow].setLabel = t.label;
            for (int i = 0; i < 6; ++i)
                sheet.rows[ds.resultRow].stress[i] = t.stress[i];
            for (std::size_t i = 0; i < ds.rows.size(); ++i)
                maxResidual =
                    std::max(maxResidual, std::fabs(ds.fit.dCalc[i] - d1[ds.rows[i] - 1].d));
        }
        EXPECT_GT(maxResidual, noise); // the data are noisy indeed
        const StrainPrediction p = PredictStrains(sheet, {});
        ASSERT_EQ(p.message, "");
        ASSERT_EQ(p.dCalc.size(), d1.size());
        // Rounding the stresses to 0.005 MPa moves a strain by at most
        // 1e-6 * 0.005 * sum |F| < 1e-7 (sum |F| < 20 here).
        const Extended rounding = 1.2L * 1e-7L;
        for (const auto& [row, d] : p.dCalc) {
            EXPECT_LE(std::fabs(d - d1[row - 1].d), maxResidual + rounding);
        }
        for (const auto& ds : ev.datasets)
            for (std::size_t i = 0; i < ds.rows.size(); ++i)
                EXPECT_NEAR(ByRow(p).at(ds.rows[i]), ds.fit.dCalc[i], rounding);
    }
}
