// Orientations with weights over which the aggregate constants are averaged: the nodes
// of the Simpson rule in orientation space (weights: rule x sin PHI x ODF) or a list of
// weighted grains. The single-crystal stiffness rotated into each orientation is kept
// in the Mandel form, so that the residuals of the self-consistent models, evaluated
// many times for trial aggregates, rotate nothing.
//
// Sums run over fixed chunks of items, each in item order, and the chunks are added in
// their order: the result does not depend on the number of threads.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/declare.hpp"
#include "core/mandel_form.hpp"
#include "core/parallel_loop.hpp"

namespace kelvara::texture {

// A component that a symmetry class lists (packed element) with its Mandel position and
// the factor that turns the Mandel entry into the tensor component.
struct ListedPosition {
    int element = 0, row = 0, col = 0;
    Extended scale = 1;
};
std::vector<ListedPosition> ListedPositions(int cls);

// The partial sums (elements 1..21) added in their order.
FloatVec SumInOrder(const std::vector<FloatVec>& partial);

// A Simpson rule of 2 n sub-intervals on [lower, upper]: the nodes by repeated addition
// of the step to the lower end, weights (1, 4, 2, ..., 4, 1) h / 3, with the cosine and
// sine of each node.
struct SimpsonNode {
    Extended x = 0, weight = 0, cos = 0, sin = 0;
};
std::vector<SimpsonNode> SimpsonNodes(Extended lower, Extended upper, int n);

// The Simpson nodes of orientation space with n intervals per angle (phi1 outermost,
// PHI, phi2 innermost) and the ODF value at each. volume: the nested Simpson integral
// of ODF sin PHI (ODFVolume).
struct OrientationNodes {
    int n = 0;
    std::vector<SimpsonNode> phi1, phi; // phi2 has the nodes of phi1
    std::vector<Extended> odf;          // [(a * nPHI + b) * nphi2 + c]
    Extended volume = 0;

    std::size_t SliceSize() const { return phi.size() * phi1.size(); }
    std::size_t Size() const { return phi1.size() * SliceSize(); }
    // Rule weight x sin PHI x ODF of node `index`, in the order of the factors that the
    // integrals have always used.
    Extended Weight(std::size_t index) const;
    // G = InverseEulerMatrix of node `index`.
    Tensor2 Rotation(std::size_t index) const;
};

// The nodes with their ODF values (the phi1 slices on several threads). False when
// `progress` stopped it.
bool MakeOrientationNodes(const OrientationsRec& record, int n, OrientationNodes& nodes,
                          const core::ProgressReport& progress = {});

// Weighted orientations with the rotated single-crystal stiffness.
struct WeightedOrientations {
    std::vector<Extended> weight;
    std::vector<core::Mandel6> rotated; // Lr rotated into the orientation (Mandel form)
    std::size_t chunk = 1;              // items per partial sum
    Extended total = 0;                 // ODF volume, or the sum of the grain weights
};

// The Simpson nodes of the record's ODF with IIntervls = n; chunks are the phi1 slices.
bool ODFWeightedOrientations(const OrientationsRec& record, int n, WeightedOrientations& set,
                             const core::ProgressReport& progress = {});
// The grains of GOrient with their weights.
bool GrainWeightedOrientations(const OrientationsRec& record, WeightedOrientations& set,
                               const core::ProgressReport& progress = {});

// The self-consistent residual integrands for a trial aggregate stiffness L, with
// C' the rotated single-crystal stiffness, dC = C' - L and X = dC + A:
//   compliance form (Kroener):          T = X^-1 : dC : M
//   stiffness form (inverse Kroener):   T = dC - C' : X^-1 : dC
// A is L : W for the ODF integration and the inverse polarization tensor P^-1 for the
// grains. X is inverted as a 6x6 matrix; a singular X takes the pseudo-inverse.
struct ResidualTerms {
    core::Mandel6 L, M, A;
    bool stiffnessForm = false;
};

// sum_j w_j T_j / total over the set, for the listed components of `cls` (written into
// those elements of `mean`, the others untouched). False when stopped or total <= 0.
bool AverageResidual(const WeightedOrientations& set, const ResidualTerms& terms, int cls,
                     FloatVec& mean, const core::ProgressReport& progress = {});

} // namespace kelvara::texture
