#include "plasticity/orientation_survey.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvara::plasticity {

EulerAnglesRec OrientationGrid::Degrees(std::size_t index) const {
    const std::size_t k2 = index % phi2Count;
    const std::size_t kPhi = index / phi2Count % PhiCount;
    const std::size_t k1 = index / (static_cast<std::size_t>(phi2Count) * PhiCount);
    return {StepDegrees * k1, StepDegrees * kPhi, StepDegrees * k2};
}

std::chrono::steady_clock::duration SurveyProgress::Remaining() const {
    if (done == 0 || done >= total) return {};
    return elapsed * static_cast<long long>(total - done) / static_cast<long long>(done);
}

namespace {

// What the workers share: the next point to take, the count of finished points and the
// stop request; `finished` wakes the calling thread.
struct SharedState {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    std::exception_ptr failure;
};

void Work(SharedState& state, const OrientationGrid& grid,
          const std::function<std::string(const EulerAnglesRec&)>& line,
          std::vector<std::string>& lines) {
    try {
        for (std::size_t i = state.next++; i < lines.size() && !state.stop; i = state.next++) {
            lines[i] = line(grid.Degrees(i));
            ++state.done;
        }
    } catch (...) {
        const std::lock_guard lock(state.mutex);
        if (!state.failure) state.failure = std::current_exception();
        state.stop = true;
    }
    const std::lock_guard lock(state.mutex);
    --state.running;
    state.finished.notify_all();
}

} // namespace

SurveyOutcome RunOrientationSurvey(const OrientationGrid& grid,
                                   const std::function<std::string(const EulerAnglesRec&)>& line,
                                   const std::function<bool(const SurveyProgress&)>& progress,
                                   const SurveyOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> lines(grid.Size());
    SharedState state;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(
        options.threads ? options.threads : cores, 1, std::max<std::size_t>(lines.size(), 1)));
    SurveyOutcome outcome;
    const auto report = [&] {
        outcome.progress = {state.done.load(), lines.size(),
                            std::chrono::steady_clock::now() - start};
        return progress(outcome.progress);
    };
    // A stop asked for before the first point ends the survey before it starts.
    if (!report()) return outcome;
    state.running = static_cast<int>(threads);
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] { Work(state, grid, line, lines); });
    // Leaving early (an exception from `progress`) stops the workers before they are joined.
    struct StopOnExit {
        SharedState& state;
        ~StopOnExit() { state.stop = true; }
    } stopOnExit{state};

    {
        std::unique_lock lock(state.mutex);
        while (state.running > 0) {
            state.finished.wait_for(lock, options.reportInterval);
            if (state.running == 0 || state.stop) continue;
            lock.unlock();
            const bool goOn = report();
            lock.lock();
            if (!goOn) state.stop = true;
        }
    }
    workers.clear(); // joins
    if (state.failure) std::rethrow_exception(state.failure);
    outcome.complete = state.done == lines.size();
    report();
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
