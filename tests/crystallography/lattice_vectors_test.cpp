#include <gtest/gtest.h>

#include <cmath>

#include "cell_fixtures.hpp"
#include "core/angle_functions.hpp"
#include "crystallography/lattice_vectors.hpp"
#include "crystallography/unit_cell.hpp"
#include "matrix_helpers.hpp"

using namespace kelvara;
using namespace kelvara::crystallography;
using namespace kelvara::testcells;
using namespace kelvara::testmat;

namespace {

const Tensor1 kVectors[] = {{{1, 0, 0}},  {{0, 1, 0}},  {{0, 0, 1}},    {{1, 1, 0}},
                            {{1, -2, 3}}, {{-2, 1, 1}}, {{0.5L, 0, -1}}};

} // namespace

// Every lattice operation against the same quantity computed with Cartesian vectors
// B (u, v, w) of the cell matrix, in every frame setting.
TEST(LatticeVectors, AgreeWithCartesianVectorsOfEveryCellMatrix) {
    CrystalData (*cells[])(Integer) = {Hexagonal, Monoclinic, Triclinic};
    for (auto make : cells)
        for (Integer setting = 0; setting <= 2; ++setting) {
            CrystalData cell = make(setting);
            ASSERT_EQ(BuildCrystalData(cell), CellStatus::Valid);
            for (const auto& p : kVectors)
                for (const auto& q : kVectors) {
                    SCOPED_TRACE(testing::Message()
                                 << "a=" << static_cast<double>(cell.a) << " setting " << setting);
                    const Tensor1 P = Apply(cell.BMatrix, p), Q = Apply(cell.BMatrix, q);
                    const Extended scale = 100; // squared lengths up to ~ 100
                    EXPECT_NEAR(LatticeLength(cell, p), std::sqrt(Dot(P, P)), kRel * 10);
                    EXPECT_NEAR(LatticeDot(cell, p, q), Dot(P, Q), kRel * scale);
                    const Tensor1 cross = Apply(cell.BMatrix, LatticeCross(cell, p, q));
                    EXPECT_LT(MaxDiff(cross, Cross(P, Q)), kRel * scale * 10);
                    // The angle is ill-conditioned only near 0 and pi (parallel pairs).
                    EXPECT_NEAR(LatticeAngle(cell, p, q), core::VectorAngle(P, Q), 1e-9L);
                    EXPECT_LT(MaxDiff(LatticeToCartesian(cell, p(1), p(2), p(3)), P), kRel * 10);
                }
        }
}

TEST(LatticeVectors, ZeroVectorHasLengthZeroAndAngleZero) {
    CrystalData cell = Triclinic();
    BuildCrystalData(cell);
    const Tensor1 zero{{0, 0, 0}};
    EXPECT_EQ(LatticeLength(cell, zero), 0);
    EXPECT_EQ(LatticeAngle(cell, zero, Tensor1{{1, 2, 3}}), 0);
    EXPECT_EQ(LatticeAngle(cell, Tensor1{{1, 2, 3}}, zero), 0);
}

TEST(LatticeToCartesian, WorkedHexagonalAndMonoclinicValues) {
    const Extended a = 2.95L, s60 = std::sqrt(3.0L) / 2;
    struct Case {
        Integer setting;
        Tensor1 expected; // a along X in settings 0 and 1; in setting 2 a makes 30
                          // degrees with a* = X: (a cos 30, -a sin 30, 0)
    } cases[] = {{0, {{a, 0, 0}}}, {1, {{a, 0, 0}}}, {2, {{a * s60, -a / 2, 0}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_LT(MaxDiff(LatticeToCartesian(Hexagonal(c.setting), 1, 0, 0), c.expected), kRel * 4);
    }
    // Monoclinic beta = 100 degrees, setting 1: (a sin beta, 0, a cos beta).
    const CrystalData m = Monoclinic(1);
    const Tensor1 expected{{m.a * std::sin(m.beta), 0, m.a * std::cos(m.beta)}};
    EXPECT_LT(MaxDiff(LatticeToCartesian(m, 1, 0, 0), expected), kRel * 8);
}
