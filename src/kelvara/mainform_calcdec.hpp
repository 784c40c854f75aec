// "Calc DEC" of the "DEC/Stress/Strain" tab: the stress factors (or DECs) of every
// worksheet row for its reflection, measurement direction, grain-interaction model
// and grain shape, with or without the texture.
#pragma once

namespace kelvara::mainform {

class TMainForm;

// Binds the "Calc DEC" button to TMainForm::FijBtnClick.
void BindCalcDecEvents(TMainForm& form);

} // namespace kelvara::mainform
