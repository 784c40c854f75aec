// A read never works on the store in use: it fills a private record and hands the
// store over only when the whole file has been read and expanded, so a file that
// fails half-way leaves the ODF in use as it was.
#pragma once

#include <memory>

#include "core/declare.hpp"

namespace kelvara::texture {

// A record with the working record's scalars (crystal and sample class, limits, grid
// counts) and a fresh, empty store of full length.
std::unique_ptr<OrientationsRec> NewReadingRecord(const OrientationsRec& working);

// Hands the store of a successful read to the working record: the arrays ODF, phi1,
// phi, phi2 (the working record gets the new storage; other holders of the old arrays
// keep them), ODFNUMP, the grid counts, steps and limits, UseODF, the sample class
// SYMMETRY and the crystal class of the cell. error := 0.
void CommitODFStore(const OrientationsRec& read, OrientationsRec& working);

} // namespace kelvara::texture
