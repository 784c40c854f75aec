// The stress factors of one case of a grains file: the texture-weighted diffraction
// compliance of the case's model for its reflection, direction and grain shape.
#pragma once

#include "core/stress_factors.hpp"
#include "files/grains_file.hpp"
#include "texture/average_grain_compliance.hpp"

namespace kelvara::files {

struct GrainCaseFactors {
    texture::ComplianceResult result; // not ok: the model gives no compliance here
    core::StressFactorTensor F;       // tensor components, 1/GPa
};

// On the record set up by the window (cell, Lr, L, M; CalcInit): hkl, AxisLength and
// EllipsoidOrient := the case's, the Eshelby tensors of the axes (the ellipsoid's axes
// lie along x, y, z; its orientation is only kept), SamplePolAngles and CrystPolAngles
// of the direction and the reflection, then the ODF-weighted mean compliance
// (InitElastConst with texture; weights 1 without an ODF in use) with `intervals`
// and F = StressFactors of it for the direction.
GrainCaseFactors GrainCaseStressFactors(OrientationsRec& record, const GrainCase& c, int intervals);

} // namespace kelvara::files
