// Debris: a throw or an eject before the spawn hook decides how a chunk flies and looks; a
// chunk spawned without either gets a random upward launch of its own.
#include "game/fx/debris.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvik {
namespace {

TEST(Debris, AThrowBeforeTheSpawnHookSetsItsFlightAndColour) {
    struct Case {
        Color tint;
        Color expected;
    };
    const Color own(0.45f, 0.4f, 0.32f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    for (const Case& c : {Case{Color(1.0f, 0.0f, 0.0f, 0.0f), own}, Case{red, red}}) {
        Debris chunk;
        chunk.throw_chunk({10.0f, -20.0f}, c.tint, false);
        chunk.on_pool_spawn();
        EXPECT_EQ(chunk.velocity(), Vector2(10.0f, -20.0f));
        EXPECT_EQ(chunk.draw_color(), c.expected);
        EXPECT_EQ(chunk.art(), nullptr);
    }
}

TEST(Debris, AnEjectedCasingFliesAwayFromTheShotAndUp) {
    for (int i = 0; i < 20; ++i) {
        Debris right;
        right.eject({1.0f, 0.0f});
        EXPECT_LE(right.velocity().x, -30.0f);
        EXPECT_GE(right.velocity().x, -70.0f);
        EXPECT_LE(right.velocity().y, -90.0f);
        EXPECT_GE(right.velocity().y, -150.0f);
        Debris left;
        left.eject({-1.0f, 0.0f});
        EXPECT_GE(left.velocity().x, 30.0f);
    }
}

TEST(Debris, AChunkSpawnedUnconfiguredGetsItsOwnUpwardLaunchEachTime) {
    Debris chunk;
    chunk.throw_chunk({5.0f, 5.0f});
    chunk.on_pool_spawn();
    chunk.on_pool_release();  // the throw was for that life only
    chunk.on_pool_spawn();
    EXPECT_LE(std::abs(chunk.velocity().x), 90.0f);
    EXPECT_LE(chunk.velocity().y, -120.0f);
    EXPECT_GE(chunk.velocity().y, -240.0f);
    EXPECT_FALSE(chunk.is_resting());
}

}  // namespace
}  // namespace tarvik
