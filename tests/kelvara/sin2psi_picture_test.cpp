#include "kelvara/sin2psi_picture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace kelvara;
using namespace kelvara::mainform;
using kelvara::forms::MarkerShape;
using kelvara::forms::PictureMarker;
using kelvara::forms::PicturePolyline;
using kelvara::forms::PictureText;

namespace {

Sin2PsiPoint Point(int row, Extended psi, Extended d, Extended sigma, Extended dCalc) {
    const Extended s = std::sin(psi * 3.14159265358979323846L / 180);
    return {row, psi, s * s, d, sigma, dCalc};
}

// Two azimuths; at phi = 0 the two signs of psi split (d_calc differs for +/-psi).
Sin2PsiPlotData SplitDataset() {
    Sin2PsiPlotData data;
    data.label = std::string("A");
    data.series = {
        {0,
         {Point(1, -45, 1.27520L, 0.0001L, 1.27518L), Point(2, -20, 1.27505L, 0.0001L, 1.27506L),
          Point(3, 0, 1.27500L, 0.0001L, 1.27500L), Point(4, 20, 1.27511L, 0.0001L, 1.27512L),
          Point(5, 45, 1.27540L, 0.0001L, 1.27542L)}},
        {90,
         {Point(6, 0, 1.27500L, 0.0001L, 1.27500L), Point(7, 45, 1.27460L, 0.0002L, 1.27461L)}}};
    return data;
}

} // namespace

// Every measurement is one marker in the d panel (and one in the residual panel) whose
// shape tells the sign of psi and whose colour its azimuth; the markers of the d panel
// lie on one affine map (sin^2 psi, d) -> (x, y) with y growing downwards.
TEST(Sin2PsiPicture, MarkersPlaceEveryMeasurement) {
    const Sin2PsiPlotData data = SplitDataset();
    const forms::Picture pic = Sin2PsiPicture(data, 640, 480);
    std::vector<const PictureMarker*> markers;
    for (const PictureMarker* m : pic.All<PictureMarker>())
        if (m->Clipped) markers.push_back(m); // the legend's markers are not clipped
    ASSERT_EQ(markers.size(), 2u * 7u);

    // Each measurement draws its d marker, then its residual marker; the residual
    // panel lies below the d panel.
    std::vector<const PictureMarker*> top, residual;
    for (std::size_t i = 0; i < markers.size(); ++i)
        (i % 2 == 0 ? top : residual).push_back(markers[i]);
    for (const PictureMarker* r : residual)
        for (const PictureMarker* t : top)
            EXPECT_GT(r->At.Y, t->At.Y);

    // The map from two points of phi = 0, checked on every other point.
    const Sin2PsiPoint& p0 = data.series[0].points[2];
    const Sin2PsiPoint& p1 = data.series[0].points[4];
    const PictureMarker* m0 = top[2];
    const PictureMarker* m1 = top[4];
    const double ax = (m1->At.X - m0->At.X) / double(p1.sin2psi - p0.sin2psi);
    const double ay = (m1->At.Y - m0->At.Y) / double(p1.d - p0.d);
    EXPECT_GT(ax, 0);
    EXPECT_LT(ay, 0) << "larger d is higher up";
    std::size_t k = 0;
    for (std::size_t s = 0; s < data.series.size(); ++s)
        for (const Sin2PsiPoint& p : data.series[s].points) {
            SCOPED_TRACE(testing::Message() << "row " << p.row);
            const forms::PicturePoint expected{m0->At.X + ax * double(p.sin2psi - p0.sin2psi),
                                               m0->At.Y + ay * double(p.d - p0.d)};
            const PictureMarker* m = top[k++];
            EXPECT_NEAR(m->At.X, expected.X, 1e-6);
            EXPECT_NEAR(m->At.Y, expected.Y, 1e-6);
            EXPECT_EQ(m->Shape, p.psi < 0 ? MarkerShape::Square : MarkerShape::Circle);
            EXPECT_EQ(m->Filled, p.psi >= 0);
            EXPECT_EQ(m->Pen, AzimuthColor(s));
        }
    EXPECT_NE(AzimuthColor(0), AzimuthColor(1));
}

// The d_calc lines: one per azimuth and sign of psi with at least two points, through
// the d_calc values in order of sin^2(psi) (psi = 0 starts both branches).
TEST(Sin2PsiPicture, CalcLinesPerBranch) {
    const forms::Picture pic = Sin2PsiPicture(SplitDataset(), 640, 480);
    std::vector<const PicturePolyline*> lines;
    for (const PicturePolyline* l : pic.All<PicturePolyline>())
        if (l->Clipped && l->Width == 1.5) lines.push_back(l);
    // phi = 0: psi >= 0 (3 points), psi <= 0 (3 points); phi = 90: psi >= 0 (2 points).
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->Points.size(), 3u);
    EXPECT_EQ(lines[1]->Points.size(), 3u);
    EXPECT_EQ(lines[0]->Points.front(), lines[1]->Points.front());
    EXPECT_EQ(lines[2]->Points.size(), 2u);
    EXPECT_EQ(lines[2]->Pen, AzimuthColor(1));
    for (const PicturePolyline* l : lines)
        for (std::size_t i = 1; i < l->Points.size(); ++i)
            EXPECT_GT(l->Points[i].X, l->Points[i - 1].X);
    // The two branches of phi = 0 end at the same abscissa (|psi| = 45) at different d_calc.
    EXPECT_DOUBLE_EQ(lines[0]->Points.back().X, lines[1]->Points.back().X);
    EXPECT_NE(lines[0]->Points.back().Y, lines[1]->Points.back().Y);
}

// Titles and legend name the dataset and the azimuths; no data says so.
TEST(Sin2PsiPicture, TextsAndEmptyDataset) {
    std::set<std::string> texts;
    const forms::Picture pic = Sin2PsiPicture(SplitDataset(), 640, 480);
    for (const PictureText* t : pic.All<PictureText>())
        texts.insert(t->Text);
    for (const char* expected : {"Dataset A", "phi = 0°", "phi = 90°", "sin²ψ", "psi < 0"})
        EXPECT_TRUE(texts.count(expected)) << expected;

    const forms::Picture empty = Sin2PsiPicture(Sin2PsiPlotData{}, 300, 200);
    EXPECT_TRUE(empty.All<PictureMarker>().empty());
    bool said = false;
    for (const PictureText* t : empty.All<PictureText>())
        said = said || t->Text == "No measurements to plot";
    EXPECT_TRUE(said);
}
