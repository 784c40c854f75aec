#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/angle_functions.hpp"
#include "core/random_tensors.hpp"
#include "crystallography/axis_angle.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/matrix_helpers.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "texture/component_volume_fractions.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace {

Tensor2 Matrix(const NamedComponent& c) {
    return crystallography::EulerMatrix(core::DegToRad(c.phi1), core::DegToRad(c.PHI),
                                        core::DegToRad(c.phi2));
}

// A grain list of the given orientations (sample to crystal), weight 1 each.
GrainOrientations Grains(const std::vector<Tensor2>& g) {
    GrainOrientations grains;
    for (DataVector* v : {&grains.phi1, &grains.phi, &grains.phi2, &grains.weight})
        v->SetLength(g.size());
    for (std::size_t j = 0; j < g.size(); ++j) {
        const EulerAnglesRec e = crystallography::EulerFromMatrix(g[j]);
        grains.phi1[j] = e.phi1, grains.phi[j] = e.phi, grains.phi2[j] = e.phi2;
        grains.weight[j] = 1;
    }
    return grains;
}

} // namespace

// A uniform ODF (no ODF in use) gives every component 24 balls of radius w about its cubic
// equivalents, each (w - sin w) / pi of orientation space. The ball rule is exact for a
// constant; orientation space comes from Simpson's rule on 5-degree intervals, whose error
// for sin PHI is below 1e-7.
TEST(OdfComponentFractions, UniformOdfGivesEachComponentItsShareOfOrientationSpace) {
    const auto components = RollingComponents();
    for (Extended degrees : {5.0L, 15.0L, 30.0L}) {
        SCOPED_TRACE(degrees);
        const Extended w = core::DegToRad(degrees);
        const Extended share = 100 * 24 * (w - std::sin(w)) / core::Pi;
        const std::vector<Extended> percent =
            OdfComponentFractions(OrientationsRec{}, components, w);
        ASSERT_EQ(percent.size(), components.size());
        for (Extended p : percent)
            EXPECT_NEAR(p / share, 1, 1e-6L);
    }
}

// The cubic misorientation of an orientation and a turn of it by w about any axis is w
// (below 45 degrees no equivalent comes closer); that of an equivalent C g is 0.
TEST(CubicMisorientation, IsTheTurnBetweenTheClosestEquivalents) {
    testutil::RandomSource random(3);
    for (int trial = 0; trial < 20; ++trial) {
        const Tensor2 g = random.Rotation();
        const Extended w = random.Uniform(0.01L, core::DegToRad(44));
        Tensor1 axis{{random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1)}};
        const Extended norm = std::sqrt(axis(1) * axis(1) + axis(2) * axis(2) + axis(3) * axis(3));
        for (auto& x : axis.v)
            x /= norm;
        const Tensor2 turned = testmat::Mul(crystallography::AxisAngleMatrix(axis, w), g);
        EXPECT_NEAR(CubicMisorientation(turned, g), w, 1e-15L);
        EXPECT_NEAR(
            CubicMisorientation(testmat::Mul(crystallography::CubicOps[trial % 24], turned), g), w,
            1e-15L);
    }
}

// A single-orientation texture is all its own component: the component itself and its
// cubic equivalents count 100 %; a grain turned by 10 degrees counts within 15 degrees and
// not within 5.
TEST(GrainComponentFractions, ASingleOrientationIsAllItsComponent) {
    const auto components = RollingComponents();
    const Extended spread = core::DegToRad(DefaultComponentSpread);
    for (std::size_t c = 0; c < components.size(); ++c) {
        SCOPED_TRACE(components[c].name);
        const Tensor2 g = Matrix(components[c]);
        const std::vector<Extended> own = GrainComponentFractions(Grains({g}), components, spread);
        EXPECT_EQ(own[c], 100);
        const std::vector<Extended> equivalent = GrainComponentFractions(
            Grains({testmat::Mul(crystallography::CubicOps[7], g)}), components, spread);
        EXPECT_EQ(equivalent[c], 100);
        const Tensor2 turned = testmat::Mul(
            crystallography::AxisAngleMatrix({{0, 0.6L, 0.8L}}, core::DegToRad(10)), g);
        EXPECT_EQ(GrainComponentFractions(Grains({turned}), components, spread)[c], 100);
        EXPECT_EQ(GrainComponentFractions(Grains({turned}), components, core::DegToRad(5))[c], 0);
    }
}

// Half the weight on Goss and half on Cube: 50 % each, nothing for the others.
TEST(GrainComponentFractions, WeighsTheGrains) {
    const auto components = RollingComponents(); // Copper, Brass, S, Goss, Cube
    const std::vector<Extended> percent =
        GrainComponentFractions(Grains({Matrix(components[3]), Matrix(components[4])}), components,
                                core::DegToRad(DefaultComponentSpread));
    EXPECT_EQ(percent[3], 50);
    EXPECT_EQ(percent[4], 50);
    EXPECT_EQ(percent[0] + percent[1] + percent[2], 0);
}

TEST(ComponentFractionsText, NamesTheMeasureAndListsTheComponents) {
    const auto components = RollingComponents();
    const std::string text =
        ComponentFractionsText(components, {1, 2, 3, 4, 5}, 15, "the ODF in use");
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "# volume fraction (%) within 15.0 degrees of each component, cubic crystal "
              "symmetry, the ODF in use");
    EXPECT_NE(text.find("Copper\t   90.0\t   35.0\t   45.0\t    1.000\n"), std::string::npos);
    EXPECT_NE(text.find("Cube\t    0.0\t    0.0\t    0.0\t    5.000\n"), std::string::npos);
}
