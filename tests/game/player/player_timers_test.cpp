// Player timers: coyote time, the drop through a one-way floor and the invincibility after a
// respawn last the whole number of steps their settings give at 60 steps a second, not a
// step more; in slow motion they last as long in game time.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/layers.h"
#include "game/core/ticks.h"
#include "player_movement_rig.h"

namespace tarvik {
namespace {

using testing::PlayerMovementRig;
using B = PlayerInput::Bit;

/// Steps after the one that starts the timer, up to and with the one in which it runs out.
int steps_while(PlayerMovementRig& r, const std::function<bool()>& running, int limit = 600) {
    int n = 0;
    while (running() && n < limit) {
        r.step();
        ++n;
    }
    return n;
}

/// Runs off the floor's right end; the coyote timer was set in the last step on the floor.
int coyote_steps(PlayerMovementRig& r) {
    r.hold(0, 1.0f);
    if (r.step_until([&] { return !r.player->is_on_floor(); }) < 0) return -1;
    r.hold(0);
    return 1 + steps_while(r, [&] { return r.player->movement.coyote_timer() > 0.0; });
}

/// Drops through the one-way ledge; ONE_WAY is off from the drop's step on.
int drop_steps(PlayerMovementRig& r) {
    r.hold(B::DOWN | B::JUMP);
    r.step();
    if ((r.player->collision_mask() & Layers::ONE_WAY) != 0) return -1;
    r.hold(0);
    return steps_while(r, [&] { return (r.player->collision_mask() & Layers::ONE_WAY) == 0; });
}

int respawn_invincibility_steps(PlayerMovementRig& r) {
    r.player->respawn(r.player->global_position());
    return steps_while(r, [&] { return r.player->is_invincible; });
}

TEST(PlayerTimers, EachLastsItsSettingInWholeSteps) {
    const float ledge_x = (PlayerMovementRig::LEDGE_LEFT_X + PlayerMovementRig::LEDGE_RIGHT_X) / 2;
    struct Case {
        const char* name;
        Vector2 feet;
        int steps;  ///< at full speed
        std::function<int(PlayerMovementRig&)> measure;
    };
    const Case cases[] = {
        {"coyote time 0.1 s", {PlayerMovementRig::FLOOR_END_X - 20.0f, 0.0f}, 6, coyote_steps},
        {"drop-through 0.25 s", {ledge_x, PlayerMovementRig::LEDGE_TOP_Y}, 15, drop_steps},
        {"respawn invincibility 2 s", {0.0f, 0.0f}, 120, respawn_invincibility_steps},
    };
    struct Speed {
        double time_scale;
        int steps_per_tick;
    };
    for (const Speed speed : {Speed{1.0, 1}, Speed{0.5, 2}, Speed{0.25, 4}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << speed.time_scale);
            PlayerMovementRig r(c.feet);
            ASSERT_TRUE(r.player->is_on_floor());
            r.rig.graph.set_time_scale(speed.time_scale);
            EXPECT_EQ(c.measure(r), c.steps * speed.steps_per_tick);
        }
    }
}

}  // namespace
}  // namespace tarvik
