// The pole figure as a picture for a paper: a round disc at every size and turn, the
// sample axes labelled outside the rim, the figure alone at a chosen size, and colour
// maps whose lightness rises evenly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "forms/batch_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/plot_colour_map.hpp"
#include "tarnwick/plot_drawing.hpp"
#include "tarnwick/plot_update.hpp"
#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

using Window = testing::PlotterWindow;

struct Box {
    double Left = 1e300, Right = -1e300, Top = 1e300, Bottom = -1e300;
    void Add(const forms::PicturePoint& p) {
        Left = std::min(Left, p.X);
        Right = std::max(Right, p.X);
        Top = std::min(Top, p.Y);
        Bottom = std::max(Bottom, p.Y);
    }
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

// The rim: the one closed line of the picture through many points (the plot area's
// outline has four).
Box Rim(const forms::Picture& picture) {
    Box box;
    for (const forms::PicturePolyline* line : picture.All<forms::PicturePolyline>())
        if (line->Closed && line->Points.size() > 100)
            for (const auto& p : line->Points)
                box.Add(p);
    return box;
}

const forms::PictureText* Text(const forms::Picture& picture, const std::string& s) {
    for (const forms::PictureText* t : picture.All<forms::PictureText>())
        if (t->Text == s) return t;
    return nullptr;
}


TEST(FigurePicture, DiscIsRoundAtEverySizeAndTurnWithTheAxesLabelledOutside) {
    Window w;
    w.ui.QueueFile({false, {testing::Fixture("external/mtex/popla.epf")}, 0});
    w.form.OpenButton.UserClick();
    ASSERT_EQ(w.form.Data.RecordCount, 1) << w.out.str();
    const struct Turn {
        const char* Phi;
        const char* Chi;
    } turns[] = {{"0", "0"}, {"33", "0"}, {"-125", "20"}, {"10", "65"}};
    for (int size : {150, 437, 800, 1999}) {
        double diameter = -1;
        for (const Turn& t : turns) {
            SCOPED_TRACE(::testing::Message() << size << " px, phi " << t.Phi << ", chi " << t.Chi);
            w.Enter(w.form.RotatePFPhi, t.Phi);
            w.Enter(w.form.RotatePFChi, t.Chi);
            const forms::Picture picture = w.form.FigurePicture(size);
            // The figure alone: its square and the colour bar, nothing more.
            EXPECT_EQ(picture.Width, size + ColorBarSpace);
            EXPECT_EQ(picture.Height, size);
            const Box rim = Rim(picture);
            EXPECT_NEAR(rim.Width(), rim.Height(), 1.0);
            // The same disc whatever the turn.
            if (diameter < 0) diameter = rim.Width();
            EXPECT_NEAR(rim.Width(), diameter, 1e-9);
            EXPECT_GT(rim.Width(), 0.85 * (size - 20));
            // RD right of the rim at mid height, TD above it at mid width.
            const forms::PictureText* rd = Text(picture, "RD");
            const forms::PictureText* td = Text(picture, "TD");
            ASSERT_TRUE(rd && td);
            EXPECT_GT(rd->At.X, rim.Right);
            EXPECT_EQ(rd->Horizontal, forms::TextAlign::Start);
            EXPECT_NEAR(rd->At.Y, (rim.Top + rim.Bottom) / 2, 1);
            EXPECT_LT(td->At.Y, rim.Top);
            EXPECT_EQ(td->Vertical, forms::TextAlign::End);
            EXPECT_NEAR(td->At.X, (rim.Left + rim.Right) / 2, 1);
            // The colour bar right of the square, its ends labelled.
            const auto bars = picture.All<forms::PictureColorBar>();
            ASSERT_EQ(bars.size(), 1u);
            EXPECT_GE(bars[0]->Frame.Left, size);
            EXPECT_EQ(bars[0]->Ticks.front().Fraction, 0);
            EXPECT_EQ(bars[0]->Ticks.back().Fraction, 1);
        }
    }
}

// Relative luminance of an sRGB colour (IEC 61966-2-1): the lightness a reader sees.
double Luminance(TColor c) {
    auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

TEST(ColourMaps, ViridisAndGreysChangeLightnessMonotonicallyTheRainbowDoesNot) {
    auto steps = [](ColourMap map) {
        std::vector<double> l;
        for (int k = 0; k <= 64; ++k)
            l.push_back(Luminance(MapColor(map, k / 64.0L)));
        return l;
    };
    const std::vector<double> viridis = steps(ColourMap::Viridis);
    const std::vector<double> grey = steps(ColourMap::Greyscale);
    for (std::size_t k = 1; k < viridis.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(viridis[k], viridis[k - 1]);
        EXPECT_LT(grey[k], grey[k - 1]);
    }
    // The published ends of viridis.
    EXPECT_EQ(MapColor(ColourMap::Viridis, 0), (TColor{68, 1, 84}));
    EXPECT_EQ(MapColor(ColourMap::Viridis, 1), (TColor{253, 231, 37}));
    const TColor g = MapColor(ColourMap::Greyscale, 0.3L);
    EXPECT_TRUE(g.r == g.g && g.g == g.b);
    // The rainbow's lightness goes up and down again (yellow is lighter than red).
    const std::vector<double> rainbow = steps(ColourMap::Rainbow);
    EXPECT_GT(rainbow[48], rainbow[64]);
    EXPECT_EQ(MapColor(ColourMap::Rainbow, 0.5L), PoleFigureColor(512));
}

TEST(ColourMaps, ChosenMapColoursTheFigureAndItsBar) {
    Window w;
    w.ui.QueueFile({false, {testing::Fixture("external/mtex/popla.epf")}, 0});
    w.form.OpenButton.UserClick();
    w.form.ColourMapBox.UserSelect(1);
    const PlotterData& d = w.form.Data;
    const Plot_Record& rec = d.Plot();
    for (int j = 1; j <= rec.NPTS[1]; j += 97) {
        const Extended f =
            ScaleFraction(rec.PlotZ[j] / d.Mean, d.ScaleLow, d.ScaleHigh, false);
        ASSERT_EQ(rec.Colors[j], MapColor(ColourMap::Viridis, f)) << j;
    }
    const forms::Picture picture = w.form.FigurePicture(400);
    const auto bars = picture.All<forms::PictureColorBar>();
    ASSERT_EQ(bars.size(), 1u);
    const TColor top = MapColor(ColourMap::Viridis, 1020 / 1023.0L);
    EXPECT_EQ(bars[0]->Colors.back(), (forms::PictureColor{top.r, top.g, top.b}));
}

} // namespace
} // namespace kelvara::tarnwick
