// The grain-interaction models: one row per model code (the radio buttons of the
// "DEC/Stress/Strain" tab and word 4 of a worksheet row's "h k l" cell), with what each
// model supports. Every question "does model m do x" is answered from this table.
//
// A new model needs:
//   - a code in `model` and a row in InteractionModels (name, capabilities);
//   - its grain compliance formula, written once (model_compliance.hpp), and its case
//     in GrainComplianceIntegrand (grain_compliance.cpp; the ODF-weighted mean, the
//     grains file and the fits go through it) and, for untextured DECs, in
//     IsotropicGrainCompliance (isotropic_dec.cpp);
//   - for aggregate constants, the rule it follows (AggregateRule), which "Make Cij
//     isotropic" (CalcIsoMaConst) and "Calc Cij (ODF)" (CalcMaConstBtnClick) read, or a
//     new rule there;
//   - a radio button in the window if users are to pick it there (FCode);
//   - a row in the model tables of grain_compliance_test.cpp (the isotropic-crystal
//     invariants).
#pragma once

#include <array>
#include <string>

#include "core/declare.hpp"

namespace kelvara::elasticity {

namespace model {
inline constexpr Integer Voigt = 0;
inline constexpr Integer ModifiedVoigt = 1;
inline constexpr Integer Reuss = 2;
inline constexpr Integer Kroener = 3;        // compliance form, S + t
inline constexpr Integer InverseKroener = 4; // stiffness form, (C + r)^-1
inline constexpr Integer Hill = 6;
inline constexpr Integer KroenerVariantA = 7;
inline constexpr Integer KroenerVariantB = 8;
inline constexpr Integer RotatedAggregate = 9;
inline constexpr Integer VookWitt = 12;
} // namespace model

// How a model turns single-crystal constants into aggregate constants.
enum class AggregateRule {
    None,          // no aggregate constants of its own
    Voigt,         // mean stiffness
    Reuss,         // inverse of the mean compliance
    Hill,          // mean of the Voigt and Reuss stiffnesses
    SelfConsistent // Kroener's self-consistent aggregate of spherical grains
};

struct InteractionModel {
    Integer code;
    const char* name;        // in messages
    bool untexturedDEC;      // DECs of an untextured sample (CalcIsotropicDEC)
    bool texturedDEC;        // ODF-weighted grain compliance, grains file, fits
    AggregateRule isotropic; // "Make Cij isotropic" (CalcIsoMaConst)
    AggregateRule textured;  // "Calc Cij (ODF)", from the ODF or weighted grains
};

inline constexpr std::array<InteractionModel, 10> InteractionModels = {{
    {model::Voigt, "Voigt", true, true, AggregateRule::Voigt, AggregateRule::Voigt},
    {model::ModifiedVoigt, "MVoigt", true, true, AggregateRule::Voigt, AggregateRule::Voigt},
    {model::Reuss, "Reuss", true, true, AggregateRule::Reuss, AggregateRule::Reuss},
    {model::Kroener, "Kroener", true, true, AggregateRule::SelfConsistent,
     AggregateRule::SelfConsistent},
    {model::InverseKroener, "Inv. Kroener", true, true, AggregateRule::SelfConsistent,
     AggregateRule::SelfConsistent},
    {model::Hill, "Hill", true, true, AggregateRule::SelfConsistent, AggregateRule::Hill},
    {model::KroenerVariantA, "Kroener variant A", false, true, AggregateRule::SelfConsistent,
     AggregateRule::None},
    {model::KroenerVariantB, "Kroener variant B", false, true, AggregateRule::SelfConsistent,
     AggregateRule::None},
    {model::RotatedAggregate, "rotated aggregate compliance", false, true,
     AggregateRule::SelfConsistent, AggregateRule::None},
    {model::VookWitt, "Vook-Witt", false, false, AggregateRule::SelfConsistent,
     AggregateRule::None},
}};

// The row of a code; nullptr for a code without a model.
const InteractionModel* FindModel(Integer code);

// Name of a model for messages, "code N" for a code without one.
std::string ModelName(Integer code);

} // namespace kelvara::elasticity
