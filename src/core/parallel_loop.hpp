// A loop over independent items run on several threads, with progress reports on the
// calling thread that may stop it. The item bodies write only their own results, so the
// outcome does not depend on the number of threads; the caller combines the results in
// item order.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace kelvara::core {

struct LoopProgress {
    std::size_t done = 0, total = 0;
    std::chrono::steady_clock::duration elapsed{};
    // Expected time to the end from the pace so far; zero before the first item.
    std::chrono::steady_clock::duration Remaining() const;
};

struct LoopOptions {
    unsigned threads = 0; // 0: one per processor core
    // How often `progress` is called while the items are computed.
    std::chrono::milliseconds reportInterval{100};
};

struct LoopOutcome {
    bool complete = false; // false: stopped by `progress` before every item was done
    LoopProgress progress;
};

// Reports progress; false asks the loop to stop.
using ProgressReport = std::function<bool(const LoopProgress&)>;

// Calls body(i) for i = 0 .. count - 1, on several threads at once. `progress` (may be
// empty) is called on the calling thread before the first item, every reportInterval and
// once at the end; when it returns false the loop stops as soon as the items under way
// are done, and the outcome is incomplete. An exception thrown by `body` stops the loop
// and is thrown again here; one thrown by `progress` stops the threads before it leaves.
LoopOutcome ParallelLoop(std::size_t count, const std::function<void(std::size_t)>& body,
                         const ProgressReport& progress, const LoopOptions& options = {});

} // namespace kelvara::core
