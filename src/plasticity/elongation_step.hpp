// One increment of a grain that deforms by the slip systems of highest resolved shear
// stress under a fixed load (Schmid's law with equal critical shear stresses), the
// sample axes not turning: the lattice turns against the plastic spin (Asaro 1983).
#pragma once

#include "core/declare.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

struct ElongationIncrement {
    Tensor2 g;      // orientation after the increment (sample to crystal components)
    Tensor2 strain; // strain of the increment, sample frame
};

// Under the load Sigma (sample frame), every system whose |tau_s| equals the largest
// (within ShearTieTolerance) shears by gamma_s = sign(tau_s) shearStep. Strain
// E = sum gamma_s P_s and spin Omega = sum gamma_s Q_s (crystal frame); the strain is
// returned in the sample frame, and the crystal axes turn by the exact rotation
// exp(Omega): g := exp(Omega) g, so that g stays a rotation however many increments
// follow. The strain has E : Sigma = shearStep sum |tau_s| >= 0.
ElongationIncrement ElongationStep(const Tensor2& Sigma, const SlipModel& model, const Tensor2& g,
                                   Extended shearStep);

} // namespace kelvara::plasticity
