/*
 * Turns stiffness constants the user entered into their compliance in place, and tells the user
 * through the UI services when the inversion had to fall back.
 */
#include "kelvara/singular_stiffness.hpp"

#include "core/tensor_invert.hpp"

namespace kelvara::mainform {

std::string SingularStiffnessMessage(const std::string& which) {
    return "The " + which + " are singular: the calculation goes on with their pseudo-inverse.";
}

void InvertUserStiffness(forms::UiServices& ui, Tensor4& t, int code, const std::string& which) {
    const core::InversionResult result = core::InvertTensor(t, code);
    // A pseudo-inverse and an inversion that did not converge both get the same singular-constants
    // message.
    if (result == core::InversionResult::PseudoInverted ||
        result == core::InversionResult::NotConverged)
        ui.Inform(SingularStiffnessMessage(which));
}

} // namespace kelvara::mainform
