#include "engine/core/clock.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(Clock, TicksNeverGoBackAndUnitsAgree) {
    uint64_t previous = Clock::ticks_usec();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = Clock::ticks_usec();
        ASSERT_GE(now, previous);
        previous = now;
    }
    const uint64_t usec = Clock::ticks_usec();
    const uint64_t msec = Clock::ticks_msec();
    EXPECT_LE(usec / 1000, msec);
    // Measured from process start, not from the epoch of the steady clock.
    EXPECT_LT(msec, uint64_t{24} * 3600 * 1000);
    EXPECT_GT(Clock::unix_time_msec(), int64_t{1'600'000'000'000});
}

}  // namespace
}  // namespace tarvik
