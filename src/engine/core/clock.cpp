#include "engine/core/clock.h"

#include <chrono>

namespace tarvik {

namespace {
using Steady = std::chrono::steady_clock;

Steady::time_point process_start() {
    static const Steady::time_point start = Steady::now();
    return start;
}
// Takes the start time during static initialisation, so "since start" means since launch
// rather than since the first call.
[[maybe_unused]] const Steady::time_point g_start_anchor = process_start();
}  // namespace

uint64_t Clock::ticks_usec() {
    const auto elapsed = Steady::now() - process_start();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

int64_t Clock::unix_time_msec() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace tarvik
