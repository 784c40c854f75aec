// Texture commands of the main window that other commands share: the second file
// dialog that reads a WTS list of weighted grains.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::mainform {

class TMainForm;

// Asks for a WTS file ("Read a popla style wts file using BUNGE angles.") and fills
// GOrient of `record`. status: 0 when the list was read, 1 when the dialog was
// cancelled or the file is not a grain list (GOrient then unchanged); for a file that
// was chosen but not read, `problem` (when given) receives a text naming it and why.
void readwtsfile(TMainForm& form, OrientationsRec& record, Integer& status,
                 std::string* problem = nullptr);

} // namespace kelvara::mainform
