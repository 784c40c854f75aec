// Texture analyses of the window: the texture components along a fibre ("I(Tex.
// comp)"), the fibre listing of the worksheet's directions ("Euler angles"), the twin
// fractions of TwinFractionGrid, the compound ODF of ODFGrid and the grains-file batch.
#pragma once

namespace kelvara::mainform {

class TMainForm;

// Binds the buttons and ODFGrid's presses to their TMainForm handlers.
void BindTextureToolsEvents(TMainForm& form);

} // namespace kelvara::mainform
