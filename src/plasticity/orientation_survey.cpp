/*
 * Runs a text callback for every orientation of a grid on core::ParallelLoop. Each point writes
 * its own slot, so no two threads share a string. Once the loop completes, the slots are joined in
 * index order.
 */
#include "plasticity/orientation_survey.hpp"

#include <vector>

namespace kelvara::plasticity {

EulerAnglesRec OrientationGrid::Degrees(std::size_t index) const {
    // The index is decoded as a mixed-radix number with phi2 fastest. With PhiCount = 3 and
    // phi2Count = 4, index 17 gives k2 = 1, kPhi = 1 and k1 = 1, which is 5, 5, 5 degrees at the
    // default step.
    const std::size_t k2 = index % phi2Count;
    const std::size_t kPhi = index / phi2Count % PhiCount;
    const std::size_t k1 = index / (static_cast<std::size_t>(phi2Count) * PhiCount);
    return {StepDegrees * k1, StepDegrees * kPhi, StepDegrees * k2};
}

SurveyOutcome RunOrientationSurvey(const OrientationGrid& grid,
                                   const std::function<std::string(const EulerAnglesRec&)>& line,
                                   const std::function<bool(const SurveyProgress&)>& progress,
                                   const SurveyOptions& options) {
    std::vector<std::string> lines(grid.Size());
    const core::LoopOutcome loop = core::ParallelLoop(
        lines.size(), [&](std::size_t i) { lines[i] = line(grid.Degrees(i)); }, progress, options);
    SurveyOutcome outcome;
    outcome.complete = loop.complete;
    outcome.progress = loop.progress;
    // A stopped survey returns no text, even for the lines already computed.
    if (!outcome.complete) return outcome;
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 1;
    outcome.text.reserve(size);
    for (const auto& l : lines) {
        outcome.text += l;
        outcome.text += '\n';
    }
    return outcome;
}

} // namespace kelvara::plasticity
