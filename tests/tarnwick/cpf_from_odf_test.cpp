// A pole figure that Kelvara computes from a real ODF (rolled copper, Cu_roll.SOD),
// opened in Tarnwick: the values Tarnwick reads and the figure it plots against the
// pole figures that the same WIMV run recalculated (Cu_roll.wpf), and Tarnwick's m.r.d.
// scale against the ODF's own mean.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "crystallography/plane_normal.hpp"
#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "tarnwick/epf_file.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/pf_mean.hpp"
#include "tarnwick_test_support.hpp"
#include "texture/fibre_odf.hpp"
#include "texture/odf_mrd.hpp"

namespace kelvara::tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

const std::string kExternal = std::string(KELVARA_FIXTURES) + "/external/lanl-vpsc/";

struct Reflection {
    const char* field; // typed into the "{hkl}" field
    int wpfFigure;     // the figure of Cu_roll.wpf with the same plane normal
    Extended h, k, l;
};
const Reflection kReflections[] = {{"1 1 1", 1, 1, 1, 1}, {"2 0 0", 2, 2, 0, 0}};

// Kelvara: copper from the database, Cu_roll.SOD loaded, one .cpf per reflection.
class CopperPoleFigures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        fs::copy_file(fs::path(KELVARA_DATA) / "dravelle.dat", dir_->Path() / "dravelle.dat");
        std::ostringstream out;
        forms::BatchUiServices ui{out};
        kelvara_ =
            std::make_unique<mainform::TMainForm>(ui, dir_->Path(), std::vector<std::string>{});
        ui.QueueFile({false, {kExternal + "Cu_roll.SOD"}, 1});
        kelvara_->LoadBtn.UserClick();
        for (const Reflection& r : kReflections) {
            ui.QueueFile({false, {Target(r)}, 1});
            kelvara_->czhkl.UserType(r.field);
            kelvara_->CalcPFBtn.UserClick();
        }
        said_ = out.str();
    }
    static void TearDownTestSuite() {
        kelvara_.reset();
        delete dir_;
    }
    static std::string Target(const Reflection& r) {
        return dir_->File(std::string("cu") + r.field[0] + r.field[2] + r.field[4] + ".cpf");
    }

    static ScratchDir* dir_;
    static std::unique_ptr<mainform::TMainForm> kelvara_;
    static std::string said_;
};
ScratchDir* CopperPoleFigures::dir_ = nullptr;
std::unique_ptr<mainform::TMainForm> CopperPoleFigures::kelvara_;
std::string CopperPoleFigures::said_;

// Tarnwick with one file open on figure n.
struct Plotter {
    std::ostringstream out;
    forms::BatchUiServices ui{out};
    TPFMainForm form{ui, {}};
    Plotter(const std::string& file, int n) {
        ui.QueueFile({false, {file}, 0});
        form.OpenButton.UserClick();
        if (n > 1) form.PoleFigureBox.UserSelect(n - 1);
    }
};

TEST_F(CopperPoleFigures, TarnwickReadsOneMRDAsOneHundredAndTheTitleItsOwnWay) {
    // Tarnwick's m.r.d. unit is the area-weighted mean of the file's values: 100 up to
    // the rounding of each value to a whole number (at most 0.5). Its own title for the
    // figure (TitleWithMax) states the same ratio as ours, up to that rounding.
    for (const Reflection& r : kReflections) {
        SCOPED_TRACE(r.field);
        const EPFContents file = ReadEPFContents(Target(r));
        ASSERT_TRUE(file.Ok()) << file.Error << said_;
        ASSERT_EQ(file.PoleFigures.size(), 1u);
        const EPFPoleFigure& pf = file.PoleFigures[0];
        EXPECT_NEAR(PoleFigureMean(pf.Values), 100, 0.5L);
        EXPECT_EQ(HeaderReflection(pf.Header), std::string(r.field).erase(3, 1).erase(1, 1));
        const std::string ours = pf.Title.substr(pf.Title.find(" max="));
        const std::string theirs = TitleWithMax(pf.Title, pf.Values, pf.Coverage());
        const Extended a = std::stold(ours.substr(5)),
                       b = std::stold(theirs.substr(theirs.find(" max=") + 5));
        EXPECT_NEAR(a, b, 0.01L) << pf.Title;
        Plotter p(Target(r), 1);
        EXPECT_EQ(p.form.Data.RecordCount, 1) << p.out.str();
        EXPECT_NEAR(p.form.Data.Mean, 100, 0.5L);
    }
}

TEST_F(CopperPoleFigures, OneMRDIsTheODFsOwnMean) {
    // The pole figure of any ODF averages over the hemisphere to 2 pi times the ODF's
    // mean (each orientation is met once per fibre, for y on the sphere; and the
    // figure is centrosymmetric). Tarnwick's unit, read from our file, must therefore
    // equal 100 / (2 pi mean) times the fibre integrals, which the test computes with
    // FibreODF and the ODF's trapezoidal mean: within the rounding of the file (0.5)
    // and the quadrature error of the 5-degree bands on this sharp texture, 1 %.
    OrientationsRec& o = *kelvara_->ORTN;
    const Extended mean = texture::ODFMeanIntensity(o);
    for (const Reflection& r : kReflections) {
        SCOPED_TRACE(r.field);
        Extended phiC = 0, psiC = 0;
        ASSERT_TRUE(crystallography::PlaneNormalAngles(o.Cryst, r.h, r.k, r.l, phiC, psiC));
        Plotter p(Target(r), 1);
        const RawArray& raw = p.form.Data.Raw.RawPF;
        Extended worst = 0;
        for (int ring = 0; ring < RawRings; ++ring)   // elevation Y = 5 ring
            for (int j = 1; j < RawRingPoints; ++j) { // azimuth X = 5 (j - 1)
                const Extended chi = core::DegToRad(90 - 5.0L * ring);
                const Extended phi = core::DegToRad(5.0L * (j - 1));
                const Extended P =
                    texture::FibreODF(o, {.phi = core::Radians(phi), .psi = core::Radians(chi)},
                                      {.phi = core::Radians(phiC), .psi = core::Radians(psiC)})
                        .Integral() /
                    (2 * core::Pi * mean);
                worst = std::max(worst, std::fabs(raw[RawIndex(ring, j)] - 100 * P) /
                                            (0.5L + 0.01L * 100 * P));
            }
        EXPECT_LE(worst, 1) << "largest difference in units of the bound";
    }
}

TEST_F(CopperPoleFigures, TarnwickShowsTheFigureOfTheSameWIMVRun) {
    // Against the recalculated pole figures of the run that made the ODF, as Tarnwick
    // reads and plots both: the mean absolute difference of the 5-degree values stays
    // within 0.2 m.r.d. (the bound of the fibre integral against Cu_roll.wpf, derived
    // there from the rounding of both files and popLA's cell means), and so does the
    // mean absolute difference over the plotted disc (equal-area points, bilinear
    // from the same values). Near the sharp peaks popLA's cell means and our point
    // values differ by several m.r.d. (measured there), so the largest values are
    // only reported.
    for (const Reflection& r : kReflections) {
        SCOPED_TRACE(r.field);
        Plotter ours(Target(r), 1), theirs(kExternal + "Cu_roll.wpf", r.wpfFigure);
        const PlotterData &a = ours.form.Data, &b = theirs.form.Data;
        ASSERT_EQ(b.RecordCount, 1) << theirs.out.str();
        Extended sum = 0, largestA = 0, largestB = 0;
        int n = 0;
        for (int ring = 0; ring < RawRings; ++ring)
            for (int j = 1; j < RawRingPoints; ++j) {
                const Extended va = a.Raw.RawPF[RawIndex(ring, j)] / a.Mean;
                const Extended vb = b.Raw.RawPF[RawIndex(ring, j)] / b.Mean;
                sum += std::fabs(va - vb);
                largestA = std::max(largestA, va);
                largestB = std::max(largestB, vb);
                ++n;
            }
        EXPECT_LT(sum / n, 0.2L);
        ASSERT_EQ(a.Grid.GridCount, b.Grid.GridCount);
        Extended disc = 0;
        for (int i = 1; i <= a.Grid.GridCount; ++i)
            disc += std::fabs(a.Grid.GridZ[i] / a.Mean - b.Grid.GridZ[i] / b.Mean);
        EXPECT_LT(disc / a.Grid.GridCount, 0.2L);
        std::printf("%s: mean |dP| %.4Lf m.r.d. on the 5-degree grid, %.4Lf on the disc, "
                    "max %.3Lf against %.3Lf\n",
                    r.field, sum / n, disc / a.Grid.GridCount, largestA, largestB);
    }
}

} // namespace
} // namespace kelvara::tarnwick
