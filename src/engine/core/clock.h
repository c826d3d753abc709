// Process clocks: a monotonic tick count since start for frame pacing, time-outs and
// profiling, and the wall clock for timestamps people read.
#pragma once

#include <cstdint>

namespace tarvik {

class Clock {
public:
    /// Microseconds on a monotonic clock since the process started (never goes back).
    static uint64_t ticks_usec();
    static uint64_t ticks_msec() { return ticks_usec() / 1000; }
    /// Milliseconds since 1970-01-01 UTC; may jump when the system clock is set.
    static int64_t unix_time_msec();
};

}  // namespace tarvik
