#include "elasticity/interaction_model.hpp"

namespace kelvara::elasticity {

const InteractionModel* FindModel(Integer code) {
    for (const InteractionModel& m : InteractionModels)
        if (m.code == code) return &m;
    return nullptr;
}

std::string ModelName(Integer code) {
    const InteractionModel* m = FindModel(code);
    return m != nullptr ? m->name : "code " + std::to_string(code);
}

} // namespace kelvara::elasticity
