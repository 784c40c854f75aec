// Partial pole figures: a header's tilt range below 90 degrees leaves the rings
// beyond it out of the scale, the picture, the contours and the operations.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "tarnwick/epf_file.hpp"
#include "tarnwick/pf_contours.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/pf_mean.hpp"
#include "tarnwick/pf_rotation.hpp"
#include "tarnwick/pf_smoothing.hpp"
#include "tarnwick/pf_symmetry.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

using Plotter = testing::PlotterWindow;

constexpr Extended Pi = 3.14159265358979323846L;
const std::string Popla = testing::Fixture("external/mtex/popla.epf");

Extended Deg(Extended d) {
    return d * Pi / 180;
}

// Fraction of the hemisphere within 2.5 degrees of tilt chi, clipped to [0, 90].
Extended Band(Extended chi) {
    return std::cos(Deg(std::max<Extended>(chi - 2.5L, 0))) -
           std::cos(Deg(std::min<Extended>(chi + 2.5L, 90)));
}

struct Expected {
    Extended Mean = 0, Max = 0, Min = 0;
};

// Mean, maximum and minimum of the rings chi = 0 .. chiMax of the file's values (file
// ring i at chi 5 (i - 1), 72 azimuths each), the mean weighted by the bands' areas
// and divided by the area they cover.
Expected FromRings(const RawArray& values, Extended chiMax) {
    Expected e{0, -1e300L, 1e300L};
    Extended area = 0;
    for (int ring = 0; ring < RawRings; ++ring) {
        const Extended chi = 90 - 5.0L * ring;
        if (chi > chiMax) continue;
        Extended sum = 0;
        for (int j = 1; j <= 72; ++j) {
            const Extended v = values[RawIndex(ring, j)];
            sum += v;
            e.Max = std::max(e.Max, v);
            e.Min = std::min(e.Min, v);
        }
        e.Mean += Band(chi) * sum / 72;
        area += Band(chi);
    }
    e.Mean /= area;
    return e;
}


TEST(PartialPoleFigure, MeanMaxAndMinOfPoplaComeFromTheMeasuredRingsOnly) {
    const EPFContents file = ReadEPFContents(Popla);
    ASSERT_TRUE(file.Ok()) << file.Error;
    ASSERT_EQ(file.PoleFigures.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const EPFPoleFigure& pf = file.PoleFigures[k - 1];
        EXPECT_EQ(pf.ChiMax, 80);
        const Expected e = FromRings(pf.Values, 80);
        const PoleFigureStatistics s = MeasuredStatistics(pf.Values, pf.Coverage());
        EXPECT_NEAR(double(s.Mean), double(e.Mean), 1e-12 * double(e.Mean));
        EXPECT_EQ(s.Max, e.Max);
        EXPECT_EQ(s.Min, e.Min);
        // The rim rings the file fills anyway (mostly 0) no longer lower the mean.
        EXPECT_NE(PoleFigureMean(pf.Values), s.Mean);

        Plotter p;
        p.Open(Popla, k);
        ASSERT_EQ(p.form.Data.RecordCount, 1) << p.out.str();
        EXPECT_NEAR(double(p.form.Data.Mean), double(e.Mean), 1e-12 * double(e.Mean));
        EXPECT_EQ(p.form.Data.MeasuredChi, 80);
        // The plot grid interpolates between measured values: its range lies within
        // theirs, in m.r.d.
        const Plot_Record& rec = p.form.Data.Plot();
        EXPECT_LE(double(rec.GMaxZ), double(e.Max / e.Mean) + 1e-12);
        EXPECT_GE(double(rec.GMinZ), double(e.Min / e.Mean) - 1e-12);
        EXPECT_GT(double(rec.GMinZ), 0);
        // The title a save writes states the measured maximum over the measured mean.
        const std::string title = TitleWithMax("t", pf.Values, pf.Coverage());
        EXPECT_NEAR(std::stod(title.substr(title.find("max=") + 4)), double(e.Max / e.Mean),
                    5e-4);
    }
}

TEST(PartialPoleFigure, UnmeasuredGridPointsAreThoseBeyondTheTiltRange) {
    Plotter p;
    p.Open(Popla);
    const PlotGrid& grid = p.form.Data.Grid;
    ASSERT_GT(grid.GridCount, 0);
    int unmeasured = 0;
    for (int g = 1; g <= grid.GridCount; ++g) {
        const Extended chi = 90 - grid.GridY[g];
        EXPECT_EQ(PointMeasured(grid, g), chi <= 80 + 1e-9L) << "chi " << double(chi);
        unmeasured += PointMeasured(grid, g) ? 0 : 1;
    }
    EXPECT_GT(unmeasured, 0);
}

TEST(PartialPoleFigure, PictureLeavesTheRimBlankAndSaysHowFarItWasMeasured) {
    Plotter p;
    p.Open(Popla);
    const forms::Picture picture = p.form.CurrentPicture();
    const Plot_Record& rec = p.form.Data.Plot();
    // Plot coordinates of a pixel, by the inverse of the picture's mapping.
    const int s = PlotSquare(picture.Width, picture.Height);
    const double spanX = s - rec.MarginLeft - rec.MarginRight;
    const double spanY = s - rec.MarginTop - rec.MarginBottom;
    auto radius = [&](const forms::PicturePoint& q) {
        const double x = double(rec.GMinX) +
                         (q.X - rec.MarginLeft) / spanX * double(rec.GMaxX - rec.GMinX);
        const double y =
            double(rec.GMinY) + (s - rec.MarginBottom - q.Y) / spanY * double(rec.GMaxY - rec.GMinY);
        return std::hypot(x, y);
    };
    // sin(chi / 2) / sqrt(2) at chi = 80: the measured disc's edge.
    const double edge = std::sin(double(Deg(40))) / std::sqrt(2.0);
    auto cells = picture.All<forms::PictureCell>();
    cells.erase(cells.begin()); // the plot area's white ground
    ASSERT_FALSE(cells.empty());
    double reach = 0;
    for (const forms::PictureCell* cell : cells)
        for (const forms::PicturePoint& q : cell->Corners)
            reach = std::max(reach, radius(q));
    EXPECT_LE(reach, edge + 1e-9);
    EXPECT_GE(reach, edge - 1e-3); // the cells reach the edge
    bool said = false;
    for (const forms::PictureText* t : picture.All<forms::PictureText>())
        said = said || t->Text == "measured to 80 deg";
    EXPECT_TRUE(said);

    // A complete figure has no such line, every grid point measured, and its mean is
    // the plain area-weighted one.
    testing::ScratchDir dir;
    const std::string complete = dir.File("complete.epf");
    testing::WriteFile(complete, testing::EpfText([](int i, int k) { return 50 + i * 7 + k % 9; }));
    Plotter full;
    full.Open(complete);
    ASSERT_EQ(full.form.Data.RecordCount, 1) << full.out.str();
    EXPECT_EQ(full.form.Data.MeasuredChi, 90);
    EXPECT_EQ(full.form.Data.Mean, PoleFigureMean(full.form.Data.Raw.RawPF));
    for (int g = 1; g <= full.form.Data.Grid.GridCount; ++g)
        ASSERT_TRUE(PointMeasured(full.form.Data.Grid, g)) << g;
    const forms::Picture whole = full.form.CurrentPicture();
    for (const forms::PictureText* t : whole.All<forms::PictureText>())
        EXPECT_EQ(t->Text.find("measured"), std::string::npos);
}

TEST(PartialPoleFigure, ContourLinesStayInsideTheMeasuredDisc) {
    Plotter p;
    p.Open(Popla);
    const PlotterData& d = p.form.Data;
    const double edge = std::sin(double(Deg(40))) / std::sqrt(2.0);
    std::size_t pieces = 0;
    for (Extended level : {0.5L, 1.0L, 1.5L}) {
        const auto segments = ContourSegments(d.Grid, d.Mean, level);
        pieces += segments.size();
        for (const ContourSegment& c : segments) {
            EXPECT_LE(double(std::hypot(c.X1, c.Y1)), edge + 1e-12);
            EXPECT_LE(double(std::hypot(c.X2, c.Y2)), edge + 1e-12);
        }
    }
    EXPECT_GT(pieces, 0u);
}

// A figure constant c where measured (chi <= 80) and holding `rim` beyond.
RawArray ConstantWithRim(Extended c, Extended rim) {
    return testing::RawFrom([=](Extended y, Extended) { return 90 - y <= 80 ? c : rim; });
}

TEST(PartialPoleFigure, SmoothingIgnoresTheUnmeasuredRim) {
    const RawArray coverage = CoverageToChi(80);
    RawArray pf = ConstantWithRim(250, 9000);
    ASSERT_EQ(SmoothPoleFigure(pf, 5, 5, coverage), "");
    // The kernel renormalised over measured neighbours keeps a constant exactly; the
    // rim keeps whatever it held.
    for (int i = 1; i <= RawPFCount; ++i) {
        const bool measured = IsMeasured(coverage[i]);
        EXPECT_NEAR(double(pf[i]), measured ? 250.0 : 9000.0, 1e-9) << i;
    }
    // A complete coverage smooths as before: the rim is pulled in by its neighbours.
    RawArray full = ConstantWithRim(250, 9000);
    ASSERT_EQ(SmoothPoleFigure(full, 5, 5), "");
    EXPECT_GT(double(full[RawIndex(2, 1)]), 250.0);
}

TEST(PartialPoleFigure, SymmetrisationAveragesMeasuredPointsOnly) {
    // Ring 10 measured on its first half of azimuths only (values 100 + j), the other
    // half unmeasured with values 5000; every other ring measured and constant.
    RawPoleFigure raw;
    raw.RawPF = testing::RawFrom([](Extended, Extended) { return 100; });
    const int ring = 10;
    Extended sum = 0;
    int count = 0;
    for (int j = 1; j <= 72; ++j) {
        const bool measured = j <= 36;
        raw.RawPF[RawIndex(ring, j)] = measured ? 100 + j : 5000;
        raw.Coverage[RawIndex(ring, j)] = measured ? 1 : 0;
        if (measured) {
            sum += 100 + j;
            ++count;
        }
    }
    raw.RawPF[RawIndex(ring, 73)] = raw.RawPF[RawIndex(ring, 1)];
    SymmetrizeRaw(raw, SymmetrizeCylindrical);
    for (int j = 1; j <= 73; ++j) {
        EXPECT_NEAR(double(raw.RawPF[RawIndex(ring, j)]), double(sum / count), 1e-12) << j;
        EXPECT_TRUE(IsMeasured(raw.Coverage[RawIndex(ring, j)]));
    }
    EXPECT_EQ(raw.RawPF[RawIndex(3, 5)], 100);
}

TEST(PartialPoleFigure, TiltCarriesTheCoverageWithTheData) {
    RawPoleFigure raw;
    raw.Coverage = CoverageToChi(80);
    for (Extended chi : {0.0L, 25.0L, -40.0L}) {
        SCOPED_TRACE(double(chi));
        const RawArray c = TurnAndTiltCoverage(raw, 0, chi);
        const Extended co = std::cos(Deg(chi)), si = std::sin(Deg(chi));
        for (int r = 0; r < RawRings; ++r)
            for (int j = 1; j <= RawRingPoints; ++j) {
                // The direction shown at (90 - 5r, 5(j - 1)) is read at R_y(chi)^-1 u;
                // it was measured when that lies within 80 degrees of the centre (or of
                // the opposite pole).
                const Extended t = Deg(90 - 5.0L * r), a = Deg(5.0L * (j - 1));
                const Extended ux = std::sin(t) * std::cos(a), uz = std::cos(t);
                const Extended source = std::acos(std::min<Extended>(1, std::fabs(si * ux + co * uz)));
                const Extended sourceDeg = source * 180 / Pi;
                if (std::fabs(sourceDeg - 80) < 1e-6L) continue;
                EXPECT_EQ(IsMeasured(c[RawIndex(r, j)]), sourceDeg < 80)
                    << "ring " << r << " point " << j;
            }
    }
}

TEST(PartialPoleFigure, TiltedPartialFigureIsLabelledAsNotWholeRings) {
    Plotter p;
    p.Open(Popla);
    p.form.RotatePFChi.SetText("30");
    char enter = '\r';
    p.form.RotatePFChiKeyPress(enter);
    EXPECT_EQ(p.form.Data.MeasuredChi, -1);
    bool said = false;
    const forms::Picture picture = p.form.CurrentPicture();
    for (const forms::PictureText* t : picture.All<forms::PictureText>())
        said = said || t->Text == "blank: not measured";
    EXPECT_TRUE(said);
}

} // namespace
} // namespace kelvara::tarnwick
