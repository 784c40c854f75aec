/*
 * FindModel scans the table and returns the first row whose code matches. FormulaOf and ModelName
 * fall back to None and "code N" when no row matches.
 */
#include "elasticity/interaction_model.hpp"

namespace kelvara::elasticity {

const InteractionModel* FindModel(Integer code) {
    for (const InteractionModel& m : InteractionModels)
        if (m.code == code) return &m;
    return nullptr;
}

GrainFormula FormulaOf(Integer code) {
    const InteractionModel* m = FindModel(code);
    return m != nullptr ? m->formula : GrainFormula::None;
}

std::string ModelName(Integer code) {
    const InteractionModel* m = FindModel(code);
    return m != nullptr ? m->name : "code " + std::to_string(code);
}

} // namespace kelvara::elasticity
