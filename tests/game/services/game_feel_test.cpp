// GameFeel: hit-stop slows time until an end measured on the real-time clock, overlapping
// requests keep the latest end, reduced effects shorten it, and online play has none.
#include "game/services/game_feel.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/service_rig.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// The clock callback captures this, so a rig has to stay where it was built. Member initialisers
// run before the constructor body, so the clock already has its starting value when the callback
// is installed.
struct FeelRig : ServiceRig {
    FeelRig() {
        graph.set_clock([this] { return now_usec; });
        feel = graph.root()->add_child(std::make_unique<GameFeel>());
        feel->start(CommandLine());
    }
    /// Moves the real-time clock, then runs one frame.
    void advance_ms(uint64_t ms) {
        // The parameter is in milliseconds and the graph's clock in microseconds. The clock moves
        // first, so the step that follows already sees the new time.
        now_usec += ms * 1000;
        graph.step_physics(1);
    }
    uint64_t now_usec = 5'000'000;
    GameFeel* feel = nullptr;
};

TEST(GameFeel, EffectsScaleFollowsTheReduceEffectsOption) {
    FeelRig rig;
    EXPECT_DOUBLE_EQ(rig.feel->effects_scale(), 1.0);
    rig.save->set_option("reduce_effects", true, false);
    EXPECT_DOUBLE_EQ(rig.feel->effects_scale(), 0.35);
    EXPECT_DOUBLE_EQ(GameFeel::current_effects_scale(rig.feel), 0.35);
}

// With a second request 20 ms in, 0.05 s would end at 70 ms and loses to the first end at 100 ms,
// while 0.2 s ends at 220 ms. Reduced effects give 90 ms * 0.35 = 31.5 ms, cut to 31. The float
// 0.7f is slightly below 0.7, so plain truncation to milliseconds would give 699 instead of 700.
TEST(GameFeel, HitStopEndsOnRealTimeAtTheLatestRequestedEnd) {
    struct Case {
        const char* name;
        bool reduce_effects;
        float first;
        float second;  // 20 ms later; 0 for none
        int64_t lasts_ms;
    };
    const Case cases[] = {
        {"one request", false, 0.1f, 0.0f, 100},
        {"a shorter overlapping request does not extend it", false, 0.1f, 0.05f, 100},
        {"a longer overlapping request does", false, 0.1f, 0.2f, 220},
        {"reduced effects shorten it, dropping the fraction of a ms", true, 0.09f, 0.0f, 31},
        {"float durations are whole milliseconds", false, 0.7f, 0.0f, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeelRig rig;
        rig.save->set_option("reduce_effects", c.reduce_effects, false);
        rig.events->hit_stop.emit(c.first);
        EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 0.05);
        int64_t elapsed = 0;
        if (c.second > 0.0f) {
            rig.advance_ms(20);
            elapsed = 20;
            rig.events->hit_stop.emit(c.second);
        }
        // Steps of 1 ms find the exact end. The bound of 1000 turns a stop that is not released
        // into a failed comparison instead of an endless loop.
        while (rig.graph.time_scale() != 1.0 && elapsed < 1000) {
            rig.advance_ms(1);
            ++elapsed;
        }
        EXPECT_EQ(elapsed, c.lasts_ms);
        EXPECT_FALSE(rig.feel->is_hit_stopped());
        EXPECT_EQ(rig.feel->hit_stop_end_msec(), 0);
    }
}

TEST(GameFeel, HitStopEndsAtNormalSpeedEvenWhilePaused) {
    FeelRig rig;
    rig.graph.set_time_scale(0.5);  // some other slow motion before
    rig.events->hit_stop.emit(0.05f);
    rig.graph.set_paused(true);
    // 60 ms is past the 50 ms stop. The scale returns to 1.0, not to the 0.5 set earlier, and the
    // paused graph does not hold this back.
    rig.advance_ms(60);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
}

TEST(GameFeel, NoHitStopOnlineOrForNothing) {
    struct Case {
        const char* name;
        Net::Mode mode;
        float duration;
    };
    const Case cases[] = {
        {"room server", Net::Mode::SERVER, 0.2f},
        {"online client", Net::Mode::CLIENT, 0.2f},
        {"zero", Net::Mode::SOLO, 0.0f},
        {"negative", Net::Mode::SOLO, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeelRig rig;
        // The mode is set before the request, since it decides whether the stop starts at all.
        rig.net->set_mode(c.mode);
        rig.events->hit_stop.emit(c.duration);
        EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
        EXPECT_FALSE(rig.feel->is_hit_stopped());
    }
}

TEST(GameFeel, AClockThatReadsZeroStillEndsTheHitStop) {
    FeelRig rig;
    rig.graph.set_clock([] { return uint64_t{0}; });
    // Half a millisecond is cut to 0, so with this clock the end is 0, the same value the end has
    // when no stop is running. The stop still has to be released on the next step.
    rig.feel->hit_stop(0.0005);  // under a millisecond: ends at "now"
    rig.graph.step_physics(1);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
}

}  // namespace
}  // namespace tarvik
