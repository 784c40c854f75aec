// Completion of an ODF from the box a file covered (phi1 0..M1, PHI 0..MP,
// phi2 0..M2 degrees) to the full grid, by the crystal and sample symmetry.
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// mode ExpandModeRules: ExpandByRules; any other mode: ExpandByOperators.
// Afterwards ODFNUMP = 197173.
void ExpandODF(OrientationsRec& record, int mode, Extended M1, Extended MP, Extended M2);

// Every grid point holding exactly 0 takes the value stored at the grid point nearest
// to its first symmetric equivalent inside the box (crystal class Cryst.SYS, sample
// class SYMMETRY); -1 when it has none. Where two neighbours along phi2 end up equal,
// one of them takes the value one grid step further on (where that step stays inside
// the box), so that rounding onto the grid does not leave flat steps. Sets the limits
// to 360, 180, 360.
void ExpandByOperators(OrientationsRec& record, Extended M1, Extended MP, Extended M2);

// Copy rules of a cubic crystal for the boxes (90, 90, 90), (180, 90, 90) and
// (360, 90, 90) after completing boxes that stop one step short of 90, 180 or 360;
// sets SYMMETRY to 7, 9 or 10 for the three boxes. Other boxes leave the grid outside
// them as it was.
void ExpandByRules(OrientationsRec& record, Extended M1, Extended MP, Extended M2);

} // namespace kelvara::texture
