#include "elasticity/interaction_model.hpp"

#include <gtest/gtest.h>

#include <set>

#include "elasticity/grain_compliance.hpp"

using namespace kelvara;
using namespace kelvara::elasticity;

TEST(InteractionModels, EachCodeHasOneRowAndItsName) {
    std::set<Integer> codes;
    for (const InteractionModel& m : InteractionModels) {
        SCOPED_TRACE(m.code);
        EXPECT_TRUE(codes.insert(m.code).second) << "code listed twice";
        EXPECT_EQ(FindModel(m.code), &m);
        EXPECT_EQ(ModelName(m.code), m.name);
        // Every model with untextured DECs also has a grain compliance to average.
        if (m.untexturedDEC) {
            EXPECT_TRUE(m.texturedDEC);
        }
        EXPECT_EQ(HasGrainCompliance(m.code), m.texturedDEC);
        // A grain compliance needs a formula; a formula is there to be averaged.
        EXPECT_EQ(m.formula != GrainFormula::None, m.texturedDEC);
        EXPECT_EQ(FormulaOf(m.code), m.formula);
    }
    for (Integer code : {-1, 5, 10, 11, 13}) {
        EXPECT_EQ(FindModel(code), nullptr) << code;
        EXPECT_FALSE(HasGrainCompliance(code)) << code;
        EXPECT_EQ(FormulaOf(code), GrainFormula::None) << code;
        EXPECT_EQ(ModelName(code), "code " + std::to_string(code));
    }
}
