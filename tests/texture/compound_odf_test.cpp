#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/angle_functions.hpp"
#include "texture/compound_odf.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/popla_odf_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;

namespace tt = kelvara::texture::testing;

namespace {

// A popLA ODF as "Load ODF" reads it into a record of a cubic cell.
OrientationsRec Loaded(const std::string& fixture) {
    OrientationsRec r;
    r.Cryst.SYS = 1;
    EXPECT_TRUE(ReadPopLAODF(tt::Fixture(fixture), r, ExpandModeOperators).Succeeded());
    return r;
}

const OrientationsRec& Copper() {
    static const OrientationsRec r = Loaded("external/lanl-vpsc/Cu_roll.SOD");
    return r;
}
const OrientationsRec& Zirconium() {
    static const OrientationsRec r = Loaded("external/lanl-vpsc/ZrTTC300.sod");
    return r;
}

// The working record with Copper's store (a private copy) and the given singles.
OrientationsRec Working(const std::vector<const OrientationsRec*>& singles) {
    OrientationsRec w = Copper();
    w.ODF.Detach();
    for (std::size_t s = 0; s < singles.size(); ++s) {
        OrientationsRec source = *singles[s];
        EXPECT_TRUE(KeepSingleODF(source, static_cast<int>(s)));
        w.SingleODFs[s] = source.SingleODFs[s];
    }
    return w;
}

// Within a few roundings of the long double products.
void ExpectClose(Extended got, Extended want, long p) {
    ASSERT_NEAR(got, want, 8 * std::numeric_limits<Extended>::epsilon() * (1 + std::fabs(want)))
        << "grid index " << p;
}

TEST(CompoundODF, OneODFOrTwoCopiesOfItGiveItBack) {
    const OrientationsRec& cu = Copper();
    for (const std::vector<Extended>& weights :
         {std::vector<Extended>{7}, std::vector<Extended>{1, 3}}) {
        OrientationsRec w = Working(std::vector<const OrientationsRec*>(weights.size(), &cu));
        ASSERT_TRUE(BuildCompoundODF(w, weights).built());
        for (long p = 0; p < cu.ODFNUMP; ++p)
            ExpectClose(w.ODF[p], cu.ODF[p], p);
    }
}

// Weights 1 and 3 (or 2 and 6) give 0.25 x first + 0.75 x second at every point; with
// weights w and 1 - w the compound is linear in w.
TEST(CompoundODF, WeightedMeanOfTwoODFs) {
    const OrientationsRec& a = Copper();
    const OrientationsRec& b = Zirconium();
    for (const std::vector<Extended>& weights :
         {std::vector<Extended>{1, 3}, std::vector<Extended>{2, 6}}) {
        OrientationsRec w = Working({&a, &b});
        ASSERT_TRUE(BuildCompoundODF(w, weights).built());
        for (long p = 0; p < a.ODFNUMP; ++p)
            ExpectClose(w.ODF[p], 0.25L * a.ODF[p] + 0.75L * b.ODF[p], p);
        EXPECT_EQ(w.ODFWeight[1], weights[0]);
        EXPECT_EQ(w.ODFWeight[2], weights[1]);
    }
    std::vector<OrientationsRec> at;
    for (Extended x : {0.0L, 0.3L, 1.0L}) {
        at.push_back(Working({&a, &b}));
        ASSERT_TRUE(BuildCompoundODF(at.back(), {x, 1 - x}).built());
    }
    for (long p = 0; p < a.ODFNUMP; p += 997)
        ExpectClose(at[1].ODF[p], 0.3L * at[2].ODF[p] + 0.7L * at[0].ODF[p], p);
}

// The mean goes into a new array: a holder of the old one (a copy of the record made
// before) keeps its values; grid angles and limits stay.
TEST(CompoundODF, ReplacesTheStoreOnlyWhenComplete) {
    OrientationsRec w = Working({&Copper(), &Zirconium()});
    const DataVector before = w.ODF;
    const Extended old = before[GridIndex(10, 10, 10)];
    ASSERT_TRUE(BuildCompoundODF(w, {1, 1}).built());
    EXPECT_FALSE(w.ODF.SharesWith(before));
    EXPECT_EQ(before[GridIndex(10, 10, 10)], old);
    EXPECT_EQ(w.ODFNUMP, Copper().ODFNUMP);
    EXPECT_TRUE(w.UseODF);
    EXPECT_TRUE(w.phi.SharesWith(Copper().phi));
}

struct Refusal {
    std::vector<Extended> weights;
    CompoundStatus status;
};
const Refusal kRefusals[] = {
    {{}, CompoundStatus::NoSingles},
    {{0, 0}, CompoundStatus::ZeroSum},
    {{1, -1}, CompoundStatus::NegativeWeight},
    {{-1, 3}, CompoundStatus::NegativeWeight},
    {{1, 1, 1}, CompoundStatus::MissingSingle},
};

TEST(CompoundODF, RefusedWeightsLeaveTheStore) {
    for (const Refusal& c : kRefusals) {
        OrientationsRec w = Working({&Copper(), &Zirconium()});
        const DataVector before = w.ODF;
        const CompoundResult result = BuildCompoundODF(w, c.weights);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.message.empty());
        EXPECT_TRUE(w.ODF.SharesWith(before));
        EXPECT_TRUE(w.ODFWeight.empty());
    }
    OrientationsRec none;
    none.SingleODFs[0] = Copper().ODF;
    EXPECT_EQ(BuildCompoundODF(none, {1}).status, CompoundStatus::NoStore);
    EXPECT_FALSE(KeepSingleODF(none, 0));
}

} // namespace
