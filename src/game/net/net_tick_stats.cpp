/*
 * Keeps tick durations in a vector that becomes a ring once full; percentile queries sort a copy,
 * so the ring's order survives.
 */
#include "game/net/net_tick_stats.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

void NetTickStats::add_tick(float ms) {
    if (tick_ms.size() < TICK_SAMPLES) {
        tick_ms.push_back(ms);
        return;
    }
    tick_ms[next] = ms;
    next = (next + 1) % TICK_SAMPLES;
}

double NetTickStats::percentile(double p) const {
    if (tick_ms.empty()) return 0.0;
    std::vector<float> sorted = tick_ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // Of 10 samples, p = 0.5 picks index 5; p = 1 gives 10, capped to 9.
    const size_t index =
        std::min(static_cast<size_t>(std::floor(p * static_cast<double>(n))), n - 1);
    return sorted[index];
}

int64_t NetTickStats::snapshot_usec_avg() const {
    return snapshot_usec_sum / std::max<int64_t>(snapshot_ticks, 1);
}

}  // namespace tarvik
