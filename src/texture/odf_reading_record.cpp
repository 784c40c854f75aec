/*
 * Creates the private record a read fills, then, on success, hands its arrays, grid counts, limits
 * and classes to the working record, so nothing touches the working record before the commit.
 */
#include "texture/odf_reading_record.hpp"

#include "texture/odf_store.hpp"

namespace kelvara::texture {

std::unique_ptr<OrientationsRec> NewReadingRecord(const OrientationsRec& working) {
    auto record = std::make_unique<OrientationsRec>();
    CopyOrientationsScalars(working, *record);
    record->ODFn_phi1 = working.ODFn_phi1;
    record->ODFn_phi = working.ODFn_phi;
    record->ODFn_phi2 = working.ODFn_phi2;
    // Starts marked as failed; the commit clears error only on the working record.
    record->error = 1;
    // Fresh full-length arrays with zero values and grid angles, so a read never writes into
    // arrays still in use.
    NewODFStore(*record);
    return record;
}

void CommitODFStore(const OrientationsRec& read, OrientationsRec& working) {
    working.ODF = read.ODF;
    working.phi1 = read.phi1;
    working.phi = read.phi;
    working.phi2 = read.phi2;
    working.ODFNUMP = read.ODFNUMP;
    working.ODFn_phi1 = read.ODFn_phi1;
    working.ODFn_phi = read.ODFn_phi;
    working.ODFn_phi2 = read.ODFn_phi2;
    working.dphi1 = read.dphi1;
    working.dphi = read.dphi;
    working.dphi2 = read.dphi2;
    working.maxphi1 = read.maxphi1;
    working.maxphi = read.maxphi;
    working.maxphi2 = read.maxphi2;
    working.UseODF = read.UseODF;
    working.SYMMETRY = read.SYMMETRY;
    working.Cryst.SYS = read.Cryst.SYS;
    working.error = 0;
}

} // namespace kelvara::texture
