#include "elasticity/interaction_model.hpp"

namespace kelvara::elasticity {

std::string ModelName(Integer code) {
    switch (code) {
    case model::Voigt:
        return "Voigt";
    case model::ModifiedVoigt:
        return "MVoigt";
    case model::Reuss:
        return "Reuss";
    case model::Kroener:
        return "Kroener";
    case model::InverseKroener:
        return "Inv. Kroener";
    case model::Hill:
        return "Hill";
    case model::KroenerVariantA:
        return "Kroener variant A";
    case model::KroenerVariantB:
        return "Kroener variant B";
    case model::RotatedAggregate:
        return "rotated aggregate compliance";
    case model::VookWitt:
        return "Vook-Witt";
    default:
        return "code " + std::to_string(code);
    }
}

} // namespace kelvara::elasticity
