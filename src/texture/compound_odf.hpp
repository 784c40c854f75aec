// The compound ODF: the weighted mean of up to five single ODFs of one sample (layers,
// regions), each kept as a copy of the expanded grid values when it was loaded.
#pragma once

#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

inline constexpr int MaxSingleODFs = 5;

// SingleODFs[slot] := a copy of the working store's ODF values (ODFNUMP of them); the
// store itself is not touched. False when the record holds no ODF.
bool KeepSingleODF(OrientationsRec& record, int slot);

enum class CompoundStatus {
    Built,
    NoSingles,      // no weight given
    NegativeWeight, // a weight below 0
    ZeroSum,        // the weights sum to 0
    MissingSingle,  // a slot holds fewer values than the working store
    NoStore,        // the working record holds no ODF store to take the mean
};

struct CompoundResult {
    CompoundStatus status = CompoundStatus::Built;
    std::string message; // for the window when not Built
    bool built() const { return status == CompoundStatus::Built; }
};

// ODF[p] := sum_r SingleODFs[r][p] weights[r] / sum(weights) for every grid index p <
// ODFNUMP, slots r = 0 .. weights.size() - 1 (at most five). The mean goes into a new
// array that replaces the working ODF only when it is complete, so other holders of the
// old array keep it; grid angles, ODFNUMP, limits and UseODF stay. ODFWeight := the
// weights (1-based, element r + 1 for slot r). On any refusal the record is unchanged.
CompoundResult BuildCompoundODF(OrientationsRec& record, const std::vector<Extended>& weights);

} // namespace kelvara::texture
