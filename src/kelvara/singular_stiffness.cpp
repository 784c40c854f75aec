#include "kelvara/singular_stiffness.hpp"

#include "core/tensor_invert.hpp"

namespace kelvara::mainform {

std::string SingularStiffnessMessage(const std::string& which) {
    return "The " + which + " are singular: the calculation goes on with their pseudo-inverse.";
}

void InvertUserStiffness(forms::UiServices& ui, Tensor4& t, int code, const std::string& which) {
    if (core::InvertTensor(t, code) == core::InversionResult::PseudoInverted)
        ui.Inform(SingularStiffnessMessage(which));
}

} // namespace kelvara::mainform
