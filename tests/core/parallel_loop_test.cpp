// The threaded loop with progress reports that may stop it.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/parallel_loop.hpp"

using namespace kelvara::core;

namespace {

class ParallelLoopThreads : public ::testing::TestWithParam<unsigned> {};

// Every item once, the last report says all are done.
TEST_P(ParallelLoopThreads, RunsEveryItemOnce) {
    std::vector<std::atomic<int>> calls(100);
    LoopProgress last;
    LoopOptions options;
    options.threads = GetParam();
    const LoopOutcome outcome = ParallelLoop(
        calls.size(), [&](std::size_t i) { ++calls[i]; },
        [&](const LoopProgress& p) {
            last = p;
            return true;
        },
        options);
    EXPECT_TRUE(outcome.complete);
    for (const auto& c : calls)
        EXPECT_EQ(c.load(), 1);
    EXPECT_EQ(last.done, 100u);
    EXPECT_EQ(last.total, 100u);
}

// A report that says stop while items are under way ends the loop before the rest.
TEST_P(ParallelLoopThreads, StopsWhenAReportSaysSo) {
    std::atomic<std::size_t> ran{0};
    LoopOptions options;
    options.threads = GetParam();
    options.reportInterval = std::chrono::milliseconds(0);
    const LoopOutcome outcome = ParallelLoop(
        100000,
        [&](std::size_t) {
            ++ran;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        },
        [&](const LoopProgress& p) { return p.done < 3; }, options);
    EXPECT_FALSE(outcome.complete);
    EXPECT_LT(ran.load(), 100000u);
    EXPECT_EQ(outcome.progress.done, ran.load());
}

TEST_P(ParallelLoopThreads, PassesOnTheFailureOfAnItem) {
    LoopOptions options;
    options.threads = GetParam();
    EXPECT_THROW(ParallelLoop(
                     10,
                     [](std::size_t i) {
                         if (i == 5) throw std::runtime_error("no");
                     },
                     {}, options),
                 std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Threads, ParallelLoopThreads, ::testing::Values(1u, 3u));

} // namespace
