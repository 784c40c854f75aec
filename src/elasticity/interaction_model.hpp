// Codes of the grain-interaction models (the radio buttons of the "DEC/Stress/Strain"
// tab and word 4 of a worksheet row's "h k l" cell).
#pragma once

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

// Short name of a model for messages: "Voigt", "MVoigt", "Reuss", "Kroener",
// "Inv. Kroener", "Hill", "Kroener variant A", "Kroener variant B",
// "rotated aggregate compliance", "Vook-Witt", otherwise "code N".
std::string ModelName(Integer code);

} // namespace kelvara::elasticity
