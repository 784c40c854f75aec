/*
 * Computes the stress factors of one grains-file case. The case's reflection, axes and orientation
 * are loaded into the shared record, which is left holding them. Its Eshelby tensors are refreshed
 * and its sample and crystal polar angles are set. Then the model's compliance is averaged over
 * the texture, and factors are taken only when that averaging succeeds.
 */
#include "files/grains_batch.hpp"

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/plane_normal.hpp"
#include "elasticity/eshelby.hpp"

namespace kelvara::files {

GrainCaseFactors GrainCaseStressFactors(OrientationsRec& record, const GrainCase& c,
                                        int intervals) {
    record.hkl = c.hkl;
    record.AxisLength = c.axes;
    record.EllipsoidOrient = c.orientation;
    elasticity::UpdateEshelby(record);
    const core::Direction direction{.phi = core::Degrees(c.phi), .psi = core::Degrees(c.psi)};
    record.SamplePolAngles = {direction.phi.Value(), direction.psi.Value()};
    Extended phiC = 0, psiC = 0;
    crystallography::PlaneNormalAngles(record.Cryst, c.hkl(1), c.hkl(2), c.hkl(3), phiC, psiC);
    record.CrystPolAngles = {phiC, psiC};
    GrainCaseFactors out;
    Tensor4 B;
    out.result = texture::InitElastConst(record, B, c.model, direction, intervals, true);
    // When the result is not ok, F stays default-constructed, so callers must check result.ok()
    // before reading F.
    if (out.result.ok()) out.F = core::StressFactors(B, direction);
    return out;
}

} // namespace kelvara::files
