#include "files/worksheet_columns.hpp"

#include <gtest/gtest.h>

#include "files/worksheet_file.hpp"
#include "stress/stress_test_data.hpp"

using namespace kelvara;
using namespace kelvara::files;
using namespace kelvara::stress::testdata;

namespace {

// Puts measurement texts into a worksheet table of the layout, by column title.
WorksheetTable Worksheet(const std::vector<Measurement>& data, bool useFij) {
    WorksheetTable t(useFij ? FijColCount : DecColCount, 60);
    NameStrainGridCols(t, useFij);
    const stress::WorksheetTexts texts = Sheet(data, useFij);
    for (std::size_t r = 1; r <= data.size(); ++r) {
        const auto& row = texts.rows[r];
        const std::string cells[] = {row.label, "2 1 1",    row.phi, row.psi,
                                     row.d,     row.dSigma, row.d0,  row.d0Sigma};
        for (int c = 1; c <= 8; ++c)
            t.SetCells(c, r, cells[c - 1]);
        if (useFij) {
            for (int i = 0; i < 6; ++i)
                t.SetCells(GetStringGridColNum(t, FColumnTitles[i]), r, row.F[i]);
            t.SetCells(GetStringGridColNum(t, "eps0"), r, row.eps0);
        } else {
            t.SetCells(GetStringGridColNum(t, "S1"), r, row.S1);
            t.SetCells(GetStringGridColNum(t, "½S2"), r, row.S2);
        }
    }
    for (const char* title : StressColumnTitles)
        t.SetCells(GetStringGridColNum(t, title), 1, "0");
    return t;
}

} // namespace

// Calc Stress on a worksheet table: the cells are read from their columns in either
// layout and the results land in the result row of the dataset (label in "##") and in
// d_calc of every measurement row; Calc Strain from those results then writes d_calc
// again with the spacings of the data.
TEST(WorksheetColumns, StressResultsAndPredictionGoToTheirColumns) {
    const Stress6 truth{250, -120, 0, 0, 0, 40};
    const auto data = Dataset("4", truth, 1.1702L);
    for (bool useFij : {true, false}) {
        SCOPED_TRACE(useFij ? "Fij" : "DEC");
        WorksheetTable t = Worksheet(data, useFij);
        stress::StressFitSettings s;
        s.flags.sig_zz = s.flags.sig_yz = s.flags.sig_xz = true;
        const stress::StressEvaluation ev =
            stress::EvaluateStress(ReadWorksheetTexts(t, useFij), s);
        ASSERT_EQ(ev.message, "");
        WriteStressResults(t, ev.datasets);
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "##"), 1), "4");
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "sig_xx"), 1), "250.00");
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "sig_yy"), 1), "-120.00");
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "sig_xy"), 1), "40.00");
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "sig_zz") + 1, 1), "fixed");
        EXPECT_EQ(t.Cells(GetStringGridColNum(t, "d0_calc"), 1), "1.170200");
        EXPECT_NE(t.Cells(GetStringGridColNum(t, "chisq"), 1), "");
        const int dCalc = GetStringGridColNum(t, "d_calc");
        for (std::size_t r = 1; r <= data.size(); ++r)
            EXPECT_EQ(t.Cells(dCalc, r),
                      core::FloatToStrF(data[r - 1].d, core::FloatFormat::Fixed, 7, 6));
        for (std::size_t r = 1; r <= data.size(); ++r)
            t.SetCells(dCalc, r, "");

        const stress::StrainPrediction p =
            stress::PredictStrains(ReadWorksheetTexts(t, useFij), {});
        ASSERT_EQ(p.message, "");
        WriteStrainPrediction(t, p);
        for (std::size_t r = 1; r <= data.size(); ++r)
            EXPECT_EQ(t.Cells(dCalc, r),
                      core::FloatToStrF(data[r - 1].d, core::FloatFormat::Fixed, 9, 6));
    }
}
