#include "kelvara/mainform.hpp"

namespace kelvara::mainform {

void TMainForm::BindTextureEvents() {
    // handlers of this tab are bound here
}

} // namespace kelvara::mainform
