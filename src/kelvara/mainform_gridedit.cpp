#include "kelvara/mainform.hpp"

namespace kelvara::mainform {

void TMainForm::BindGridEditingEvents() {
    // handlers of the grids' editing are bound here
}

} // namespace kelvara::mainform
