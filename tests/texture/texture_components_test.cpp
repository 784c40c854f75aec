#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "support/cubic_cell.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/texture_components.hpp"

using namespace kelvara;
using namespace kelvara::texture;
namespace tt = kelvara::texture::testing;
using tt::BungeMatrix;
using tt::Matrix3;

namespace {

OrientationsRec CubicRecord() {
    OrientationsRec r;
    r.Cryst = kelvara::testing::CubicCell(3.6L);
    return r;
}

struct Line {
    Extended omega;
    std::string name;
    Extended phi1, PHI, phi2, value;
};

std::vector<Line> Parse(const std::string& text) {
    std::vector<Line> lines;
    for (const std::string& s : core::SplitLines(text)) {
        const auto f = core::SplitTabFields(s);
        EXPECT_EQ(f.size(), 6u) << s;
        if (f.size() != 6) continue;
        Line l;
        l.name = f[1];
        EXPECT_TRUE(core::TryParseNumber(f[0], l.omega) && core::TryParseNumber(f[2], l.phi1) &&
                    core::TryParseNumber(f[3], l.PHI) && core::TryParseNumber(f[4], l.phi2) &&
                    core::TryParseNumber(f[5], l.value))
            << s;
        lines.push_back(l);
    }
    return lines;
}

const TextureComponent* Component(const std::string& name) {
    for (const TextureComponent& c : TextureComponents)
        if (name == c.name) return &c;
    return nullptr;
}

// Independent of the symmetry code: g' is an equivalent of the component g_c when
// g' S g_c^t is a signed permutation (a cubic crystal operator) for one of the four
// orthorhombic sample operators S = diag(+-1, +-1, +-1) with det +1. The listed
// angles have one decimal, so entries within 0.01 of 0 or 1 count.
bool IsEquivalent(const Matrix3& g, const Matrix3& gc) {
    const int signs[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    for (const auto& s : signs) {
        bool permutation = true;
        for (int i = 0; i < 3 && permutation; ++i)
            for (int j = 0; j < 3 && permutation; ++j) {
                Extended m = 0;
                for (int k = 0; k < 3; ++k)
                    m += g.m[i][k] * s[k] * gc.m[j][k];
                permutation = std::fabs(m) < 0.01L || std::fabs(std::fabs(m) - 1) < 0.01L;
            }
        if (permutation) return true;
    }
    return false;
}

// Direction Z and (0 0 1): the fibre turns the cube orientation about Z, so the cube and
// the shear component (the cube turned by 45 degrees) both lie on it.
TEST(TextureComponents, WithoutODFEveryListedEquivalentIsOneWithValueOne) {
    OrientationsRec r = CubicRecord();
    ComponentSearch s;
    s.hkl = {{0, 0, 1}};
    s.window = 3;
    const std::string text = TextureComponentList(r, s);
    const std::vector<Line> lines = Parse(text);
    ASSERT_FALSE(lines.empty());
    std::set<std::string> names;
    std::set<long> shearTurns;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name + " at omega " + std::to_string(static_cast<double>(l.omega)));
        EXPECT_EQ(l.value, 1);
        const TextureComponent* c = Component(l.name);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(IsEquivalent(BungeMatrix(l.phi1, l.PHI, l.phi2),
                                 BungeMatrix(c->phi1, c->PHI, c->phi2)));
        // The (0 0 1) family lies along Z: row 3 of g (the crystal Z axis in sample
        // components) or another row is within the 3 x 3 degrees of the window of Z.
        const Matrix3 g = BungeMatrix(l.phi1, l.PHI, l.phi2);
        Extended best = 0;
        for (int i = 0; i < 3; ++i)
            best = std::max(best, std::fabs(g.m[i][2]));
        EXPECT_GT(best, std::cos(core::DegToRad(9)));
        names.insert(l.name);
        if (l.name == "shear ") shearTurns.insert(std::lround(static_cast<double>(l.omega * 10)));
    }
    EXPECT_EQ(names.count("cube  "), 1u);
    EXPECT_EQ(names.count("shear "), 1u);
    // The whole fibre is scanned: the shear component, 45 degrees from the cube, is met
    // at turns far beyond the first two steps.
    ASSERT_FALSE(shearTurns.empty());
    EXPECT_GT(*shearTurns.rbegin(), 25);
    EXPECT_GE(shearTurns.size(), 4u);
    // The plane normal of the last index permutation (24: signed (k, h, l) = (0, 0, -1)
    // or (0, 0, 1)) lies along Z.
    EXPECT_NEAR(std::sin(r.CrystPolAngles.psi), 0, 1e-15L);
}

// With an ODF the value is the ODF at the listed angles: the closed-form test ODF, to
// the interpolation of the 5-degree grid and the 2 decimals of the file.
TEST(TextureComponents, ValueIsTheODFAtTheEquivalent) {
    OrientationsRec r = CubicRecord();
    tt::FillBox(r, tt::CubicOrthoODF);
    ComponentSearch s;
    s.phi = core::DegToRad(30);
    s.psi = core::DegToRad(40);
    s.hkl = {{1, 1, 0}};
    s.window = 5;
    const std::vector<Line> lines = Parse(TextureComponentList(r, s));
    ASSERT_GT(lines.size(), 10u);
    for (const Line& l : lines)
        EXPECT_NEAR(l.value, tt::CubicOrthoODF(l.phi1, l.PHI, l.phi2), 0.02L) << l.name;
}

TEST(TextureComponents, TwoStepsOfTheFibreListOnlyTheirTurns) {
    OrientationsRec r = CubicRecord();
    ComponentSearch s;
    s.hkl = {{0, 0, 1}};
    s.fibreSteps = 2; // 0 and 180 degrees
    for (const Line& l : Parse(TextureComponentList(r, s)))
        EXPECT_TRUE(l.omega == 0 || l.omega == 180) << l.omega;
}

} // namespace
