// NetTickStats: how long the room server's ticks take, for its statistics: the durations of the
// last minute of ticks, whose percentiles the heartbeat and exit lines report, and the time
// spent capturing the world and sending the snapshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvik {

struct NetTickStats {
    /// Tick durations kept for the percentiles (one minute of ticks).
    static constexpr size_t TICK_SAMPLES = 3600;

    /// Milliseconds per tick; once full, a ring whose oldest sample is at `next`.
    std::vector<float> tick_ms;
    size_t next = 0;
    /// Microseconds of the monotonic clock at the start of the current tick; 0 before the first.
    uint64_t tick_start_usec = 0;
    int64_t snapshot_usec_sum = 0;
    int64_t snapshot_ticks = 0;

    /// Keeps one tick's duration, in place of the oldest once TICK_SAMPLES are kept.
    void add_tick(float ms);
    /// The sample at min(floor(p × n), n − 1) of the n samples in order; 0 without any.
    double percentile(double p) const;
    /// Whole microseconds per snapshot tick; 0 before the first.
    int64_t snapshot_usec_avg() const;
};

}  // namespace tarvik
