// The grain-interaction models: one row per model code (the radio buttons of the
// "DEC/Stress/Strain" tab and word 4 of a worksheet row's "h k l" cell), with what each
// model supports. Every question "does model m do x" is answered from this table.
//
// A new model needs:
//   - a code in `model` and a row in InteractionModels (name, its grain formula,
//     capabilities);
//   - its grain compliance formula, written once (model_compliance.hpp): a model of
//     Kroener's kind is a case of SelfConsistentCompliance, any other a new GrainFormula
//     with its case in GrainComplianceIntegrand (grain_compliance.cpp; the ODF-weighted
//     mean, the grains file and the fits go through it) and, for untextured DECs, in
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

// Which formula gives the grain compliance of one grain (model_compliance.hpp).
enum class GrainFormula {
    None,             // no grain compliance
    Voigt,            // (IsotropicAverage(Lr))^-1, the same for every grain
    ModifiedVoigt,    // the grain's stiffness; its fibre mean is inverted
    Reuss,            // the grain's own compliance
    Hill,             // mean of the Voigt and Reuss compliances
    SelfConsistent,   // Kroener's kind: SelfConsistentCompliance, by the code
    RotatedAggregate, // the aggregate compliance turned with the grain
};

struct InteractionModel {
    Integer code;
    const char* name; // in messages
    GrainFormula formula;
    bool untexturedDEC;      // DECs of an untextured sample (CalcIsotropicDEC)
    bool texturedDEC;        // ODF-weighted grain compliance, grains file, fits
    AggregateRule isotropic; // "Make Cij isotropic" (CalcIsoMaConst)
    AggregateRule textured;  // "Calc Cij (ODF)", from the ODF or weighted grains
};

inline constexpr std::array<InteractionModel, 10> InteractionModels = {{
    {model::Voigt, "Voigt", GrainFormula::Voigt, true, true, AggregateRule::Voigt,
     AggregateRule::Voigt},
    {model::ModifiedVoigt, "MVoigt", GrainFormula::ModifiedVoigt, true, true, AggregateRule::Voigt,
     AggregateRule::Voigt},
    {model::Reuss, "Reuss", GrainFormula::Reuss, true, true, AggregateRule::Reuss,
     AggregateRule::Reuss},
    {model::Kroener, "Kroener", GrainFormula::SelfConsistent, true, true,
     AggregateRule::SelfConsistent, AggregateRule::SelfConsistent},
    {model::InverseKroener, "Inv. Kroener", GrainFormula::SelfConsistent, true, true,
     AggregateRule::SelfConsistent, AggregateRule::SelfConsistent},
    {model::Hill, "Hill", GrainFormula::Hill, true, true, AggregateRule::SelfConsistent,
     AggregateRule::Hill},
    {model::KroenerVariantA, "Kroener variant A", GrainFormula::SelfConsistent, false, true,
     AggregateRule::SelfConsistent, AggregateRule::None},
    {model::KroenerVariantB, "Kroener variant B", GrainFormula::SelfConsistent, false, true,
     AggregateRule::SelfConsistent, AggregateRule::None},
    {model::RotatedAggregate, "rotated aggregate compliance", GrainFormula::RotatedAggregate, false,
     true, AggregateRule::SelfConsistent, AggregateRule::None},
    {model::VookWitt, "Vook-Witt", GrainFormula::None, false, false, AggregateRule::SelfConsistent,
     AggregateRule::None},
}};

// The row of a code; nullptr for a code without a model.
const InteractionModel* FindModel(Integer code);

// The grain formula of a code; None for a code without a model.
GrainFormula FormulaOf(Integer code);

// Name of a model for messages, "code N" for a code without one.
std::string ModelName(Integer code);

} // namespace kelvara::elasticity
