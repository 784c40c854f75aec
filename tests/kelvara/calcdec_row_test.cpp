#include "kelvara/calcdec_row.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/angle_functions.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "elasticity/interaction_model.hpp"
#include "texture/average_grain_compliance.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::mainform;

namespace {

constexpr Integer Selected = 3; // the model code of the window's buttons

TEST(ParseReflectionCell, ReadsHklTheRowsModelAndTheGrainAxes) {
    using Axes = std::array<std::optional<Extended>, 3>;
    struct Case {
        const char* text;
        std::array<Extended, 3> hkl;
        Integer code;
        Axes axes;
        bool shapeGiven;
    } cases[] = {
        {"2 1 1", {2, 1, 1}, Selected, {}, false},
        {"  3 1 0 ", {3, 1, 0}, Selected, {}, false},
        {"2 0 0 6", {2, 0, 0}, 6, {}, false},
        {"-1 1.5 0 12 2 1 0.5", {-1, 1.5L, 0}, 12, {2, 1, 0.5L}, true},
        // A fourth word that is no whole number leaves the selected model.
        {"1 1 0 x", {1, 1, 0}, Selected, {}, false},
        {"1 1 0 2.5", {1, 1, 0}, Selected, {}, false},
        {"1 1 0 x 2 1 1", {1, 1, 0}, Selected, {2, 1, 1}, true},
        // Axes without c replace a and b but give no new shape.
        {"1 1 0 2 3 4", {1, 1, 0}, 2, {3, 4, std::nullopt}, false},
        {"1 1 0 2 3 y 5", {1, 1, 0}, 2, {3, std::nullopt, 5}, true},
        // (0 0 0) is read; that it has no lattice planes is the calculation's concern.
        {"0 0 0", {0, 0, 0}, Selected, {}, false},
        // Commas separate words as blanks do.
        {"2,1,1,6", {2, 1, 1}, 6, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ReflectionCell> cell = ParseReflectionCell(c.text, Selected);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->hkl, c.hkl);
        EXPECT_EQ(cell->code, c.code);
        EXPECT_EQ(cell->axes, c.axes);
        EXPECT_EQ(cell->ShapeGiven(), c.shapeGiven);
    }
}

TEST(ParseReflectionCell, RefusesACellWithoutThreeNumbers) {
    for (const char* text : {"", "   ", "2 1", "2 x 1", "h k l", "1 1 1e9999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseReflectionCell(text, Selected).has_value());
    }
}

// Cubic iron (C11 237, C12 141, C44 116 GPa) in its Kroener aggregate with spherical
// grains, as the click prepares the record.
OrientationsRec IronRecord() {
    return testing_records::CubicRecord(testing_records::Iron, 1, 0, 0);
}

ReflectionCell Cell(Extended h, Extended k, Extended l, Integer code) {
    ReflectionCell cell;
    cell.hkl = {h, k, l};
    cell.code = code;
    return cell;
}

// Without texture the DECs of the Reuss model are those of the closed form for cubic
// crystals, and the stress factors are F_ij = s1 d_ij + 1/2 s2 n_i n_j with each shear
// stress counted once: F23 = 2 (1/2 s2) n2 n3.
TEST(CalcRowFactors, UntexturedReussRowsFollowTheClosedForm) {
    struct Case {
        Extended h, k, l, psiDeg, phiDeg;
    } cases[] = {{2, 1, 1, 0, 0}, {2, 0, 0, 35, 20}, {3, 1, 0, 63, 135}, {1, 1, 1, 90, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << c.k << c.l << " psi " << c.psiDeg);
        Extended s1 = 0, s2 = 0;
        testing_records::CubicReussDECs(237, 141, 116, c.h, c.k, c.l, s1, s2);
        const Extended psi = core::DegToRad(c.psiDeg), phi = core::DegToRad(c.phiDeg);
        const Extended n[3] = {std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi),
                               std::cos(psi)};
        const Extended expected[6] = {s1 + s2 * n[0] * n[0], s1 + s2 * n[1] * n[1],
                                      s1 + s2 * n[2] * n[2], 2 * s2 * n[1] * n[2],
                                      2 * s2 * n[0] * n[2],  2 * s2 * n[0] * n[1]};
        OrientationsRec o = IronRecord();
        const RowResult row = CalcRowFactors(o, Cell(c.h, c.k, c.l, elasticity::model::Reuss),
                                             {.phi = core::Radians(phi), .psi = core::Radians(psi)},
                                             {10, false, true, 1});
        ASSERT_EQ(row.status, RowStatus::Calculated);
        ASSERT_TRUE(row.available) << row.message;
        // Rounding of a 6x6 inversion and a few rotations of values near 1e-3.
        const Extended tol = 1e-15L;
        EXPECT_NEAR(row.s1, s1, tol);
        EXPECT_NEAR(row.s2, s2, tol);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(row.F[k], expected[k], tol) << "column " << k;
        EXPECT_EQ(row.intensity, 1);
    }
}

// Rows the calculation refuses, each with what the window then shows.
TEST(CalcRowFactors, RefusedRowsSayWhy) {
    struct Case {
        const char* name;
        ReflectionCell cell;
        Integer intervals;
        bool useODF;
        RowStatus status;
        const char* messageStart;
    } cases[] = {
        {"(0 0 0)", Cell(0, 0, 0, elasticity::model::Reuss), 10, false, RowStatus::NoLatticePlanes,
         ""},
        {"no intervals with texture", Cell(2, 1, 1, elasticity::model::Kroener), 0, true,
         RowStatus::NoIntervals, texture::NoIntervalsMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrientationsRec o = IronRecord();
        if (c.useODF) texture::testing::FillBox(o, texture::testing::CubicOrthoODF);
        const RowResult row =
            CalcRowFactors(o, c.cell, {.phi = core::Radians(0.2L), .psi = core::Radians(0.3L)},
                           {c.intervals, c.useODF, true, 1});
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.message.rfind(c.messageStart, 0), 0u) << row.message;
    }
}

// Axes given in the cell replace the grain shape: an axis of 0 is refused with the
// shape's message before anything is computed; a prolate grain changes the Kroener
// DECs, which the sphere gives again when the cell names it.
TEST(CalcRowFactors, TheCellsGrainShapeIsUsedAndChecked) {
    OrientationsRec o = IronRecord();
    ReflectionCell flat = Cell(2, 1, 1, elasticity::model::Kroener);
    flat.axes = {1, 1, 0};
    const RowResult refused = CalcRowFactors(
        o, flat, {.phi = core::Radians(0.2L), .psi = core::Radians(0.3L)}, {10, false, true, 1});
    EXPECT_EQ(refused.status, RowStatus::BadGrainShape);
    EXPECT_FALSE(refused.message.empty());

    ReflectionCell sphere = Cell(2, 1, 1, elasticity::model::Kroener);
    sphere.axes = {1, 1, 1};
    ReflectionCell needle = sphere;
    needle.axes = {1, 1, 5};
    OrientationsRec a = IronRecord(), b = IronRecord();
    const RowResult round = CalcRowFactors(
        a, sphere, {.phi = core::Radians(0.2L), .psi = core::Radians(0.3L)}, {10, false, true, 1});
    const RowResult longGrain = CalcRowFactors(
        b, needle, {.phi = core::Radians(0.2L), .psi = core::Radians(0.3L)}, {10, false, true, 1});
    ASSERT_EQ(round.status, RowStatus::Calculated);
    ASSERT_EQ(longGrain.status, RowStatus::Calculated);
    EXPECT_GT(std::fabs(longGrain.s2 - round.s2), 1e-6L * std::fabs(round.s2));
}

// A row's result is a function of the set-up and the row alone: the row (2 1 1),
// Kroener, phi 0, psi 45, computed after a row of needles (axes 1 1 5) equals the same
// row computed first, with and without a texture, and the set-up is left as it was.
TEST(CalcRowFactors, ARowDoesNotDependOnTheRowsBeforeIt) {
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "untextured");
        OrientationsRec o = IronRecord();
        if (textured) texture::testing::FillBox(o, texture::testing::CubicOrthoODF);
        const RowSettings settings{10, textured, true, 1};
        const ReflectionCell plain = Cell(2, 1, 1, elasticity::model::Kroener);
        ReflectionCell needle = plain;
        needle.axes = {1, 1, 5};
        const Extended psi = core::DegToRad(45);
        const RowResult first = CalcRowFactors(
            o, plain, {.phi = core::Radians(0), .psi = core::Radians(psi)}, settings);
        const Tensor4 W = o.W;
        const RowResult needles = CalcRowFactors(
            o, needle, {.phi = core::Radians(0), .psi = core::Radians(psi)}, settings);
        const RowResult after = CalcRowFactors(
            o, plain, {.phi = core::Radians(0), .psi = core::Radians(psi)}, settings);
        ASSERT_TRUE(first.available && needles.available && after.available);
        // The needles differ from the spheres, and leave nothing behind.
        EXPECT_GT(std::fabs(needles.F[0] - first.F[0]), 1e-3L * std::fabs(first.F[0]));
        EXPECT_EQ(after.F, first.F);
        EXPECT_EQ(after.s1, first.s1);
        EXPECT_EQ(after.s2, first.s2);
        EXPECT_EQ(o.W, W);
        EXPECT_EQ(o.AxisLength.c, 1);
    }
}

TEST(FormatRowResult, ThousandTimesTheFactorWithSixDecimalsOrNotAvailable) {
    RowResult row;
    row.F = {{1.2345e-3L, -7.5e-4L, 0, 2e-6L, 1e-2L, -3.25e-3L}};
    row.s1 = -1.25e-3L;
    row.s2 = 5.5e-3L;
    row.intensity = 2.5L;
    const RowTexts texts = FormatRowResult(row);
    const std::array<std::string, 6> F = {"1.234500", "-0.750000", "0.000000",
                                          "0.002000", "10.000000", "-3.250000"};
    EXPECT_EQ(texts.F, F);
    EXPECT_EQ(texts.s1, "-1.250000");
    EXPECT_EQ(texts.s2, "5.500000");
    EXPECT_EQ(texts.intensity, "2.50");

    row.available = false;
    const RowTexts none = FormatRowResult(row);
    for (const std::string& text : none.F)
        EXPECT_EQ(text, NotAvailableText);
    EXPECT_EQ(none.s1, NotAvailableText);
    EXPECT_EQ(none.s2, NotAvailableText);
    EXPECT_EQ(none.intensity, "2.50");
}

} // namespace
