// Plasticity factors of a textured sample loaded in tension along a direction of the
// sample frame: their mean over the orientations of the ODF (weighted by it) or over a
// weighted grain list, and their distribution as a histogram of weight fractions.
//
// The factors, for a grain of orientation g (sample to crystal components):
// - the full-constraints Taylor factor: the least work of axisymmetric flow about the
//   loading direction a, E0 (a a - (p p + q q) / 2), per unit E0 (rate-independent, exact;
//   least_work_slip.hpp);
// - the relaxed Taylor factor: the least of E0 (a a - s p p - (1 - s) q q) over the
//   contraction ratios s = 0, 0.05, ..., 1 (rate-independent), with p the lateral
//   direction in the sheet plane and q the third axis;
// - the largest Schmid factor max_s |a . b_s| |a . n_s| of uniaxial tension along a.
#pragma once

#include <string>
#include <vector>

#include "core/declare.hpp"
#include "core/parallel_loop.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

enum class PlasticityFactor { FullConstraintsTaylor, RelaxedTaylor, LargestSchmid };
// In the order the window lists them.
inline constexpr PlasticityFactor PlasticityFactors[] = {PlasticityFactor::FullConstraintsTaylor,
                                                         PlasticityFactor::RelaxedTaylor,
                                                         PlasticityFactor::LargestSchmid};

// The factor's name as the window and the files say it.
std::string PlasticityFactorName(PlasticityFactor factor);

// The loading frame in the sample frame: its columns are the loading direction a, the
// lateral direction p and q = a x p. Tension along `direction` (need not be a unit
// vector): p is ND x a (in the sheet plane) unless a is ND, then p is RD.
Tensor2 LoadingFrame(const Tensor1& direction);
// Tension in the sheet plane at `angle` (radians) from RD towards TD.
Tensor2 SheetLoadingFrame(Extended angle);

// Orientations g (sample to crystal components) with weights.
struct WeightedGrainSet {
    std::vector<Tensor2> g;
    std::vector<Extended> weight;
};

// The Simpson nodes of orientation space with n intervals per angle weighted by the ODF
// of the record and sin PHI (texture/weighted_orientations.hpp; a record without an ODF
// in use is the uniform ODF); nodes of zero weight are left out. False when `progress`
// stopped it.
bool OdfGrainSet(const OrientationsRec& record, int n, WeightedGrainSet& set,
                 const core::ProgressReport& progress = {});
// The grains of the record's grain list (Bunge angles in radians) with their weights.
WeightedGrainSet GrainListSet(const OrientationsRec& record);

// The factor of one orientation; false where it has none (a Taylor factor whose slip
// systems cannot produce the rate).
bool OrientationFactor(const SlipModel& model, PlasticityFactor factor, const Tensor2& frame,
                       const Tensor2& g, Extended& value);

struct FactorDistribution {
    bool complete = false; // false: stopped by `progress`, or no weight at all
    Extended mean = 0;     // weighted mean over the orientations with a factor
    Extended totalWeight = 0;
    std::size_t unsolved = 0; // orientations without a factor, left out of the mean
    Extended binLower = 0, binWidth = 0;
    std::vector<Extended> binFraction; // weight fraction of each bin, summing to 1
};

// The weighted mean and a histogram of `bins` equal bins from the least to the largest
// factor met (one bin when they are equal). The factors are computed on several threads
// and summed in the set's order, so the result does not depend on the number of threads.
FactorDistribution TexturedFactor(const SlipModel& model, PlasticityFactor factor,
                                  const Tensor2& frame, const WeightedGrainSet& set, int bins,
                                  const core::ProgressReport& progress = {},
                                  const core::LoopOptions& options = {});

// The histogram as text: a first line "# " + the factor's name, its source, the slip
// systems and the mean,
// then one line per bin: lower edge, upper edge (width 10, 5 decimals) and the weight
// fraction in per cent (width 9, 4 decimals), TAB-separated.
std::string DistributionText(const FactorDistribution& distribution, PlasticityFactor factor,
                             const std::string& source);

} // namespace kelvara::plasticity
