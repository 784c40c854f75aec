// A survey over a grid of orientations whose points are independent: each point gives
// one line of text, computed on several threads, the lines joined in grid order so that
// the text is the same byte for byte whatever the number of threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "core/declare.hpp"
#include "core/parallel_loop.hpp"

namespace kelvara::plasticity {

// Bunge angles from 0 in steps of StepDegrees: phi1 in the outer loop, Phi in the
// middle, phi2 in the inner loop.
struct OrientationGrid {
    int phi1Count = 0, PhiCount = 0, phi2Count = 0;
    Extended StepDegrees = 5;

    std::size_t Size() const { return static_cast<std::size_t>(phi1Count) * PhiCount * phi2Count; }
    // Angles in degrees of point `index` (0-based, in the loop order above).
    EulerAnglesRec Degrees(std::size_t index) const;
};

using SurveyProgress = core::LoopProgress;
using SurveyOptions = core::LoopOptions;

struct SurveyOutcome {
    std::string text;      // the lines of every point, in grid order; empty when stopped
    bool complete = false; // false: stopped by `progress` before every point was done
    SurveyProgress progress;
};

// Computes line(angles in degrees) for every grid point. `line` is called from several
// threads at once and must not change shared state. `progress` is called on the calling
// thread before the first point, every reportInterval and once at the end; when it
// returns false the survey stops as soon as the points under way are done, and the
// outcome is incomplete. An exception thrown by `line` stops the survey and is thrown
// again here; one thrown by `progress` stops the threads before it leaves.
SurveyOutcome RunOrientationSurvey(const OrientationGrid& grid,
                                   const std::function<std::string(const EulerAnglesRec&)>& line,
                                   const std::function<bool(const SurveyProgress&)>& progress,
                                   const SurveyOptions& options = {});

} // namespace kelvara::plasticity
