/*
 * Runs body over item indices either inline on the calling thread or on a pool of jthreads that
 * pull indices from a shared atomic counter, while the calling thread wakes every reportInterval
 * to pass progress to the report function. Workers and the caller share SharedState: the next
 * index, the finished count and the stop flag, and, under the mutex, the running count and the
 * first exception. The caller waits on the condition variable until every worker has decremented
 * running, then joins the workers, rethrows any body failure and makes one final report.
 */
#include "core/parallel_loop.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvara::core {

std::chrono::steady_clock::duration LoopProgress::Remaining() const {
    if (done == 0 || done >= total) return {};
    // Scales the elapsed time by the ratio of items left to items done: 40 of 100 done in 2 s
    // gives 2 s * 60 / 40 = 3 s. The done == 0 guard keeps the division away from zero, and done
    // >= total gives zero.
    return elapsed * static_cast<long long>(total - done) / static_cast<long long>(done);
}

namespace {

// What the workers share: the next item to take, the count of finished items and the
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

void Work(SharedState& state, std::size_t count, const std::function<void(std::size_t)>& body) {
    try {
        // The atomic post-increment hands each index to one worker only; once next passes count,
        // every later fetch exceeds it too, so the worker leaves. A stop ends the loop before the
        // next item but lets the item under way finish.
        for (std::size_t i = state.next++; i < count && !state.stop; i = state.next++) {
            body(i);
            ++state.done;
        }
    } catch (...) {
        const std::lock_guard lock(state.mutex);
        // Only the first exception is kept; later ones from other workers are dropped.
        if (!state.failure) state.failure = std::current_exception();
        state.stop = true;
    }
    const std::lock_guard lock(state.mutex);
    // running changes under the mutex, so the waiting caller cannot miss the last decrement
    // between its check and its wait.
    --state.running;
    state.finished.notify_all();
}

} // namespace

LoopOutcome ParallelLoop(std::size_t count, const std::function<void(std::size_t)>& body,
                         const ProgressReport& progress, const LoopOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    SharedState state;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(
        options.threads ? options.threads : cores, 1, std::max<std::size_t>(count, 1)));
    LoopOutcome outcome;
    const auto report = [&] {
        outcome.progress = {state.done.load(), count, std::chrono::steady_clock::now() - start};
        return !progress || progress(outcome.progress);
    };
    // A stop asked for before the first item ends the loop before it starts.
    if (!report()) return outcome;
    if (threads == 1) {
        // One thread: the items run here, with the reports between them.
        auto lastReport = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < count; ++i) {
            body(i);
            ++state.done;
            if (std::chrono::steady_clock::now() - lastReport >= options.reportInterval) {
                if (!report()) break;
                lastReport = std::chrono::steady_clock::now();
            }
        }
    } else {
        state.running = static_cast<int>(threads);
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&] { Work(state, count, body); });
        // Leaving early (an exception from `progress`) stops the workers before they are
        // joined.
        struct StopOnExit {
            SharedState& state;
            ~StopOnExit() { state.stop = true; }
        } stopOnExit{state};
        {
            std::unique_lock lock(state.mutex);
            while (state.running > 0) {
                state.finished.wait_for(lock, options.reportInterval);
                // Wakes on a notify or on the timeout; once all workers are finished or a stop is
                // set, no report is made and the loop only waits for the rest to exit.
                if (state.running == 0 || state.stop) continue;
                // The lock is released during the report so workers can decrement running
                // meanwhile.
                lock.unlock();
                const bool goOn = report();
                lock.lock();
                if (!goOn) state.stop = true;
            }
        }
        workers.clear(); // joins
        if (state.failure) std::rethrow_exception(state.failure);
    }
    // False after a stop from progress; an exception from body has already left this function by
    // now.
    outcome.complete = state.done == count;
    report();
    return outcome;
}

} // namespace kelvara::core
