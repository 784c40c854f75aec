// Constants the user gave (single-crystal or aggregate stiffness) turned into their
// compliance. A singular stiffness describes no solid: the calculation goes on with
// its singular-value inverse, as every calculation does, and the user is told.
#pragma once

#include <string>

#include "core/declare.hpp"
#include "forms/ui_services.hpp"

namespace kelvara::mainform {

inline constexpr const char* SingleCrystalConstants = "single-crystal constants";
inline constexpr const char* AggregateConstants = "aggregate constants";

// "The <which> are singular: the calculation goes on with their pseudo-inverse."
std::string SingularStiffnessMessage(const std::string& which);

// t := its compliance by InvertTensor with the method code; the message above when t
// was singular. A zero tensor (constants not given) passes unchanged and silently.
void InvertUserStiffness(forms::UiServices& ui, Tensor4& t, int code, const std::string& which);

} // namespace kelvara::mainform
