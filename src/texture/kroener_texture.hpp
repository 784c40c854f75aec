// The self-consistent (Kroener 1958) aggregate stiffness of a textured polycrystal:
// Newton iteration on the independent components of the sample class for the
// stiffness L at which the weighted mean deviation of the grains from the aggregate
// vanishes. A grain of stiffness C' (the single crystal rotated into its orientation)
// embedded in L strains by eps_g = X^-1 : (L : W) : eps with X = C' - L + L : W
// (Eshelby 1957, W = S^-1); so <eps_g - eps> = 0 reads <X^-1 : (C' - L)> : M = 0
// (compliance form, model code 3) or, multiplied by the grain stiffness,
// <dC - C' : X^-1 : dC> = 0 (stiffness form, model code 4).
#pragma once

#include "core/declare.hpp"
#include "core/parallel_loop.hpp"

namespace kelvara::texture {

struct KroenerOutcome {
    Extended err = 0;     // summed magnitude of the last Newton correction
    int passes = 0;       // passes completed
    bool complete = true; // false: stopped by the progress report (T as before the pass)
};

// Runs up to `passes` passes on T (in/out, the start and the result) with model code 3
// or 4. Each pass puts the symmetrised T into the record's L, brings the Eshelby
// tensors of the record (S, W, P, M) to that L, and makes at most record.Iter Newton
// steps (NewtonSolve, both tolerances 1e-10) on the components IndependentComponents
// of record.SYMMETRY, with the residual
//   without grains (UseGrains false): OrientationAverage of the residual mode with
//     IIntervls / 2 intervals (rounded toward zero), with L : W of the pass;
//   with grains: sum_j w_j T_j / sum_j w_j over GOrient, the Eshelby tensors updated
//     for every trial L and A = P^-1.
// The passes stop early when the correction falls below 1e-6. The rotated
// single-crystal stiffness of every node or grain is formed once for all passes.
// `progress` sees the residual evaluations (an upper bound of their number as the
// total); when it returns false, T and the record's L are left as before the pass
// under way.
KroenerOutcome KroenerTexture(Tensor4& T, OrientationsRec& record, int passes, int code,
                              const core::ProgressReport& progress = {});

// The interface of the calculation: err receives the last correction.
void KroenerTexture(Tensor4& T, OrientationsRec& record, Extended& err, int passes, int code);

} // namespace kelvara::texture
