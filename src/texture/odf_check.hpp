// Scan of a completed ODF for what points at a wrong sample symmetry: grid points
// with zero intensity and neighbours along phi2 with equal intensities.
#pragma once

#include "texture/odf_read_result.hpp"

namespace kelvara::texture {

// Asks about every zero value ("ODF has zero intensity for [phi1,phi,phi2]=[i1,iP,i2].
// Check sample symmetry. Exit now?") and every value equal to the one before it ("ODF
// has equal intensities for ... and the preceeding value. ..."), the numbers being
// grid indices. Yes or No to All ends the scan and is returned; No goes on. Returns
// the last answer, None when nothing was asked. A record without a full store is not
// scanned (None).
Answer CheckODF(OrientationsRec& record, const YesNoAllQuestion& ask);

} // namespace kelvara::texture
