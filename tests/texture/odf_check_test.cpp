#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texture/odf_check.hpp"
#include "texture/odf_test_support.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

// Records every question and answers from a list (then No to All).
struct ScriptedQuestions {
    ScriptedQuestions(std::initializer_list<Answer> list = {}) : answers(list) {}
    std::vector<Answer> answers;
    std::vector<std::string> asked;
    YesNoAllQuestion Callback() {
        return [this](const std::string& text) {
            asked.push_back(text);
            return asked.size() <= answers.size() ? answers[asked.size() - 1] : Answer::NoToAll;
        };
    }
};

// Distinct values everywhere: no zero, no equal neighbours.
Extended Distinct(Extended a, Extended b, Extended c) {
    return 1 + a * 1e6L + b * 1e3L + c;
}

const std::string kEqualText = "ODF has equal intensities for [phi1,phi,phi2]=[0,0,1] and the "
                               "preceeding value. Check sample symmetry. Exit now? Click No "
                               "(to all) to continue (recommended).";

TEST(CheckODF, ConstantStoreAsksAboutEqualNeighboursFirstAtTheSecondPoint) {
    OrientationsRec r;
    FillBox(r, [](Extended, Extended, Extended) { return Extended(5); });
    ScriptedQuestions q{{Answer::NoToAll}};
    EXPECT_EQ(CheckODF(r, q.Callback()), Answer::NoToAll);
    ASSERT_EQ(q.asked.size(), 1u);
    EXPECT_EQ(q.asked[0], kEqualText);
}

TEST(CheckODF, ZeroAtTheFirstPointIsReportedWithGridIndices) {
    OrientationsRec r;
    FillBox(r, Distinct);
    r.ODF[0] = 0;
    ScriptedQuestions q{{Answer::No}};
    EXPECT_EQ(CheckODF(r, q.Callback()), Answer::No); // the last answer given
    ASSERT_EQ(q.asked.size(), 1u);
    EXPECT_EQ(q.asked[0], "ODF has zero intensity for [phi1,phi,phi2]=[0,0,0]. Check sample "
                          "symmetry. Exit now?");
}

TEST(CheckODF, NoGoesOnAndAPointCanRaiseBothQuestions) {
    OrientationsRec r;
    FillBox(r, Distinct);
    r.ODF[GridIndex(2, 3, 4)] = 0;
    r.ODF[GridIndex(2, 3, 5)] = 0;
    ScriptedQuestions q{{Answer::No, Answer::No, Answer::No}};
    EXPECT_EQ(CheckODF(r, q.Callback()), Answer::No);
    ASSERT_EQ(q.asked.size(), 3u);
    EXPECT_NE(q.asked[0].find("zero intensity for [phi1,phi,phi2]=[2,3,4]"), std::string::npos);
    EXPECT_NE(q.asked[1].find("zero intensity for [phi1,phi,phi2]=[2,3,5]"), std::string::npos);
    EXPECT_NE(q.asked[2].find("equal intensities for [phi1,phi,phi2]=[2,3,5]"), std::string::npos);
}

TEST(CheckODF, YesEndsTheScanAtOnce) {
    OrientationsRec r;
    FillBox(r, Distinct);
    r.ODF[GridIndex(1, 0, 0)] = 0;
    r.ODF[GridIndex(5, 0, 0)] = 0;
    ScriptedQuestions q{{Answer::Yes}};
    EXPECT_EQ(CheckODF(r, q.Callback()), Answer::Yes);
    EXPECT_EQ(q.asked.size(), 1u);
}

TEST(CheckODF, CleanStoreAsksNothing) {
    OrientationsRec r;
    FillBox(r, Distinct);
    r.ODFNUMP = 12;
    ScriptedQuestions q;
    EXPECT_EQ(CheckODF(r, q.Callback()), Answer::None);
    EXPECT_TRUE(q.asked.empty());
    EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
}

TEST(CheckODF, WithoutAStoreReadsNothingAndLeavesTheRecord) {
    OrientationsRec r; // no ODF ever loaded
    ScriptedQuestions q;
    EXPECT_EQ(CheckODF(r, q.Callback()), Answer::None);
    EXPECT_TRUE(q.asked.empty());
    EXPECT_EQ(r.ODFNUMP, 0);
    OrientationsRec shortStore;
    shortStore.ODF.SetLength(100);
    EXPECT_EQ(CheckODF(shortStore, q.Callback()), Answer::None);
}

} // namespace
