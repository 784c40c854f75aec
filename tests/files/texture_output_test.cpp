// Texture output files: each written layout read back (by our own readers where the
// layout is one of theirs, by a parse made here otherwise), the m.r.d. scale of the
// pole figures, the fibre files' orientations and stress factor shares against closed
// forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/text_lines.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "files/grain_list_file.hpp"
#include "files/lamda_fij_file.hpp"
#include "files/lamda_odf_file.hpp"
#include "files/odf_output_file.hpp"
#include "files/pole_figure_output.hpp"
#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_pole_figure.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/wts_reader.hpp"

using namespace kelvara;
using namespace kelvara::files;
using namespace kelvara::texture::testing;
using kelvara::texture::ODFPoleFigure;

namespace {

// Half a unit of the 5th decimal, with room for the binary representation of a tie.
constexpr Extended kHalfLastDecimal = 5.000001e-6L;

std::vector<std::string> LinesOf(const std::string& text) {
    return core::SplitLines(text);
}

Extended Number(const std::string& s) {
    Extended v = 0;
    EXPECT_TRUE(core::TryParseNumber(s, v)) << "'" << s << "'";
    return v;
}

// The record of the orthorhombic test ODF on the full grid.
const OrientationsRec& CubicOrthoStore() {
    static const OrientationsRec r = [] {
        OrientationsRec rec;
        FillBox(rec, CubicOrthoODF);
        rec.Cryst.SYS = 1;
        return rec;
    }();
    return r;
}

// Pole figure fields of a popLA text: 19 rings of 72 values from line 3.
std::vector<long> PopLAValues(const std::vector<std::string>& lines) {
    std::vector<long> v;
    for (int r = 0; r < 19; ++r)
        for (int line = 0; line < 4; ++line)
            for (int k = 0; k < 18; ++k)
                v.push_back(std::lround(Number(lines[2 + 4 * r + line].substr(1 + 4 * k, 4))));
    return v;
}

TEST(PoleFigureOutput, AUniformODFIsOneMRDEverywhereInBothLayouts) {
    // A uniform ODF has the pole density 1 m.r.d. in every direction (closed form): 100
    // in every field of both files and the title ratio 1.000, whether the record holds
    // no ODF or a store of ones.
    auto withStore = std::make_unique<OrientationsRec>();
    FillBox(*withStore, [](Extended, Extended, Extended) { return Extended(1); });
    const auto withoutODF = std::make_unique<OrientationsRec>();
    for (const OrientationsRec* rec : {withStore.get(), withoutODF.get()}) {
        SCOPED_TRACE(rec->UseODF ? "store of ones" : "no ODF");
        const ODFPoleFigure pf = texture::CalcODFPoleFigure(*rec, Rad(54.7356L), Rad(45));
        const auto lines = LinesOf(PopLAPoleFigureText(pf, {{1, 1, 1}}));
        ASSERT_EQ(lines.size(), 2u + 76u + 1u);
        EXPECT_EQ(lines[0], "pole figure generated from ODF max=1.000 m.r.d");
        EXPECT_EQ(lines[1], "(111)  5.0 90.0  5.0360.0 1 1 1 2 3  100    0");
        for (long v : PopLAValues(lines))
            ASSERT_EQ(v, 100);
        EXPECT_EQ(lines.back(), "");
        for (int r = 0; r < 19; ++r)
            EXPECT_EQ(lines[2 + 4 * r + 3].substr(73), "   0");
        const auto helming = LinesOf(HelmingPoleFigureText(pf));
        ASSERT_EQ(helming.size(), 19u * 9u);
        for (int r = 0; r < 19; ++r) {
            for (int line = 0; line < 8; ++line) {
                const std::string& l = helming[static_cast<std::size_t>(9 * r + line)];
                ASSERT_EQ(l.size(), 1u + 4u * (line < 7 ? 10u : 2u)) << l;
                for (std::size_t k = 1; k < l.size(); k += 4)
                    ASSERT_EQ(l.substr(k, 4), " 100");
            }
            EXPECT_EQ(helming[static_cast<std::size_t>(9 * r + 8)], "");
        }
    }
}

TEST(PoleFigureOutput, DensitiesBeyondTheFieldAreScaledWithANote) {
    // A made-up figure with a peak of 150 m.r.d. over a background of 1 (area-weighted
    // mean 1 before the peak is added at one point of the centre ring, whose band
    // holds 1 - cos 2.5 deg of the hemisphere, shared by 72 points).
    ODFPoleFigure pf;
    pf.density.assign(19 * 72, 1);
    const Extended peak = 150;
    pf.density[0] = peak;
    pf.mean = 1 + (peak - 1) * (1 - std::cos(Rad(2.5L))) / 72;
    pf.largest = peak;
    const PoleFigureScale s = ScaleForFields(pf);
    EXPECT_TRUE(s.scaled);
    EXPECT_FALSE(s.clipped);
    EXPECT_EQ(s.perMRD, static_cast<long>(std::floor(9999 * pf.mean / peak)));
    const auto lines = LinesOf(PopLAPoleFigureText(pf, {{2, 0, 0}}));
    EXPECT_NE(lines[0].find(", 1 m.r.d. = " + std::to_string(s.perMRD) + " max="),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1].substr(0, 5), "(200)");
    EXPECT_EQ(lines[1].substr(35, 5), core::FormatIntWidth(s.perMRD, 5));
    const auto values = PopLAValues(lines);
    EXPECT_EQ(values[0], std::lround(peak / pf.mean * s.perMRD));
    for (long v : values)
        EXPECT_LE(v, 9999);
    // Beyond 9999 m.r.d. nothing fits even at 1 per m.r.d.: clipped, and said so.
    pf.density[0] = pf.largest = 2e4L;
    const auto clipped = LinesOf(PopLAPoleFigureText(pf, {{2, 0, 0}}));
    EXPECT_NE(clipped[0].find("clipped at 9999"), std::string::npos) << clipped[0];
    EXPECT_EQ(PopLAValues(clipped)[0], 9999);
}

TEST(PoleFigureOutput, ReflectionFieldFollowsThePopLAHeader) {
    const struct {
        hklarray hkl;
        const char* field;
    } cases[] = {{{{1, 1, 1}}, "(111)"},
                 {{{2, 0, 0}}, "(200)"},
                 {{{1, -1, 2}}, "1-12 "},
                 {{{10, 12, -13}}, "1012-"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReflectionField(c.hkl), c.field);
}

TEST(ODFOutput, FourColumnsLoadAgainAsTheSameStore) {
    // The MTEX reader takes the file as our writer made it; every grid value comes back within
    // the rounding of its 5 decimals.
    TempFolder dir;
    const std::string file =
        dir.Write("odf.txt", ODFFileText(CubicOrthoStore(), ODFLayout::Columns));
    OrientationsRec back;
    back.Cryst.SYS = 1;
    const auto result = texture::LoadODFMTEX(file, back, texture::ExpandModeOperators,
                                             [](const std::string&) { return false; });
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(back.ODFNUMP, texture::ODFGridPoints);
    Extended worst = 0;
    for (int k = 0; k < texture::ODFGridPoints; ++k)
        worst = std::max(worst, std::fabs(back.ODF[static_cast<std::size_t>(k)] -
                                          CubicOrthoStore().ODF[static_cast<std::size_t>(k)]));
    EXPECT_LE(worst, kHalfLastDecimal);
}

TEST(ODFOutput, SectionLayoutsHoldTheStoredValuesInPlace) {
    const struct {
        ODFLayout layout;
        int sections;
    } cases[] = {{ODFLayout::Cube90, 19}, {ODFLayout::Box180, 37}};
    const OrientationsRec& r = CubicOrthoStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        const auto lines = LinesOf(ODFFileText(r, c.layout));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(19 * c.sections)); // 361, 703
        for (int i1 = 0; i1 < c.sections; ++i1)
            for (int iP = 0; iP <= 18; ++iP) {
                const std::string& line = lines[static_cast<std::size_t>(19 * i1 + iP)];
                ASSERT_EQ(line.size(), 1u + 19u * 8u);
                for (int i2 = 0; i2 <= 18; ++i2)
                    ASSERT_NEAR(Number(line.substr(1 + 8 * i2, 8)),
                                Stored(r, 5 * i1, 5 * iP, 5 * i2), kHalfLastDecimal);
            }
    }
}

// Trilinear interpolation (written out here) of the test ODF's values on the 5-degree
// grid, at angles in degrees.
Extended GridInterpolated(Extended phi1, Extended PHI, Extended phi2) {
    const Extended a[3] = {phi1, PHI, phi2};
    int i[3];
    Extended t[3];
    for (int d = 0; d < 3; ++d) {
        i[d] = std::min(static_cast<int>(std::floor(a[d] / 5)), 71);
        t[d] = a[d] / 5 - i[d];
    }
    Extended v = 0;
    for (int c = 0; c < 8; ++c) {
        Extended w = 1;
        int corner[3];
        for (int d = 0; d < 3; ++d) {
            const int up = (c >> d) & 1;
            w *= up ? t[d] : 1 - t[d];
            corner[d] = 5 * (i[d] + up);
        }
        v += w * CubicOrthoODF(corner[0], corner[1], corner[2]);
    }
    return v;
}

TEST(ODFOutput, CubeOrthoEquivalentsCarryTheValueOfTheirPoint) {
    // Each group lies in the 90-degree cube and the first is the point itself. An
    // equivalent on the grid holds the stored value there, one between grid points
    // (a three-fold axis takes grid points off the grid) the interpolation of the
    // grid values: checked against a trilinear interpolation made here, within the
    // rounding of the value (0.005) and the effect of rounding the angles to 0.05
    // degree (below 0.002 for this ODF, whose slope stays below 2 per radian).
    const OrientationsRec& r = CubicOrthoStore();
    const auto lines = LinesOf(ODFFileText(r, ODFLayout::CubeOrthoEquivalents));
    ASSERT_EQ(lines.size(), 19u * 19u * 19u);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto fields = core::SplitTabFields(lines[n]);
        ASSERT_EQ(fields.size() % 4, 1u) << lines[n]; // groups of four, closed by a TAB
        const Extended phi1 = Number(fields[0]), PHI = Number(fields[1]), phi2 = Number(fields[2]);
        const Extended value = Number(fields[3]);
        EXPECT_NEAR(value, Stored(r, int(phi1), int(PHI), int(phi2)), 0.005L);
        ASSERT_GE(fields.size(), 9u) << "the point itself is one of its equivalents";
        for (std::size_t g = 4; g + 4 <= fields.size(); g += 4) {
            for (int a = 0; a < 3; ++a)
                EXPECT_LE(Number(fields[g + a]), 90.0L);
            EXPECT_NEAR(
                Number(fields[g + 3]),
                GridInterpolated(Number(fields[g]), Number(fields[g + 1]), Number(fields[g + 2])),
                0.007L)
                << lines[n];
        }
        // The same orientation; at PHI = 0 only phi1 + phi2 is defined, and when that
        // exceeds 90 the first equivalent in the cube is the point turned by the
        // four-fold axis along Z (phi1 + phi2 less 90).
        EXPECT_NEAR(Number(fields[5]), PHI, 0.05L);
        if (PHI == 0) {
            EXPECT_NEAR(std::fmod(Number(fields[4]) + Number(fields[6]), 90),
                        std::fmod(phi1 + phi2, 90), 0.1L);
        } else {
            EXPECT_NEAR(Number(fields[4]), phi1, 0.05L);
            EXPECT_NEAR(Number(fields[6]), phi2, 0.05L);
        }
    }
}

TEST(GrainListOutput, WrittenListLoadsAsTheSameGrains) {
    GrainOrientations g;
    const Extended degrees[][4] = {
        {0, 0, 0, 1}, {359.99L, 180, 12.34L, 0.25L}, {45.5L, 54.74L, 270.01L, 42.1234L}};
    for (auto* v : {&g.phi1, &g.phi, &g.phi2, &g.weight})
        v->SetLength(3);
    for (std::size_t i = 0; i < 3; ++i) {
        g.phi1[i] = Rad(degrees[i][0]);
        g.phi[i] = Rad(degrees[i][1]);
        g.phi2[i] = Rad(degrees[i][2]);
        g.weight[i] = degrees[i][3];
    }
    TempFolder dir;
    const std::string file = dir.Write("g.wts", GrainListText(g, 3));
    OrientationsRec back;
    ASSERT_TRUE(texture::ReadWTSFile(file, back).Succeeded());
    ASSERT_EQ(back.GOrient.phi1.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(back.GOrient.phi1[i], g.phi1[i], Rad(0.005L));
        EXPECT_NEAR(back.GOrient.phi[i], g.phi[i], Rad(0.005L));
        EXPECT_NEAR(back.GOrient.phi2[i], g.phi2[i], Rad(0.005L));
        EXPECT_NEAR(back.GOrient.weight[i], g.weight[i], 5e-5L);
    }
    const auto lines = LinesOf(GrainListText(g, 3));
    EXPECT_EQ(lines[0],
              "popla style WTS file, random grain orientations #=3, weights taken from ODF");
    EXPECT_EQ(lines[4], "   0.00\t   0.00\t   0.00\t1.0000");
}

// The sample direction y (azimuth phi, tilt psi, degrees) in crystal components of the
// orientation (phi1, PHI, phi2): g y with the test's own Bunge matrix.
std::array<Extended, 3> CrystalDirection(Extended phi1, Extended PHI, Extended phi2, Extended phi,
                                         Extended psi) {
    const Matrix3 g = BungeMatrix(phi1, PHI, phi2);
    const Extended y[3] = {std::sin(Rad(psi)) * std::cos(Rad(phi)),
                           std::sin(Rad(psi)) * std::sin(Rad(phi)), std::cos(Rad(psi))};
    std::array<Extended, 3> h{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            h[static_cast<std::size_t>(i)] += g.m[i][j] * y[j];
    return h;
}

TEST(LamdaODFOutput, EveryOrientationPutsItsVariantIntoTheDirectionWithItsOwnValue) {
    // Cubic cell: the normal of (hkl) is hkl / |hkl|. Each written orientation must map
    // the sample direction onto its variant's normal (to the rounding of the angles to
    // 0.01 degree), and its value be the ODF at that orientation (the same angles).
    OrientationsRec rec = CubicOrthoStore();
    rec.Cryst = testing_records::CubicRecord(testing_records::Iron, 1, 1, 0).Cryst;
    const Extended phi = 30, psi = 40;
    const hklarray hkl{{1, 2, 3}};
    const auto lines =
        LinesOf(LamdaODFText(rec, Rad(psi), Rad(phi), hkl, 72, LamdaLayout::AllVariants));
    ASSERT_EQ(lines.size(), 1u + 73u + 1u);
    const auto header = core::SplitTabFields(lines[0]);
    ASSERT_EQ(header.size(), 1u + 24u * 4u + 1u);
    EXPECT_EQ(header[0], "lamda");
    Extended sums[24] = {};
    for (int c = 0; c <= 72; ++c) {
        const auto f = core::SplitTabFields(lines[static_cast<std::size_t>(1 + c)]);
        ASSERT_EQ(f.size(), header.size());
        EXPECT_NEAR(Number(f[0]), 5 * c, 0.005L);
        for (int v = 0; v < 24; ++v) {
            const std::string& indices = header[static_cast<std::size_t>(1 + 4 * v)];
            const Extended h = Number(indices.substr(0, 2)), k = Number(indices.substr(2, 2)),
                           l = Number(indices.substr(4, 2));
            const std::size_t at = static_cast<std::size_t>(1 + 4 * v);
            const Extended a1 = Number(f[at]), aP = Number(f[at + 1]), a2 = Number(f[at + 2]);
            const auto n = CrystalDirection(a1, aP, a2, phi, psi);
            const Extended norm = std::sqrt(h * h + k * k + l * l);
            EXPECT_NEAR(n[0], h / norm, 5e-4L);
            EXPECT_NEAR(n[1], k / norm, 5e-4L);
            EXPECT_NEAR(n[2], l / norm, 5e-4L);
            // 0.005 degrees of angle move the smooth test ODF by far less than 0.005.
            EXPECT_NEAR(Number(f[at + 3]), CubicOrthoODF(a1, aP, a2), 0.011L);
            sums[v] += Number(f[at + 3]);
        }
    }
    const auto last = core::SplitTabFields(lines.back());
    EXPECT_EQ(last[0], "sum");
    for (int v = 0; v < 24; ++v)
        EXPECT_NEAR(Number(last[static_cast<std::size_t>(1 + 4 * v)]), sums[v],
                    0.05L + 73 * 0.005L);

    const auto region =
        LinesOf(LamdaODFText(rec, Rad(psi), Rad(phi), hkl, 72, LamdaLayout::CubeOrthoRegion));
    ASSERT_FALSE(region.empty());
    for (const std::string& line : region) {
        const auto f = core::SplitTabFields(line);
        ASSERT_EQ(f.size(), 5u) << line;
        for (int a = 0; a < 3; ++a)
            EXPECT_LE(Number(f[static_cast<std::size_t>(a)]), 90.0L);
    }
}

TEST(LamdaFijOutput, SharesAverageToTheFibreMeanWithOrWithoutAnODF) {
    // Reuss model, cubic iron, no texture: the grains' F11 shares along the fibre
    // average (over the 144 turns, exact for a trigonometric polynomial of degree 4)
    // to F11 = s1 + 1/2 s2 n1^2 of the closed-form Reuss DECs; a store of ones is no
    // texture either and gives the same file.
    const Extended c11 = 237, c12 = 141, c44 = 116, h = 2, k = 1, l = 1;
    Extended s1 = 0, s2 = 0;
    testing_records::CubicReussDECs(c11, c12, c44, h, k, l, s1, s2);
    std::vector<FibreMeasurement> rows = {{"0", "45", 0, 45, {{h, k, l}}, 2},
                                          {"90", "30", 90, 30, {{h, k, l}}, 2}};
    OrientationsRec plain = testing_records::CubicRecord(testing_records::Iron, h, k, l);
    OrientationsRec ones = plain;
    FillBox(ones, [](Extended, Extended, Extended) { return Extended(1); });
    const LamdaFijText a = LamdaFijFileText(plain, rows, 144);
    const LamdaFijText b = LamdaFijFileText(ones, rows, 144);
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.text, b.text);
    const auto lines = LinesOf(a.text);
    ASSERT_EQ(lines.size(), 1u + 145u);
    EXPECT_EQ(lines[0], "lamda\tphi1\tphi\tphi2\tODF\t(0,45)\tphi1\tphi\tphi2\tODF\t(90,30)");
    for (std::size_t m = 0; m < rows.size(); ++m) {
        const Extended n1 = std::sin(Rad(rows[m].psi)) * std::cos(Rad(rows[m].phi));
        Extended mean = 0;
        for (int c = 0; c < 144; ++c)
            mean += Number(core::SplitTabFields(lines[static_cast<std::size_t>(1 + c)])[5 + 5 * m]);
        mean /= 144;
        EXPECT_NEAR(mean, 1000 * (s1 + s2 * n1 * n1), 1e-6L) << m;
    }
    // A model without a grain compliance (Vook-Witt) writes nothing and says which row.
    rows[1].code = 12;
    EXPECT_NE(LamdaFijFileText(plain, rows, 144).error.find("(90,30)"), std::string::npos);
}

} // namespace
