// Texts of the status bar while a long command runs.
#pragma once

#include <chrono>
#include <string>

#include "core/parallel_loop.hpp"

namespace kelvara::mainform {

// "42 s", "3 min 05 s".
std::string DurationText(std::chrono::steady_clock::duration d);

// "title: done of total" and, once something is done, ", about 42 s left".
std::string ProgressText(const std::string& title, const core::LoopProgress& p);

// "title: 40 %" and, once something is done, ", about 42 s left".
std::string PercentText(const std::string& title, const core::LoopProgress& p);

} // namespace kelvara::mainform
