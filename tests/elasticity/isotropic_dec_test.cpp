#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/elastic_test_helpers.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "elasticity/macro_constants.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using namespace kelvara::testing_helpers;

namespace {

struct Reflection {
    Extended h, k, l;
};

// The record as the "Isotropic" tab prepares it: cubic cell a = 2.868, single-crystal
// stiffness and compliance, isotropic aggregate of E and nu with the Eshelby tensor
// of a sphere written from nu directly (Eshelby 1957) and its inverse.
OrientationsRec IsotropicTabRecord(const FloatVec& cij, Extended E, Extended nu, Reflection r) {
    OrientationsRec rec;
    rec.Lr = core::ExpandCijkl(cij);
    rec.Mr = rec.Lr;
    EXPECT_EQ(core::InvertTensor(rec.Mr, 1), core::InversionResult::Inverted);
    rec.Cryst.a = rec.Cryst.b = rec.Cryst.c = 2.868L;
    rec.Cryst.alpha = rec.Cryst.beta = rec.Cryst.gamma = core::Pi / 2;
    rec.Cryst.SYS = 1;
    crystallography::BuildCrystalData(rec.Cryst);
    rec.Cryst.AxisSetting = 1;
    rec.hkl = {{r.h, r.k, r.l}};
    rec.L = IsotropicStiffness(E, nu);
    rec.M = rec.L;
    EXPECT_EQ(core::InvertTensor(rec.M, 0), core::InversionResult::Inverted);
    const Extended d = 15 * (1 - nu);
    FloatVec s;
    s[1] = s[16] = s[21] = (7 - 5 * nu) / d;
    s[4] = s[6] = s[18] = (5 * nu - 1) / d;
    s[7] = s[12] = s[19] = (4 - 5 * nu) / d;
    rec.S = core::ExpandCijkl(s);
    rec.W = rec.S;
    EXPECT_EQ(core::InvertTensor(rec.W, 0), core::InversionResult::Inverted);
    rec.AxisLength = {3, 2, 1};
    rec.SamplePolAngles = {0.5L, 0.25L};
    return rec;
}

constexpr Reflection Reflections[] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 1, 1},
                                      {3, 1, 0}, {3, 2, 1}, {4, 2, 0}, {0.5L, 0, 1}};

} // namespace

TEST(DecFromCompliance, IsotropicComplianceGivesEngineeringConstants) {
    const Extended E = 200, nu = 0.28L;
    Tensor4 s = IsotropicStiffness(E, nu);
    EXPECT_EQ(core::InvertTensor(s, 0), core::InversionResult::Inverted);
    Extended s1 = 0, s2 = 0;
    DecFromCompliance(s, {{0.6L, 0, 0.8L}}, s1, s2);
    EXPECT_NEAR(s1, -nu / E, 1e-18L);
    EXPECT_NEAR(s2, (1 + nu) / E, 1e-18L);
}

// An isotropic crystal (C12 = C11 - 2 C44) is its own aggregate: every model gives
// s1 = -nu/E and 1/2 s2 = (1 + nu)/E of the crystal for every reflection.
TEST(CalcIsotropicDEC, IsotropicCrystalUnderEveryModel) {
    const Extended c11 = 250, c44 = 80, c12 = c11 - 2 * c44;
    // E and nu of the crystal: nu = C12/(C11 + C12), E = C44 * 2 (1 + nu).
    const Extended nu = c12 / (c11 + c12);
    const Extended E = 2 * c44 * (1 + nu);
    for (Integer code :
         {model::Voigt, model::Reuss, model::Hill, model::Kroener, model::InverseKroener}) {
        for (const Reflection& r : Reflections) {
            SCOPED_TRACE(ModelName(code) + " hkl " + std::to_string(double(r.h)) + " " +
                         std::to_string(double(r.k)) + " " + std::to_string(double(r.l)));
            OrientationsRec rec = IsotropicTabRecord(CubicVector(c11, c12, c44), E, nu, r);
            FloatVec v;
            ASSERT_TRUE(CalcIsotropicDEC(rec, v, code).ok());
            EXPECT_NEAR(rec.s1, -nu / E, 1e-17L);
            EXPECT_NEAR(rec.s2, (1 + nu) / E, 1e-17L);
        }
    }
}

// Closed form of the Reuss DECs of a cubic crystal:
// s1 = S12 + S0 G, 1/2 s2 = S11 - S12 - 3 S0 G, S0 = S11 - S12 - S44/2,
// G = (h2k2 + k2l2 + l2h2)/(h2 + k2 + l2)^2, S44 the engineering compliance 1/C44.
TEST(CalcIsotropicDEC, ReussMatchesCubicClosedForm) {
    const Extended c11 = 237, c12 = 141, c44 = 116;
    const Extended det = (c11 - c12) * (c11 + 2 * c12);
    const Extended S11 = (c11 + c12) / det, S12 = -c12 / det, S44 = 1 / c44;
    const Extended S0 = S11 - S12 - S44 / 2;
    for (const Reflection& r : Reflections) {
        SCOPED_TRACE(std::to_string(double(r.h)) + " " + std::to_string(double(r.k)) + " " +
                     std::to_string(double(r.l)));
        const Extended h2 = r.h * r.h, k2 = r.k * r.k, l2 = r.l * r.l;
        const Extended G = (h2 * k2 + k2 * l2 + l2 * h2) / ((h2 + k2 + l2) * (h2 + k2 + l2));
        OrientationsRec rec = IsotropicTabRecord(CubicVector(c11, c12, c44), 210, 0.3L, r);
        FloatVec v;
        ASSERT_TRUE(CalcIsotropicDEC(rec, v, model::Reuss).ok());
        EXPECT_NEAR(rec.s1, S12 + S0 * G, 1e-17L);
        EXPECT_NEAR(rec.s2, S11 - S12 - 3 * S0 * G, 1e-17L);
    }
}

// Iron, C11 = 237, C12 = 141, C44 = 116 GPa, aggregate E = 210 GPa, nu = 0.3, spherical
// grains: the DECs x 1000 (1e-6/MPa) with the 6 decimals the "Isotropic" tab shows.
// Reuss (211) and (200) follow from the closed form above (Reuss 1929) and Voigt, the
// same for every reflection, from the isotropic average of the stiffness; the Kroener
// and inverse Kroener values are recorded output of this program, kept so that a
// change of the self-consistent solution shows.
TEST(CalcIsotropicDEC, IronDECsWithSixDecimals) {
    struct Case {
        Integer code;
        Reflection r;
        Extended s1, s2;
    } cases[] = {
        {model::Kroener, {2, 1, 1}, -1.281409L, 5.762561L},
        {model::Kroener, {2, 0, 0}, -1.918172L, 7.672850L},
        {model::InverseKroener, {2, 1, 1}, -1.364044L, 6.005283L},
        {model::Reuss, {2, 1, 1}, -1.303381L, 5.836925L},
        {model::Reuss, {2, 0, 0}, -2.829961L, 10.416667L},
        {model::Voigt, {2, 1, 1}, -1.234616L, 5.630631L},
        {model::Voigt, {3, 2, 1}, -1.234616L, 5.630631L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModelName(c.code) + " " + std::to_string(double(c.r.h)) +
                     std::to_string(double(c.r.k)) + std::to_string(double(c.r.l)));
        OrientationsRec rec = IsotropicTabRecord(CubicVector(237, 141, 116), 210, 0.3L, c.r);
        FloatVec v;
        ASSERT_TRUE(CalcIsotropicDEC(rec, v, c.code).ok());
        EXPECT_NEAR(1000 * rec.s1, c.s1, 5e-7L); // half a unit of the 6th decimal
        EXPECT_NEAR(1000 * rec.s2, c.s2, 5e-7L);
    }
}

TEST(CalcIsotropicDEC, SetsRecordFieldsAndReturnsGrainCompliance) {
    OrientationsRec rec = IsotropicTabRecord(CubicVector(237, 141, 116), 210, 0.3L, {1, 1, 1});
    FloatVec v;
    ASSERT_TRUE(CalcIsotropicDEC(rec, v, model::Reuss).ok());
    EXPECT_EQ(rec.AxisLength.a, 1);
    EXPECT_EQ(rec.AxisLength.b, 1);
    EXPECT_EQ(rec.AxisLength.c, 1);
    EXPECT_EQ(rec.SamplePolAngles.phi, 0);
    EXPECT_EQ(rec.SamplePolAngles.psi, 0);
    // (111) normal: azimuth 45 degrees, polar angle arccos(1/sqrt 3).
    EXPECT_NEAR(rec.CrystPolAngles.phi, core::Pi / 4, 1e-17L);
    EXPECT_NEAR(rec.CrystPolAngles.psi, std::acos(1 / std::sqrt(3.0L)), 1e-17L);
    EXPECT_EQ(v, core::PackCijkl(rec.Mr)); // Reuss: the grain compliance is Mr
}

TEST(CalcIsotropicDEC, ModelsWithoutGrainComplianceSaySo) {
    for (Integer code : {5, 7, 8, 9, 10, 11, 12, 13, -1}) {
        SCOPED_TRACE(code);
        OrientationsRec rec = IsotropicTabRecord(CubicVector(237, 141, 116), 210, 0.3L, {2, 1, 1});
        rec.s1 = 1;
        FloatVec v;
        const DecResult result = CalcIsotropicDEC(rec, v, code);
        EXPECT_EQ(result.status, DecStatus::ModelNotAvailable);
        EXPECT_NE(result.message.find(ModelName(code)), std::string::npos) << result.message;
        EXPECT_TRUE(std::isnan(rec.s1));
        EXPECT_TRUE(std::isnan(rec.s2));
        EXPECT_TRUE(std::isnan(v[7]));
        EXPECT_EQ(rec.AxisLength.a, 3); // record untouched otherwise
    }
}

TEST(CalcIsotropicDEC, ReflectionWithoutNormalIsRefused) {
    OrientationsRec rec = IsotropicTabRecord(CubicVector(237, 141, 116), 210, 0.3L, {0, 0, 0});
    FloatVec v;
    const DecResult result = CalcIsotropicDEC(rec, v, model::Kroener);
    EXPECT_EQ(result.status, DecStatus::NoPlaneNormal);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(std::isnan(rec.s2));
}
