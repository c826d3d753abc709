#include "tools/netproxy/delay_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tarvik {
namespace {

constexpr int64_t MS = 1000;

/// The release times of `count` chunks arriving every `spacing_usec`, from time 0.
std::vector<int64_t> releases(const LinkShape& shape, int count, int64_t spacing_usec,
                              uint64_t seed = 7, uint64_t stream = 0) {
    DelayLine line(shape, seed, stream);
    std::vector<int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(line.release_at(i * spacing_usec));
    return out;
}

TEST(DelayLine, HoldsEachChunkForTheDelayWithinTheJitterAndTheRetransmissionWhenLost) {
    const struct Case {
        LinkShape shape;
        /// The share of chunks expected to carry the retransmission.
        double lost;
    } cases[] = {
        {{80, 20, 0.0, 200}, 0.0},
        {{80, 20, 1.0, 200}, 1.0},
        {{30, 0, 1.0, 150}, 1.0},
        {{50, 10, 0.25, 300}, 0.25},
    };
    for (const Case& c : cases) {
        const int64_t low = (c.shape.delay_ms - c.shape.jitter_ms) * MS;
        const int64_t high = (c.shape.delay_ms + c.shape.jitter_ms) * MS;
        const int64_t retransmit = c.shape.retransmit_ms * MS;
        // Spaced so far apart that no chunk waits behind another: each shows its own hold.
        const int64_t spacing = 2 * (high + retransmit);
        const auto times = releases(c.shape, 2000, spacing);
        int lost = 0;
        int64_t shortest = INT64_MAX;
        int64_t longest = 0;
        for (size_t i = 0; i < times.size(); ++i) {
            int64_t hold = times[i] - static_cast<int64_t>(i) * spacing;
            if (hold > high) {
                ++lost;
                hold -= retransmit;
            }
            ASSERT_GE(hold, low) << c.shape.delay_ms << " ms, chunk " << i;
            ASSERT_LE(hold, high) << c.shape.delay_ms << " ms, chunk " << i;
            shortest = std::min(shortest, hold);
            longest = std::max(longest, hold);
        }
        EXPECT_NEAR(lost / 2000.0, c.lost, 0.05) << c.shape.delay_ms << " ms";
        // Spread over the whole range, not stuck at its middle.
        const int64_t quarter = (high - low) / 4;
        EXPECT_LE(shortest, low + quarter);
        EXPECT_GE(longest, high - quarter);
    }
}

TEST(DelayLine, NoChunkOvertakesTheOneAheadOfItAndALostChunkHoldsUpThoseBehindIt) {
    const LinkShape shape{40, 30, 0.3, 200};
    const int64_t spacing = 1 * MS;
    const auto times = releases(shape, 3000, spacing);
    int held_up = 0;
    for (size_t i = 1; i < times.size(); ++i) {
        ASSERT_GE(times[i], times[i - 1]) << "chunk " << i;
        // Held at most as long as the longest hold of a chunk ahead, all of which came earlier.
        ASSERT_LE(times[i], static_cast<int64_t>(i) * spacing + (70 + 200) * MS) << "chunk " << i;
        if (times[i] == times[i - 1]) ++held_up;
    }
    // Chunks not lost themselves, waiting for a retransmission ahead of them.
    EXPECT_GT(held_up, 100);

    // Many chunks at one instant keep their order too.
    const auto burst = releases(shape, 500, 0);
    EXPECT_TRUE(std::is_sorted(burst.begin(), burst.end()));
}

TEST(DelayLine, ASeedAndStreamReplayTheSameLink) {
    const LinkShape shape{80, 20, 0.1, 200};
    EXPECT_EQ(releases(shape, 200, 5 * MS, 42, 3), releases(shape, 200, 5 * MS, 42, 3));
    EXPECT_NE(releases(shape, 200, 5 * MS, 42, 3), releases(shape, 200, 5 * MS, 43, 3));
    EXPECT_NE(releases(shape, 200, 5 * MS, 42, 3), releases(shape, 200, 5 * MS, 42, 4));
}

TEST(DelayLine, AJitterWiderThanTheDelayNeverReleasesBeforeTheArrival) {
    const auto times = releases({10, 30, 0.0, 200}, 500, 100 * MS);
    for (size_t i = 0; i < times.size(); ++i)
        ASSERT_GE(times[i], static_cast<int64_t>(i) * 100 * MS) << "chunk " << i;
}

}  // namespace
}  // namespace tarvik
