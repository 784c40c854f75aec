// Completion of an ODF from the box a file covered (phi1 0..M1, PHI 0..MP,
// phi2 0..M2 degrees) to the full grid, by the crystal and sample symmetry.
#pragma once

#include "core/declare.hpp"

namespace kelvara::texture {

// mode ExpandModeRules: ExpandByRules; any other mode: ExpandByOperators.
// Afterwards ODFNUMP = 197173.
void ExpandODF(OrientationsRec& record, int mode, Extended M1, Extended MP, Extended M2);

// Every grid point holding exactly 0 takes the value of its first symmetric
// equivalent inside the box (crystal class Cryst.SYS, sample class SYMMETRY) that lies
// on a grid point, found among the operator pairs that map the grid onto itself
// (grid_symmetry.hpp), so that the expanded ODF keeps the symmetry it was given with;
// where no such pair reaches the box, the first equivalent inside the box of the full
// search, interpolated trilinearly in the box unless it lies on a grid point; -1 when
// there is none. Sets the limits to 360, 180, 360.
void ExpandByOperators(OrientationsRec& record, Extended M1, Extended MP, Extended M2);

// Copy rules of a cubic crystal for the boxes (90, 90, 90), (180, 90, 90) and
// (360, 90, 90) after completing boxes that stop one step short of 90, 180 or 360;
// sets SYMMETRY to 7, 9 or 10 for the three boxes. Other boxes leave the grid outside
// them as it was. The rules hold for cubic crystals; hexagonal and trigonal crystals
// (classes 2, 5, 6) are expanded by operators instead.
void ExpandByRules(OrientationsRec& record, Extended M1, Extended MP, Extended M2);

} // namespace kelvara::texture
