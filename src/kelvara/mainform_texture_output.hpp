// The texture output files of the "Texture" tab and the worksheet buttons: the ODF in
// four layouts, a weighted grain list, pole figures (popLA and Helming), fibre files
// and the symmetric equivalents of one orientation.
#pragma once

namespace kelvara::mainform {

class TMainForm;

// Binds "Write ODF", "Write WTS", "{hkl} Pole Figure", "Helming PF", "lamda-ODF",
// "lamda-ODF-Fij" and "Write Sym Eq. Pos" to their handlers.
void BindTextureOutputEvents(TMainForm& form);

} // namespace kelvara::mainform
