// RoundedWave gives round(sin(clock × rate) × width) bit for bit at every clock, however the
// clock steps and whatever the rate and width, changed or not between calls.
#include "game/core/rounded_wave.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvik {
namespace {

float direct(double clock, double rate, double width) {
    return static_cast<float>(std::round(std::sin(clock * rate) * width));
}

TEST(RoundedWave, EveryValueIsTheRoundedSine) {
    struct Case {
        const char* name;
        double start, step;
        double rate, width;
        double later_rate, later_width;  ///< from the half-way call on
    };
    const Case cases[] = {
        {"a bonus's bob", 0.0, 1.0 / 60.0, 3.0, 1.5, 3.0, 1.5},
        {"a hostage's twitch", 0.0, 1.0 / 60.0, 9.0, 0.6, 9.0, 0.6},
        {"wide and fast", 2.0, 1.0 / 60.0, 20.0, 4.0, 20.0, 4.0},
        {"a backward phase", 0.0, 1.0 / 60.0, -7.0, 2.5, -7.0, 2.5},
        {"slow motion steps", 0.3, 1.0 / 240.0, 3.0, 1.5, 3.0, 1.5},
        {"a clock far along", 86400.0, 1.0 / 60.0, 3.0, 1.5, 3.0, 1.5},
        {"still, then moving", 0.0, 1.0 / 60.0, 0.0, 3.0, 5.0, 3.0},
        {"wider half way", 0.0, 1.0 / 60.0, 2.0, 0.6, 2.0, 6.0},
        {"a clock running back", 5.0, -1.0 / 60.0, 3.0, 1.5, 3.0, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One wave serves all 2000 calls of a case, so a value wrongly held over from an earlier
        // call shows up as a mismatch.
        RoundedWave wave;
        int changes = 0;
        float last = direct(c.start, c.rate, c.width);
        for (int i = 0; i < 2000; ++i) {
            const bool later = i >= 1000;
            const double rate = later ? c.later_rate : c.rate;
            const double width = later ? c.later_width : c.width;
            // Multiplied from the index instead of summed, so step errors don't pile up. At 1/60
            // the switch at call 1000 falls about 16.7 s after the start.
            const double clock = c.start + c.step * i;
            const float value = wave.at(clock, rate, width);
            ASSERT_EQ(value, direct(clock, rate, width)) << "call " << i;
            changes += value != last ? 1 : 0;
            last = value;
        }
        // Guards against a case that compares nothing but constants. In "still, then moving" the
        // first half stays at 0, so its changes all come from the second.
        EXPECT_GT(changes, 4) << "the wave moved";
    }
}

TEST(RoundedWave, AClockThatJumpsBackOrAheadIsWorkedOutAgain) {
    RoundedWave wave;
    // Mixes small steps, leaps both ways, a repeated clock and one just above zero, all on the
    // same wave.
    const double clocks[] = {0.0, 0.01, 0.5, 0.02, 10.0, 0.03, 0.03, 1e-9, 3.0};
    for (double clock : clocks) {
        SCOPED_TRACE(clock);
        EXPECT_EQ(wave.at(clock, 3.0, 1.5), direct(clock, 3.0, 1.5));
    }
}

}  // namespace
}  // namespace tarvik
