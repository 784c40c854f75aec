// The double 6x6 kernel of the self-consistent fibre terms against the long-double
// tensors of FibreTerm, which it replaces in the textured means.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/random_tensors.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/cubic_fibre_record.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/fibre_frame_term.hpp"
#include "elasticity/grain_compliance.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;
using namespace kelvara::testing_records;

namespace {

using testutil::MaxAbs;

enum class Aggregate {
    Isotropic, // the self-consistent aggregate of iron
    Perturbed, // that plus a fifth of a random stiffness: triclinic, near the crystal's
    Random,    // a random stiffness: a grain far from its aggregate
};

struct FibreCase {
    const char* name;
    bool triclinicCrystal; // a random triclinic crystal instead of iron
    Aggregate aggregate;
    EllipsoidAxisLength axes;
    Extended psi_s, phi_s;
};

OrientationsRec RecordOf(const FibreCase& fc) {
    OrientationsRec rec = CubicRecord(Iron, 3, 2, 1, fc.psi_s, fc.phi_s);
    testutil::RandomSource random(21);
    if (fc.triclinicCrystal) {
        rec.Lr = random.Stiffness();
        rec.Cryst.SYS = core::symmetry::Triclinic;
    }
    if (fc.aggregate != Aggregate::Isotropic) {
        rec.L = fc.aggregate == Aggregate::Random
                    ? random.Stiffness()
                    : core::TensorAddScaled(rec.L, random.Stiffness(), 0.2L);
        rec.SYMMETRY = core::symmetry::Triclinic;
    }
    rec.AxisLength = fc.axes;
    UpdateEshelby(rec);
    rec.InvSym = core::inversion::General;
    return rec;
}

const FibreCase FibreCases[] = {
    {"iron, spheres", false, Aggregate::Isotropic, {1, 1, 1}, 0.6L, 0.4L},
    {"iron, needles", false, Aggregate::Isotropic, {1, 2, 5}, 1.1L, -0.7L},
    {"iron along the normal", false, Aggregate::Isotropic, {1, 1, 1}, 0, 0},
    {"triclinic crystal and aggregate, plates", true, Aggregate::Perturbed, {3, 2, 1}, 0.9L, 2.0L},
};

// Uneven weights over M turns, as an ODF gives them: the sum the kernel turns back into
// the sample frame must be the weighted sum of the long-double terms, for every model it
// serves. The rotated tensors round only in their turns; the tensors the self-consistent
// models invert are conditioned as in real aggregates (condition numbers 10-15), so
// double rounding leaves a few 1e-15 of the largest component; the kernel refuses those
// worse than 1e3, where it could reach 1e-13.
TEST(FibreFrameGrainTerm, WeightedSumsAreThoseOfTheTensorTerms) {
    for (const Integer code : {model::ModifiedVoigt, model::Reuss, model::Kroener,
                               model::InverseKroener, model::Hill, model::RotatedAggregate})
        for (const FibreCase& fc : FibreCases) {
            SCOPED_TRACE(testing::Message() << fc.name << ", code " << code);
            const OrientationsRec rec = RecordOf(fc);
            GrainComplianceSetup setup;
            ASSERT_TRUE(PrepareGrainCompliance(rec, code, setup));
            ASSERT_TRUE(FibreFrameGrainTerm::Serves(setup));
            const FibreFrameGrainTerm kernel(setup);
            constexpr int M = 24;
            std::vector<Extended> c;
            std::vector<core::Mandel6D> terms(M);
            Tensor4 expected;
            for (int j = 0; j < M; ++j) {
                const Extended lambda = 2 * core::Pi * j / M;
                c.push_back(0.2L + 0.3L * j * j / (M * M) + (j % 3 == 0 ? 0.5L : 0));
                ASSERT_TRUE(kernel.At(lambda, terms[j]));
                expected = core::TensorAddScaled(
                    expected, FibreTerm(setup, FibreOrientation(setup, lambda)), c.back());
            }
            const Tensor4 sum = kernel.SampleFrameSum(c, terms);
            const Extended tol = 1e-13L * MaxAbs(expected);
            for (int p = 0; p < 81; ++p)
                EXPECT_NEAR(sum.v[p], expected.v[p], tol) << "component " << p;
        }
}

// A random aggregate around flat grains makes X of some grains nearly singular
// (condition numbers above 2e4, where double could be off by 1e-12 of the term): the
// kernel refuses those grains and the mean keeps the long-double tensors.
TEST(FibreFrameGrainTerm, RefusesIllConditionedGrains) {
    const OrientationsRec rec =
        RecordOf({"random aggregate, plates", true, Aggregate::Random, {3, 2, 1}, 0.9L, 2.0L});
    GrainComplianceSetup setup;
    ASSERT_TRUE(PrepareGrainCompliance(rec, model::Kroener, setup));
    const FibreFrameGrainTerm kernel(setup);
    int refused = 0;
    for (int j = 0; j < 24; ++j) {
        core::Mandel6D term;
        if (!kernel.At(2 * core::Pi * j / 24, term)) ++refused;
    }
    EXPECT_GT(refused, 0);
}

TEST(FibreFrameGrainTerm, ServesTheModelsWithoutPolesWithTheGeneralInverseOnly) {
    OrientationsRec rec = CubicRecord(Iron, 2, 1, 1, 0.6L, 0.4L);
    struct Case {
        Integer code;
        Integer invSym;
        bool serves;
    };
    const Case cases[] = {
        {model::Kroener, core::inversion::General, true},
        {model::Kroener, core::inversion::Triclinic, true},
        {model::Kroener, core::inversion::Isotropic, false},
        {model::Kroener, core::inversion::Transverse, false},
        {model::Kroener, core::inversion::Orthotropic, false},
        {model::InverseKroener, core::inversion::General, true},
        {model::InverseKroener, core::inversion::Isotropic, false},
        {model::KroenerVariantA, core::inversion::General, false},
        {model::KroenerVariantB, core::inversion::General, false},
        {model::Reuss, core::inversion::General, true},
        {model::Reuss, core::inversion::Isotropic, true},
        {model::ModifiedVoigt, core::inversion::Isotropic, true},
        {model::Hill, core::inversion::Isotropic, true},
        {model::RotatedAggregate, core::inversion::Isotropic, true},
        {model::Voigt, core::inversion::General, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", inversion " << c.invSym);
        rec.InvSym = c.invSym;
        GrainComplianceSetup setup;
        ASSERT_TRUE(PrepareGrainCompliance(rec, c.code, setup));
        EXPECT_EQ(FibreFrameGrainTerm::Serves(setup), c.serves);
    }
}

} // namespace
