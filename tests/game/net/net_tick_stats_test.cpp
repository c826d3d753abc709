// NetTickStats: the ring of the last minute of tick times, its percentiles, and the mean time of
// a snapshot tick.
#include "game/net/net_tick_stats.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(NetTickStats, PercentilesAreSamplesOfTheSortedRing) {
    NetTickStats stats;
    EXPECT_EQ(stats.percentile(0.5), 0.0) << "no sample yet";
    for (float ms : {4.0f, 1.0f, 3.0f, 2.0f}) stats.add_tick(ms);
    struct Case {
        double p;
        double ms;
    };
    // The sample at min(floor(p * n), n - 1).
    for (const Case& c : {Case{0.0, 1.0}, Case{0.5, 3.0}, Case{0.74, 3.0}, Case{0.75, 4.0},
                          Case{0.99, 4.0}, Case{1.0, 4.0}}) {
        EXPECT_EQ(stats.percentile(c.p), c.ms) << c.p;
    }
}

TEST(NetTickStats, KeepsOneMinuteOfTicksReplacingTheOldest) {
    NetTickStats stats;
    stats.add_tick(100.0f);
    for (size_t i = 1; i < NetTickStats::TICK_SAMPLES; ++i) stats.add_tick(1.0f);
    EXPECT_EQ(stats.tick_ms.size(), NetTickStats::TICK_SAMPLES);
    EXPECT_EQ(stats.percentile(1.0), 100.0);
    stats.add_tick(2.0f);  // in place of the 100 ms tick, the oldest
    EXPECT_EQ(stats.tick_ms.size(), NetTickStats::TICK_SAMPLES);
    EXPECT_EQ(stats.percentile(1.0), 2.0);
    stats.add_tick(3.0f);
    EXPECT_EQ(stats.tick_ms[1], 3.0f);
}

TEST(NetTickStats, TheSnapshotMeanIsWholeMicrosecondsAndZeroBeforeAny) {
    NetTickStats stats;
    EXPECT_EQ(stats.snapshot_usec_avg(), 0);
    stats.snapshot_usec_sum = 1000;
    stats.snapshot_ticks = 3;
    EXPECT_EQ(stats.snapshot_usec_avg(), 333);
}

}  // namespace
}  // namespace tarvik
