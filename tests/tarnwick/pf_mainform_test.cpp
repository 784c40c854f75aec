#include "tarnwick/pf_mainform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "core/number_parse.hpp"
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "support/write_faults.hpp"
#include "tarnwick/epf_file.hpp"
#include "tarnwick/pf_mean.hpp"
#include "tarnwick/pf_rotation.hpp"
#include "tarnwick/plot_update.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

using testing::EpfText;
using testing::ScratchDir;
using testing::WriteFile;

// A pole figure whose values differ in azimuth and elevation: 50 + Y + X/10 at file
// ring i (Y = 95 - 5 i), azimuth index k (X = 5 k).
int Sloped(int i, int k) {
    return 50 + (95 - 5 * i) + k / 2;
}

struct Window {
    std::ostringstream out;
    forms::BatchUiServices ui{out};
    std::unique_ptr<TPFMainForm> form;
    explicit Window(const std::vector<std::string>& args = {})
        : form(std::make_unique<TPFMainForm>(ui, args)) {}
    TPFMainForm* operator->() { return form.get(); }
    void Open(const std::vector<std::string>& paths) {
        ui.QueueFile({false, paths, 0});
        form->OpenButton.UserClick();
    }
    void Enter(forms::TextField& field, const std::string& text) {
        field.UserType(text);
        field.UserKey({forms::Key::Enter});
    }
};

class PlotterWindow : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string sloped = dir.File("sloped.epf");
    std::string flat = dir.File("flat.epf");
    void SetUp() override {
        WriteFile(sloped, EpfText(Sloped));
        WriteFile(flat, EpfText([](int, int) { return 100; }));
    }
};

TEST_F(PlotterWindow, StartsEmptyWithTheDefaultsOfEveryControl) {
    Window w;
    EXPECT_EQ(w->Caption(), "Tarnwick - Pole Figure Plotting");
    EXPECT_EQ(w->PlotResBox.Text(), "2");
    EXPECT_EQ(w->PlotResBox.Items().size(), 6u);
    EXPECT_EQ(w->SymbolSizeBox.Text(), "3");
    // The squares keep their start size 5 until a size is picked.
    EXPECT_EQ(w->Data.Plot().SymbolSize, (TPoint{5, 5}));
    for (auto* f : {&w->RotatePFPhiInc, &w->RotatePFChiInc, &w->RotatePFPhi, &w->RotatePFChi})
        EXPECT_EQ(f->Text(), "0");
    EXPECT_EQ(w->PhiSmooth.Text(), "2.5");
    EXPECT_EQ(w->PsiSmooth.Text(), "2.5");
    EXPECT_EQ(w->PsiSmooth.Items().back(), "");
    EXPECT_EQ(w->MisAngEdit.Text(), "0 0");
    EXPECT_TRUE(w->AddBtn.Checked());
    EXPECT_EQ(w->SaveDialog1.Title, "Save");
    ASSERT_EQ(w->SaveDialog1.Filters.size(), 2u);
    EXPECT_EQ(w->SaveDialog1.Filters[0].Description, "Popla pole figure format");
    EXPECT_EQ(w->SaveDialog1.Filters[1].Description, "misorientation file");
    EXPECT_EQ(w->OpenButton.Hint(), "Load files of various types");
    EXPECT_EQ(w->Copytoclipboard1.Caption(), "Copy to clipboard");
    EXPECT_EQ(w->Data.RecordCount, 0);
    EXPECT_EQ(w->PaintWidth(), TPFMainForm::DefaultWidth + 1 - TPFMainForm::SidePanelWidth);
    // Nothing is drawn before a file is read; operations and reload do nothing.
    w.Enter(w->RotatePFPhiInc, "30");
    w->ReloadButton.UserClick();
    w->SmoothBtn.UserClick();
    EXPECT_EQ(w->RotatePFPhi.Text(), "0");
    EXPECT_EQ(w.out.str(), "");
}

TEST_F(PlotterWindow, CommandLineExtensionsAreCaseSensitive) {
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"a.epf", true},  {"a.EPF", true},  {"a.cpf", true},
                          {"a.Epf", false}, {"a.CPF", false}, {"a.gpf", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        WriteFile(path, EpfText(Sloped));
        Window w({dir.File("missing.epf"), path});
        EXPECT_EQ(w->Data.RecordCount, c.loads ? 1 : 0);
        EXPECT_EQ(w->FileList.size(), c.loads ? 1u : 0u);
        EXPECT_EQ(w->OpenDialog1.InitialDir, dir.Path().string());
    }
    // Several files form a list to choose from; the first is on display and the
    // label names it alone.
    Window w({sloped, flat});
    EXPECT_EQ(w->FileList, std::vector<std::string>{sloped});
    EXPECT_EQ(w->FileBox.Items(), (std::vector<std::string>{"sloped.epf", "flat.epf"}));
    EXPECT_TRUE(w->FileBox.Visible());
    EXPECT_EQ(w->PlotLabel(), "sloped.epf");
    EXPECT_EQ(w->Data.Raw.RawPF[1315], Sloped(1, 0));
    EXPECT_EQ(w->Data.Grid.GridCount, 2791);
    w->FileBox.UserSelect(1);
    EXPECT_EQ(w->PlotLabel(), "flat.epf");
    EXPECT_EQ(w->Data.Raw.RawPF[1315], 100);
}

// Add and Subtract take figures of one reflection only, in m.r.d.: a figure of
// another scale is brought to the first's with a word to the user.
TEST_F(PlotterWindow, CombinationChecksReflectionAndNormalisation) {
    const std::string header110 = " 110   5.0 90.0  5.0360.0 1 1 1 2 3  100    0";
    WriteFile(dir.File("flat110.epf"), EpfText([](int, int) { return 100; }, "t", header110));
    WriteFile(dir.File("flat200.epf"), EpfText([](int, int) { return 200; }));
    Window w;
    w.Open({sloped});
    const RawArray before = w->Data.Raw.RawPF;
    w.Open({flat, dir.File("flat110.epf")});
    EXPECT_NE(w.out.str().find("shows (100) and flat110.epf shows (110)"), std::string::npos)
        << w.out.str();
    EXPECT_EQ(w->Data.Raw.RawPF, before);
    EXPECT_EQ(w->PlotLabel(), "sloped.epf");
    // 200 per m.r.d. against 100: halved, then added.
    w.Open({flat, dir.File("flat200.epf")});
    EXPECT_NE(w.out.str().find("flat200.epf was scaled by 0.5000 before it was added to flat.epf"),
              std::string::npos)
        << w.out.str();
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_NEAR(static_cast<double>(w->Data.Raw.RawPF[i]), 200, 1e-12) << i;
    EXPECT_EQ(w->PlotLabel(), "flat.epf + flat200.epf");
    // The label keeps what was done when the choice of Add or Subtract changes.
    w->SubtractBtn.UserClick();
    EXPECT_EQ(w->PlotLabel(), "flat.epf + flat200.epf");
}

TEST_F(PlotterWindow, OpeningOneOrTwoFiles) {
    Window w;
    w.Open({sloped});
    EXPECT_EQ(w->Data.RecordCount, 1);
    PlotterData expected;
    ASSERT_TRUE(ReadEPFFile(sloped, expected, 2).Ok);
    EXPECT_EQ(w->Data.Grid.GridZ, expected.Grid.GridZ);
    EXPECT_EQ(w->PlotLabel(), "sloped.epf");
    // Add: first + last.
    w.Open({sloped, flat});
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_EQ(w->Data.Raw.RawPF[i], expected.Raw.RawPF[i] + 100) << i;
    EXPECT_EQ(w->PlotLabel(), "sloped.epf + flat.epf");
    // Subtract: each in its own m.r.d. (flat: 100 per m.r.d.), the difference in m.r.d.
    // times 100, signed: nothing is lifted. The unsaved sum is given up.
    w->SubtractBtn.UserClick();
    w.ui.QueueAnswer(forms::Answer::Yes);
    w.Open({sloped, flat});
    const Extended m = PoleFigureMean(expected.Raw.RawPF);
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_NEAR(double(w->Data.Raw.RawPF[i]),
                    double(100 * (expected.Raw.RawPF[i] / m - 1)), 1e-12)
            << i;
    EXPECT_EQ(w->Data.FirstPF[1315], Sloped(1, 0));
}

// 100 + round(40 cos phi) minus the uniform 200: the cosine's ring sums vanish (the
// rounding is odd in cos phi), so the first holds 100 and the second 200 per m.r.d.,
// and the difference is round(40 cos phi) / 100 m.r.d.: both signs on every ring.
TEST_F(PlotterWindow, SubtractGivesASignedDifferenceDrawnAndSavedAsSuch) {
    auto wave = [](int, int k) {
        return 100 + static_cast<int>(std::lround(40 * std::cos(k * 5 * M_PI / 180)));
    };
    const std::string first = dir.File("wave.epf"), second = dir.File("flat200.epf");
    WriteFile(first, EpfText(wave));
    WriteFile(second, EpfText([](int, int) { return 200; }));
    Window w;
    w->SubtractBtn.UserClick();
    w.Open({first, second});
    ASSERT_EQ(w->Data.RecordCount, 1) << w.out.str();
    EXPECT_TRUE(w->Data.Difference);
    for (int i = 1; i <= 19; ++i)
        for (int k = 0; k < 72; ++k)
            ASSERT_NEAR(double(w->Data.Raw.RawPF[RawIndex(19 - i, k + 1)]), wave(i, k) - 100,
                        1e-12)
                << i << " " << k;
    // In m.r.d.: +-0.4 at phi 0 and 180, the scale centred on 0.
    const Plot_Record& rec = w->Data.Plot();
    EXPECT_NEAR(double(rec.GMaxZ), 0.4, 1e-12);
    EXPECT_NEAR(double(rec.GMinZ), -0.4, 1e-12);
    EXPECT_EQ(w->Data.ScaleLow, -w->Data.ScaleHigh);
    // Drawn in the diverging map: its two ends at the extremes, white-ish at 0, and
    // no colour of the rainbow scale.
    const forms::Picture picture = w->CurrentPicture();
    std::set<std::tuple<int, int, int>> fills;
    for (const forms::PictureCell* c : picture.All<forms::PictureCell>())
        fills.insert({c->Fill.r, c->Fill.g, c->Fill.b});
    auto has = [&](TColor c) { return fills.count({c.r, c.g, c.b}) > 0; };
    EXPECT_TRUE(has(DivergingColor(0)));
    EXPECT_TRUE(has(DivergingColor(1)));
    EXPECT_TRUE(has(DivergingColor(0.5L)));
    EXPECT_FALSE(has(PoleFigureColor(0)));
    EXPECT_FALSE(has(PoleFigureColor(1023)));
    const auto bars = picture.All<forms::PictureColorBar>();
    ASSERT_EQ(bars.size(), 1u);
    const TColor low = DivergingColor(4 / 1023.0L);
    EXPECT_EQ(bars[0]->Colors.front(), (forms::PictureColor{low.r, low.g, low.b}));

    // Saved and read back: the same signed values, still a difference.
    const std::string saved = dir.File("difference.epf");
    w.ui.QueueFile({false, {saved}, 1});
    w->SaveButton.UserClick();
    const EPFContents back = ReadEPFContents(saved);
    ASSERT_TRUE(back.Ok()) << back.Error << w.out.str();
    EXPECT_TRUE(back.PoleFigures[0].Difference());
    EXPECT_NE(back.PoleFigures[0].Title.find("signed difference max=0.400 min=-0.400 m.r.d"),
              std::string::npos)
        << back.PoleFigures[0].Title;
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_NEAR(double(back.PoleFigures[0].Values[i]), double(w->Data.Raw.RawPF[i]), 1e-9) << i;
    Window again;
    again.Open({saved});
    EXPECT_TRUE(again->Data.Difference);
    EXPECT_NEAR(double(again->Data.Plot().GMinZ), -0.4, 1e-12);
}

TEST_F(PlotterWindow, AFileThatCannotBeReadKeepsTheDisplay) {
    Window w;
    w.Open({sloped});
    const RawArray before = w->Data.Raw.RawPF;
    const std::string bad = dir.File("bad.epf");
    WriteFile(bad, EpfText(Sloped).substr(0, 700));
    w.Open({flat, bad});
    EXPECT_NE(w.out.str().find(bad), std::string::npos);
    EXPECT_NE(w.out.str().find("truncated"), std::string::npos);
    EXPECT_EQ(w->Data.Raw.RawPF, before);
    EXPECT_EQ(w->FileList, std::vector<std::string>{sloped});
    // Reload still reads the file on display.
    w->ReloadButton.UserClick();
    EXPECT_EQ(w->Data.Raw.RawPF, before);
}

TEST_F(PlotterWindow, ResolutionAndSymbolSize) {
    Window w;
    w.Open({sloped});
    w.Enter(w->RotatePFPhiInc, "30");
    EXPECT_NE(w->Data.Grid.GridZ, w->Data.GridBase);
    w->PlotResBox.UserSelect(0); // "6"
    EXPECT_EQ(w->Data.Grid.GridCount, 331);
    EXPECT_EQ(w->Data.Plot().NPTS[1], 331);
    // The new grid shows the figure turned as before, as the field says.
    const PlotGrid& g = w->Data.Grid;
    EXPECT_EQ(g.GridZ, RotateAzimuth(g.GridX, g.GridY, w->Data.GridBase, g.GridCount, 30));
    EXPECT_EQ(w->RotatePFPhi.Text(), "30");
    w->SymbolSizeBox.UserSelect(2); // "3"
    EXPECT_EQ(w->Data.Plot().SymbolSize, (TPoint{3, 3}));
}

TEST_F(PlotterWindow, AzimuthTurns) {
    Window w;
    w.Open({sloped});
    const RealArray base = w->Data.GridBase;
    for (int k = 1; k <= 4; ++k)
        w.Enter(w->RotatePFPhiInc, "90");
    // 360 is not above 360: it stays, and the figure is the unturned one on the rim
    // (each turn lands on rim points; see RotateAzimuth).
    EXPECT_EQ(w->PhiAbs, 360);
    EXPECT_EQ(w->RotatePFPhi.Text(), "360");
    for (int i = 1; i <= 180; ++i)
        ASSERT_NEAR(static_cast<double>(w->Data.Grid.GridZ[i]), static_cast<double>(base[i]),
                    1e-12);
    w.Enter(w->RotatePFPhiInc, "90");
    EXPECT_EQ(w->RotatePFPhi.Text(), "90");
    // +10 then -10 shows GridBase itself; fractions are shown as entered.
    w.Enter(w->RotatePFPhi, "0");
    w.Enter(w->RotatePFPhiInc, "10");
    w.Enter(w->RotatePFPhiInc, "-10");
    EXPECT_EQ(w->PhiAbs, 0);
    EXPECT_EQ(w->Data.Grid.GridZ, base);
    w.Enter(w->RotatePFPhi, "12.5");
    EXPECT_EQ(w->RotatePFPhi.Text(), "12.5");
    // Not a number: the field shows the angle of the picture again, nothing changes.
    const PlotGrid& g = w->Data.Grid;
    const RealArray shown = g.GridZ;
    w.Enter(w->RotatePFPhi, "abc");
    EXPECT_EQ(w->PhiAbs, 12.5L);
    EXPECT_EQ(w->RotatePFPhi.Text(), "12.5");
    EXPECT_EQ(g.GridZ, shown);
    // Other keys are typing: no turn.
    w->RotatePFPhiInc.UserType("45");
    w->RotatePFPhiInc.UserKey({forms::Key::Other});
    EXPECT_EQ(g.GridZ, shown);
}

TEST_F(PlotterWindow, TiltsAndTheirLog) {
    Window w;
    w.Open({sloped});
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    w.Enter(w->RotatePFChiInc, "0");
    EXPECT_FALSE(std::filesystem::exists("rot.dat"));
    // A tilt is a rotation: 100 stays 100, 190 is -170.
    struct Case {
        const char* entered;
        Extended chi;
        const char* shown;
    } cases[] = {{"100", 100, "100"}, {"-100", -100, "-100"}, {"190", -170, "-170"}};
    for (const Case& c : cases) {
        w.Enter(w->RotatePFChi, c.entered);
        EXPECT_EQ(w->ChiAbs, c.chi) << c.entered;
        EXPECT_EQ(w->RotatePFChi.Text(), c.shown);
    }
    w.Enter(w->RotatePFChi, "not a number"); // nothing recomputed, the angle stays
    EXPECT_EQ(w->ChiAbs, -170);
    EXPECT_EQ(w->RotatePFChi.Text(), "-170");
    w.Enter(w->RotatePFChi, "10");
    EXPECT_FALSE(std::filesystem::exists("rot.dat"));
    w.Enter(w->RotatePFChiInc, "15");
    EXPECT_EQ(w->ChiAbs, 25);
    EXPECT_EQ(w->RotatePFChi.Text(), "25");
    ASSERT_TRUE(std::filesystem::exists("rot.dat"));
    PlotterData expected;
    ASSERT_TRUE(ReadEPFFile(sloped, expected, 2).Ok);
    std::string log;
    TiltPoleFigure(expected, 25, 2, &log);
    EXPECT_EQ(testing::ReadFile("rot.dat"), log);
    EXPECT_EQ(w->Data.Grid.GridZ, expected.Grid.GridZ);
    // A log that cannot be created: message, display and fields unchanged.
    std::filesystem::remove("rot.dat");
    std::filesystem::create_directory("rot.dat");
    const RealArray shown = w->Data.Grid.GridZ;
    w.Enter(w->RotatePFChiInc, "5");
    EXPECT_NE(w.out.str().find("rot.dat"), std::string::npos);
    EXPECT_EQ(w->Data.Grid.GridZ, shown);
    EXPECT_EQ(w->RotatePFChi.Text(), "25");
    std::filesystem::current_path(cwd);
}

// After every sequence of operations the absolute fields show the angles of the
// picture: the data turned by phi_abs about the centre, then tilted by chi_abs about
// the sample y axis. The data are the quadratic form f(v) = 1000 + 800 vx^2 +
// 400 vx vy + 200 vz^2 (the same for v and -v, as a pole figure must be), so the
// test computes the picture's value at every 5-degree direction u itself: f at
// Rz(phi) Ry(-chi) u. Bilinear interpolation on the 5-degree grid is off by about
// h^2 / 8 (f_XX + f_YY) <= 0.0076 / 8 * 3200 = 3.0, the file's rounding 0.5 more; a
// wrong order of turn and tilt by hundreds.
TEST_F(PlotterWindow, AngleFieldsAgreeWithThePicture) {
    auto f = [](Extended x, Extended y, Extended z) {
        return 1000 + 800 * x * x + 400 * x * y + 200 * z * z;
    };
    auto direction = [](Extended chiDeg, Extended phiDeg, Extended out[3]) {
        const Extended c = chiDeg * 3.14159265358979323846L / 180;
        const Extended p = phiDeg * 3.14159265358979323846L / 180;
        out[0] = std::sin(c) * std::cos(p);
        out[1] = std::sin(c) * std::sin(p);
        out[2] = std::cos(c);
    };
    const std::string quadratic = dir.File("quadratic.epf");
    WriteFile(quadratic, EpfText([&](int i, int k) {
                  Extended v[3];
                  direction(5.0L * (i - 1), 5.0L * k, v);
                  return static_cast<int>(std::lround(f(v[0], v[1], v[2])));
              }));
    // The expected value at chi, phi of the picture after turning by phi0 and
    // tilting by chi0: the direction taken back through the tilt, then the turn.
    auto expected = [&](Extended chi, Extended phi, Extended phi0, Extended chi0) {
        Extended u[3];
        direction(chi, phi, u);
        const Extended t = chi0 * 3.14159265358979323846L / 180;
        const Extended a[3] = {std::cos(t) * u[0] - std::sin(t) * u[2], u[1],
                               std::sin(t) * u[0] + std::cos(t) * u[2]};
        const Extended r = phi0 * 3.14159265358979323846L / 180;
        return f(std::cos(r) * a[0] - std::sin(r) * a[1], std::sin(r) * a[0] + std::cos(r) * a[1],
                 a[2]);
    };
    struct Step {
        enum Kind { PhiInc, ChiInc, PhiAbs, ChiAbs, Resolution, Reload } kind;
        const char* value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Extended phi, chi;
    } cases[] = {
        {"turn then tilt", {{Step::PhiInc, "30"}, {Step::ChiInc, "20"}}, 30, 20},
        {"tilt then turn", {{Step::ChiInc, "20"}, {Step::PhiInc, "30"}}, 30, 20},
        {"absolute values", {{Step::PhiAbs, "45"}, {Step::ChiAbs, "100"}}, 45, 100},
        {"two turns and a tilt beyond 180",
         {{Step::PhiInc, "200"}, {Step::PhiInc, "200"}, {Step::ChiAbs, "-190"}},
         400,
         170},
        {"new resolution keeps both",
         {{Step::PhiInc, "30"}, {Step::ChiInc, "20"}, {Step::Resolution, "4"}},
         30,
         20},
        {"reload starts afresh",
         {{Step::PhiInc, "30"}, {Step::ChiInc, "20"}, {Step::Reload, ""}},
         0,
         0},
    };
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path()); // the tilt log goes here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.Open({quadratic});
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::PhiInc:
                w.Enter(w->RotatePFPhiInc, s.value);
                break;
            case Step::ChiInc:
                w.Enter(w->RotatePFChiInc, s.value);
                break;
            case Step::PhiAbs:
                w.Enter(w->RotatePFPhi, s.value);
                break;
            case Step::ChiAbs:
                w.Enter(w->RotatePFChi, s.value);
                break;
            case Step::Resolution:
                w->PlotResBox.UserSelect(2);
                break;
            case Step::Reload:
                w.ui.QueueAnswer(forms::Answer::Yes); // the turned figure is given up
                w->ReloadButton.UserClick();
                break;
            }
        }
        Extended phi = 0, chi = 0;
        ASSERT_TRUE(core::TryParseNumber(w->RotatePFPhi.Text(), phi));
        ASSERT_TRUE(core::TryParseNumber(w->RotatePFChi.Text(), chi));
        // 400 is one turn and 40 more.
        EXPECT_EQ(std::fmod(phi - c.phi, 360.0L), 0) << phi;
        EXPECT_EQ(chi, c.chi);
        const RawArray shown = w->ShownFigure();
        double worst = 0;
        for (int i = 1; i <= 19; ++i)
            for (int k = 0; k < 72; ++k) {
                const Extended v = shown[RawIndex(19 - i, k + 1)];
                const Extended e = expected(5.0L * (i - 1), 5.0L * k, phi, chi);
                worst = std::max(worst, static_cast<double>(std::fabs(v - e)));
            }
        EXPECT_LT(worst, 3.5);
    }
    std::filesystem::current_path(cwd);
}

// Mirrors and smoothing act on the figure as shown, which becomes the data: the
// angles go back to 0 and a later turn turns the mirrored figure.
TEST_F(PlotterWindow, MirrorAndSmoothTakeThePictureAsShown) {
    Window w;
    w.Open({sloped});
    w.Enter(w->RotatePFPhiInc, "30");
    const RawArray turned = w->ShownFigure();
    w->XDiadBtn.UserClick();
    EXPECT_EQ(w->RotatePFPhi.Text(), "0");
    EXPECT_EQ(w->PhiAbs, 0);
    // Mirror across the x line: X and 360 - X hold the mean of both, taken from the
    // turned figure.
    for (int r = 0; r < RawRings; ++r)
        for (int j = 2; j <= 72; ++j) {
            const Extended mean = (turned[RawIndex(r, j)] + turned[RawIndex(r, 74 - j)]) / 2;
            ASSERT_NEAR(static_cast<double>(w->Data.Raw.RawPF[RawIndex(r, j)]),
                        static_cast<double>(mean), 1e-12)
                << r << " " << j;
        }
    const RealArray mirrored = w->Data.GridBase;
    w.Enter(w->RotatePFPhiInc, "20");
    const PlotGrid& g = w->Data.Grid;
    EXPECT_EQ(g.GridZ, RotateAzimuth(g.GridX, g.GridY, mirrored, g.GridCount, 20));
    EXPECT_EQ(w->RotatePFPhi.Text(), "20");
    w->SmoothBtn.UserClick();
    EXPECT_EQ(w->RotatePFPhi.Text(), "0");
    EXPECT_EQ(w->Data.Grid.GridZ, w->Data.GridBase);
}

TEST_F(PlotterWindow, SmoothingChangesTheDataUntilReload) {
    Window w;
    w.Open({sloped});
    const RawArray raw = w->Data.Raw.RawPF;
    w->SmoothBtn.UserClick();
    EXPECT_NE(w->Data.Raw.RawPF, raw);
    EXPECT_EQ(w->Data.GridBase, w->Data.Grid.GridZ);
    // The empty width of the chi list is refused with a message.
    const RawArray smoothed = w->Data.Raw.RawPF;
    w->PsiSmooth.UserSelect(7);
    w->SmoothBtn.UserClick();
    EXPECT_NE(w.out.str().find("filter width"), std::string::npos);
    EXPECT_EQ(w->Data.Raw.RawPF, smoothed);
    w.ui.QueueAnswer(forms::Answer::Yes);
    w->ReloadButton.UserClick();
    EXPECT_EQ(w->Data.Raw.RawPF, raw);
}

TEST_F(PlotterWindow, SavingBothKinds) {
    Window w;
    w.Open({sloped});
    w->SmoothBtn.UserClick();
    const RawArray smoothed = w->Data.Raw.RawPF;
    w.ui.QueueFile({false, {dir.File("saved")}, 1});
    w->SaveButton.UserClick();
    const EPFContents back = ReadEPFContents(dir.File("saved.epf"));
    ASSERT_TRUE(back.Ok()) << back.Error;
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_EQ(back.PoleFigures[0].Values[i], std::llround(smoothed[i])) << i;
    EXPECT_EQ(back.PoleFigures[0].Title.substr(0, 6), "t max=");
    // Misorientation file.
    w.ui.QueueFile({false, {dir.File("mis.dat")}, 2});
    w->SaveButton.UserClick();
    EXPECT_EQ(testing::ReadFile(dir.File("mis.dat")).substr(0, 31),
              " misorientation relative to 0 0");
    // Replacing an existing file is asked first; No keeps it.
    WriteFile(dir.File("keep.epf"), "keep\n");
    w.ui.QueueFile({false, {dir.File("keep.epf")}, 1});
    w.ui.QueueAnswer(forms::Answer::No);
    w->SaveButton.UserClick();
    EXPECT_EQ(testing::ReadFile(dir.File("keep.epf")), "keep\n");
    // A folder that does not exist: a message naming the target.
    const std::string nowhere = dir.File("none/x.epf");
    w.ui.QueueFile({false, {nowhere}, 1});
    w->SaveButton.UserClick();
    EXPECT_NE(w.out.str().find("Cannot create " + nowhere), std::string::npos);
}

// Save proposes a name of its own; saving onto the source of a file of several
// figures keeps all of them with the shown one replaced; another file gets the shown
// figure alone, with its reflection.
TEST_F(PlotterWindow, SavingOneFigureOfSeveral) {
    const std::string source = dir.File("popla.epf");
    std::filesystem::copy_file(testing::Fixture("external/mtex/popla.epf"), source);
    const EPFContents before = ReadEPFContents(source);
    Window w;
    w.Open({source});
    w->PoleFigureBox.UserSelect(1);
    w->SmoothBtn.UserClick();
    const RawArray smoothed = w->Data.Raw.RawPF;
    EXPECT_EQ(w->ProposedSaveName(), "popla_110.epf");
    w.ui.QueueFile({false, {source}, 1});
    w.ui.QueueAnswer(forms::Answer::Yes);
    w->SaveButton.UserClick();
    const EPFContents back = ReadEPFContents(source);
    ASSERT_TRUE(back.Ok()) << back.Error;
    ASSERT_EQ(back.PoleFigures.size(), 4u);
    for (int k : {0, 2, 3})
        EXPECT_EQ(back.PoleFigures[k].Lines, before.PoleFigures[k].Lines) << k;
    EXPECT_EQ(back.PoleFigures[1].Header, before.PoleFigures[1].Header);
    for (int i = 1; i <= RawPFCount; ++i)
        ASSERT_EQ(back.PoleFigures[1].Values[i], std::llround(smoothed[i])) << i;
    // Another file: the shown figure alone, under its own header and title.
    w.ui.QueueFile({false, {dir.File("one.epf")}, 1});
    w->SaveButton.UserClick();
    const EPFContents one = ReadEPFContents(dir.File("one.epf"));
    ASSERT_TRUE(one.Ok()) << one.Error;
    ASSERT_EQ(one.PoleFigures.size(), 1u);
    EXPECT_EQ(HeaderReflection(one.PoleFigures[0].Header), "110");
    EXPECT_EQ(one.PoleFigures[0].Title.substr(0, before.PoleFigures[1].Title.size()),
              before.PoleFigures[1].Title);
}

// Saving a pole figure or a misorientation file over an existing file in a read-only
// folder or on a full disk keeps the old file and shows a message naming it.
TEST_F(PlotterWindow, FailedSavesKeepTheOldFile) {
    struct Case {
        const char* name;
        int filterIndex;
    } cases[] = {{"kept.epf", 1}, {"kept.dat", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelvara::testsupport::ExpectFailedSavesKeepTheOldFile(
            c.name, [&](const std::filesystem::path& target) {
                Window w;
                w.Open({sloped});
                w.ui.QueueFile({false, {target.string()}, c.filterIndex});
                w.ui.QueueAnswer(forms::Answer::Yes); // replace the existing file
                w->SaveButton.UserClick();
                const std::string out = w.out.str();
                const std::size_t message = out.rfind("message: ");
                return message == std::string::npos ? std::string() : out.substr(message);
            });
    }
}

TEST_F(PlotterWindow, SeveralPoleFiguresInOneFile) {
    Window w;
    w.Open({testing::Fixture("external/mtex/popla.epf")});
    ASSERT_EQ(w->PoleFigureBox.Items().size(), 4u);
    EXPECT_TRUE(w->PoleFigureBox.Visible());
    EXPECT_EQ(w->PoleFigureBox.Items()[1].substr(0, 8), "2: (110)");
    const EPFContents all = ReadEPFContents(testing::Fixture("external/mtex/popla.epf"));
    w->PoleFigureBox.UserSelect(2);
    EXPECT_EQ(w->PoleFigureIndex, 3);
    EXPECT_EQ(w->Data.Raw.RawPF, all.PoleFigures[2].Values);
    EXPECT_EQ(w->PlotLabel(), "popla.epf (3 of 4)");
    w->SmoothBtn.UserClick();
    // Reload asks before the smoothed figure is lost: No keeps it.
    const RawArray smoothed = w->Data.Raw.RawPF;
    w.ui.QueueAnswer(forms::Answer::No);
    w->ReloadButton.UserClick();
    EXPECT_EQ(w->Data.Raw.RawPF, smoothed);
    w.ui.QueueAnswer(forms::Answer::Yes);
    w->ReloadButton.UserClick();
    EXPECT_EQ(w->Data.Raw.RawPF, all.PoleFigures[2].Values);
    // A file with one pole figure hides the list.
    w.Open({sloped});
    EXPECT_FALSE(w->PoleFigureBox.Visible());
}

TEST_F(PlotterWindow, MousePicksPoints) {
    Window w;
    w.Open({sloped});
    Plot_Record& rec = w->Data.Plot();
    // Press on the square of the centre point (the last grid point).
    const int n = rec.NPTS[1];
    forms::MouseEvent m;
    m.X = rec.PlotXCoord[1][n];
    m.Y = rec.PlotYCoord[1][n];
    w->PaintBox2.UserMouseDown(m);
    ASSERT_EQ(rec.SubSel.size(), 2u);
    EXPECT_EQ(rec.SubSel[0], 1);
    EXPECT_GE(rec.SubSel[1], 1);
    // Shift + Ctrl + left adds the point under the pointer.
    m.X = rec.PlotXCoord[1][1];
    m.Y = rec.PlotYCoord[1][1];
    m.Shift = m.Ctrl = true;
    w->PaintBox2.UserMouseDown(m);
    EXPECT_EQ(rec.SubSel[0], 2);
    EXPECT_EQ(rec.SubSel[2], 1);
    // A press in the plot area's corner hits no square: SubSel stays, the plot
    // coordinates of the press follow.
    const std::vector<int> picked = rec.SubSel;
    forms::MouseEvent corner;
    corner.X = rec.MarginLeft + 1;
    corner.Y = rec.MarginTop + 1;
    w->PaintBox2.UserMouseDown(corner);
    EXPECT_EQ(rec.SubSel, picked);
    EXPECT_NEAR(static_cast<double>(rec.MClickToXVal), static_cast<double>(rec.GMinX), 0.01);
    EXPECT_NEAR(static_cast<double>(rec.MClickToYVal), static_cast<double>(rec.GMaxY), 0.01);
}

// After a Ctrl-drag only the chosen region is drawn, at the new scale, and every
// later redraw keeps to it until "Full view".
TEST_F(PlotterWindow, CtrlDragRestrictsTheViewAndFullViewLeavesIt) {
    Window w;
    w.Open({sloped});
    Plot_Record& rec = w->Data.Plot();
    const int s = PlotSquare(w->PaintWidth(), w->PaintHeight());
    const int full = rec.NPTS[1];
    // Drag over the upper-right quarter of the disc.
    const int cx = s / 2, cy = s / 2;
    forms::MouseEvent m;
    m.Ctrl = true;
    m.X = cx;
    m.Y = cy;
    w->PaintBox2.UserMouseDown(m);
    EXPECT_TRUE(w->Drawing);
    m.X = s - 20;
    m.Y = 20;
    w->PaintBox2.UserMouseMove(m);
    w->PaintBox2.UserMouseUp(m);
    EXPECT_FALSE(w->Drawing);
    EXPECT_TRUE(w->RestrictedView());
    auto checkView = [&](const char* when) {
        SCOPED_TRACE(when);
        const int n = rec.NPTS[1];
        EXPECT_GT(n, 0);
        EXPECT_LT(n, w->Data.Grid.GridCount / 2);
        const Extended mx = (rec.GMaxX - rec.GMinX) * 0.05L, my = (rec.GMaxY - rec.GMinY) * 0.05L;
        for (int j = 1; j <= n; ++j) {
            ASSERT_GE(rec.PlotX[1][j], rec.GMinX - mx) << j;
            ASSERT_LE(rec.PlotX[1][j], rec.GMaxX + mx) << j;
            ASSERT_GE(rec.PlotY[1][j], rec.GMinY - my) << j;
            ASSERT_LE(rec.PlotY[1][j], rec.GMaxY + my) << j;
            // Drawn inside the plot area, give or take a square (which grows with the
            // magnification, here about 2).
            const TPoint symbol = DrawnSymbolSize(w->Data);
            ASSERT_GE(rec.PlotXCoord[1][j], rec.MarginLeft - symbol.X);
            ASSERT_LE(rec.PlotYCoord[1][j], s - rec.MarginBottom + symbol.Y);
        }
        // The view is the upper-right quarter: only points with x, y >= about 0.
        EXPECT_GT(rec.GMaxX, 0.3L);
        EXPECT_GT(rec.GMaxY, 0.3L);
        EXPECT_NEAR(static_cast<double>(rec.GMaxX - rec.GMinX),
                    static_cast<double>(rec.GMaxY - rec.GMinY), 1e-15);
        // The drag covered the plot area's width s - 20 less half the square and the
        // 20 pixels it stopped short of the edge.
        EXPECT_NEAR(static_cast<double>(w->Data.Magnification), (s - 20.0) / (s / 2.0 - 20), 0.15);
    };
    checkView("after the drag");
    w.Enter(w->RotatePFPhiInc, "45");
    checkView("after a turn");
    w->PlotResBox.UserSelect(5); // "1": a new grid
    checkView("after a new resolution");
    w->FullView1.UserClick();
    EXPECT_FALSE(w->RestrictedView());
    EXPECT_EQ(w->Data.Magnification, 1);
    EXPECT_EQ(rec.NPTS[1], w->Data.Grid.GridCount);
    EXPECT_GT(rec.NPTS[1], full);
    // A Ctrl-click without a drag keeps the view.
    m.X = cx;
    m.Y = cy;
    w->PaintBox2.UserMouseDown(m);
    w->PaintBox2.UserMouseUp(m);
    EXPECT_FALSE(w->RestrictedView());
}

// The status bar names the value under the pointer and that of a picked point;
// the pick is ringed in the picture. The uniform figure is 1.00 m.r.d. at its centre,
// polar angle 0.
TEST_F(PlotterWindow, PointerAndPickShowTheirValue) {
    Window w;
    w.Open({flat});
    const Plot_Record& rec = w->Data.Plot();
    const int s = PlotSquare(w->PaintWidth(), w->PaintHeight());
    const int span = s - rec.MarginLeft - rec.MarginRight;
    forms::MouseEvent m;
    m.X =
        rec.MarginLeft + static_cast<int>(std::lround(-rec.GMinX / (rec.GMaxX - rec.GMinX) * span));
    m.Y = s - rec.MarginBottom -
          static_cast<int>(std::lround(-rec.GMinY / (rec.GMaxY - rec.GMinY) * span));
    w->PaintBox2.UserMouseMove(m);
    EXPECT_EQ(w->StatusBar1.PanelText(0).substr(0, 19), "1.00 m.r.d. at phi ");
    w->PaintBox2.UserMouseDown(m);
    w->PaintBox2.UserMouseUp(m);
    EXPECT_EQ(w->StatusBar1.PanelText(1).substr(0, 12), "picked 1.00 ");
    EXPECT_EQ(w->CurrentPicture().All<forms::PictureMarker>().size(), 1u);
    // Outside the plot area the text goes.
    m.X = m.Y = 1;
    w->PaintBox2.UserMouseMove(m);
    EXPECT_EQ(w->StatusBar1.PanelText(0), "");
}

// The rubber band follows the pointer inside the plot area while the Ctrl-drag lasts
// (the view draws it from Origin and MovePt); a band narrower than a few pixels
// changes no view.
TEST_F(PlotterWindow, RubberBandFollowsThePointerAndEndsWithTheDrag) {
    Window w;
    w.Open({sloped});
    forms::MouseEvent m;
    m.Ctrl = true;
    m.X = m.Y = 60;
    w->PaintBox2.UserMouseDown(m);
    EXPECT_TRUE(w->Drawing);
    m.X = m.Y = 100000; // beyond the plot area: the band stops at its edge
    w->PaintBox2.UserMouseMove(m);
    const Plot_Record& rec = w->Data.Plot();
    const int s = PlotSquare(w->PaintWidth(), w->PaintHeight());
    EXPECT_EQ(w->MovePt, (TPoint{s - rec.MarginRight, s - rec.MarginBottom}));
    EXPECT_EQ(w->Origin, (TPoint{60, 60}));
    m.X = m.Y = 61; // back near the start: nothing to zoom into
    w->PaintBox2.UserMouseMove(m);
    w->PaintBox2.UserMouseUp(m);
    EXPECT_FALSE(w->Drawing);
    EXPECT_FALSE(w->RestrictedView());
}

// Copy and "Save picture" hand the window's picture to the renderer; without one
// the user is told so.
TEST_F(PlotterWindow, PicturesGoThroughTheRenderer) {
    Window w;
    w.Open({sloped});
    w->Copytoclipboard1.UserClick();
    EXPECT_NE(w.out.str().find("no picture renderer"), std::string::npos);
    testing::RecordingRenderer renderer;
    w.ui.SetPictureRenderer(&renderer);
    w->Copytoclipboard1.UserClick();
    EXPECT_EQ(w.ui.ClipboardSvg(), "svg");
    ASSERT_EQ(renderer.Calls, 2);
    bool titled = false;
    for (const auto* t : renderer.Last.All<forms::PictureText>())
        titled |= t->Text.find("(100)  sloped.epf") != std::string::npos;
    EXPECT_TRUE(titled);
    w.ui.QueueFile({false, {dir.File("figure")}, 2});
    w->SavePicture1.UserClick();
    EXPECT_EQ(testing::ReadFile(dir.File("figure.svg")), "svg");
}

} // namespace
} // namespace kelvara::tarnwick
