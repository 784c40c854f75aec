#include "kelvara/mainform.hpp"

namespace kelvara::mainform {

void TMainForm::BindToolsEvents() {
    // handlers of the plasticity tools are bound here
}

} // namespace kelvara::mainform
