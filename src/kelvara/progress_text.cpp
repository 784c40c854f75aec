/*
 * Builds the status-bar texts of long loops from a LoopProgress: a count or a percentage, then an
 * estimate of the time left once at least one step is done.
 */
#include "kelvara/progress_text.hpp"

namespace kelvara::mainform {

std::string DurationText(std::chrono::steady_clock::duration d) {
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    if (s < 60) return std::to_string(s) + " s";
    const std::string seconds = std::to_string(s % 60);
    // Seconds are truncated and padded to two digits, so 185 s gives "3 min 05 s".
    return std::to_string(s / 60) + " min " + (seconds.size() < 2 ? "0" : "") + seconds + " s";
}

namespace {

std::string Remaining(const core::LoopProgress& p) {
    return p.done > 0 ? ", about " + DurationText(p.Remaining()) + " left" : "";
}

} // namespace

std::string ProgressText(const std::string& title, const core::LoopProgress& p) {
    return title + ": " + std::to_string(p.done) + " of " + std::to_string(p.total) + Remaining(p);
}

std::string PercentText(const std::string& title, const core::LoopProgress& p) {
    // A total of zero counts as 100 % and avoids a division by zero; the division rounds down, so
    // 2 of 3 gives 66 %.
    const std::size_t percent = p.total > 0 ? 100 * p.done / p.total : 100;
    return title + ": " + std::to_string(percent) + " %" + Remaining(p);
}

} // namespace kelvara::mainform
