// MiniTank driving: the cannon's stop at level, both weapons in one step with the recoil along
// the barrel, a drop through a one-way floor where a jump would be on world ground, the jump
// cut once per jump, and the clamp inside the camera frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/transformable.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/data/vehicle_data.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

/// A rig with a tank driven by slot 0, standing on the floor at `at`.
struct DrivenTank {
    // The tank settles on the floor before board() seats the driver directly, so no button is held
    // when a test begins. Clearing the log and the sounds last keeps boarding out of the counts
    // that the tests make.
    explicit DrivenTank(Vector2 at = {200.0f, 0.0f}) {
        tank = rig.add_tank(at);
        driver = rig.add_player(0, at + Vector2(0.0f, -30.0f));
        rig.step(2);
        tank->board(driver);
        rig.step();  // the floor contact starts the coyote time
        rig.log->clear();
        rig.sounds->keys.clear();
    }
    TankRig rig;
    MiniTank* tank = nullptr;
    Player* driver = nullptr;
};

// Goes through float, so comparisons of its result need a tolerance such as the 1e-3 used below.
double degrees(double radians) {
    return math::rad_to_deg(static_cast<float>(radians));
}

TEST(MiniTankCannon, StopsAtLevelOnTheWayAcrossUntilTheStickIsLetGo) {
    struct Step {
        const char* what;
        float axis;  ///< vertical stick, up is negative
        int steps;
        double expected_degrees;
    };
    // One tank runs through all rows, so each starts at the angle the previous one left. 12 steps
    // turn 30 degrees, which is 2.5 a step. The third row could turn 75 degrees from -60 and would
    // reach the lower limit of 10 if level did not stop it. A single step with the stick at rest
    // releases that stop.
    const Step sequence[] = {
        {"up for 0.2 s", -1.0f, 12, -30.0},
        {"up to the highest", -1.0f, 30, -60.0},
        {"down stops at level", 1.0f, 30, 0.0},
        {"held down stays level", 1.0f, 10, 0.0},
        {"let go", 0.0f, 1, 0.0},
        {"down again, to the lowest", 1.0f, 10, 10.0},
        {"up stops at level", -1.0f, 10, 0.0},
        {"let go again", 0.0f, 1, 0.0},
        {"from level up without a stop", -1.0f, 4, -10.0},
    };
    DrivenTank t;
    for (const Step& s : sequence) {
        SCOPED_TRACE(s.what);
        t.rig.hold(t.driver, 0, 0.0f, s.axis);
        t.rig.step(s.steps);
        // Checks the angle the tank reckons with, and below it the rotation of the cannon node,
        // which must follow it after each row.
        EXPECT_NEAR(degrees(t.tank->cannon_angle), s.expected_degrees, 1e-3);
        EXPECT_FLOAT_EQ(t.tank->cannon->rotation(), static_cast<float>(t.tank->cannon_angle));
    }
}

TEST(MiniTankWeapons, FireAndGrenadeTogetherFireBothAndTheLobRecoilsTheBarrel) {
    struct Case {
        uint32_t buttons;
        int cannon_shots;
        int lob_shots;
        float recoil_px;  ///< of the weapon that fired last
    };
    // With both buttons the lob fires last and its 2 px replace the cannon's 3 instead of adding
    // to them. The barrel then ends 1.5 px behind its rest position after the return; a sum would
    // leave it 4.5 px behind.
    const Case cases[] = {
        {PlayerInput::FIRE | PlayerInput::GRENADE, 1, 1, 2.0f},
        {PlayerInput::GRENADE, 0, 1, 2.0f},
        {PlayerInput::FIRE, 1, 0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        DrivenTank t;
        // Read before the shot, as the recoil moves the cannon node itself.
        const Vector2 rest = t.tank->cannon_rest_position();
        t.rig.hold(t.driver, c.buttons);
        t.rig.step();
        EXPECT_EQ(t.tank->cannon_handler->shot_index(), c.cannon_shots);
        EXPECT_EQ(t.tank->lob_handler->shot_index(), c.lob_shots);
        EXPECT_EQ(t.rig.event_count("weapon_fired"), c.cannon_shots + c.lob_shots);
        // Pushed back along the level barrel, then 0.5 px of the 30 px/s return.
        EXPECT_NEAR(t.tank->cannon->position().x, rest.x - c.recoil_px + 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(t.tank->cannon->position().y, rest.y);
    }
}

TEST(MiniTankWeapons, ShotsLeaveTheMuzzleAlongTheBarrelAndTheLobAngle) {
    DrivenTank t;
    t.tank->set_facing(-1);
    // 30 degrees upwards, as negative angles point up. Facing left mirrors only the horizontal
    // part, so the direction is about (-0.866, -0.5). No step is run: both directions follow from
    // the facing and the angle as they stand.
    t.tank->cannon_angle = -math::PI / 6.0;
    EXPECT_NEAR(t.tank->cannon_direction().x, -std::cos(math::PI / 6.0), 1e-6);
    EXPECT_NEAR(t.tank->cannon_direction().y, -0.5, 1e-6);
    EXPECT_NEAR(t.tank->lob_direction().x, -std::cos(math::PI / 6.0), 1e-6);
    EXPECT_NEAR(t.tank->lob_direction().y, -0.5, 1e-6);
}

TEST(MiniTankJump, DownAndJumpDropThroughAOneWayFloorButJumpOnWorldGround) {
    struct Case {
        const char* name;
        bool one_way;
        bool drops;
    };
    for (const Case& c : {Case{"one-way floor", true, true}, Case{"world ground", false, false}}) {
        SCOPED_TRACE(c.name);
        TankRig rig;
        const float top = -100.0f;
        // The wall is placed by its centre: 5 px below `top` with a height of 10 puts its surface
        // exactly at `top`.
        rig.add_wall({600.0f, top + 5.0f}, {200.0f, 10.0f},
                     c.one_way ? Layers::ONE_WAY : Layers::WORLD, c.one_way);
        MiniTank* tank = rig.add_tank({600.0f, top});
        Player* p = rig.add_player(0, {600.0f, top - 30.0f});
        rig.step(3);
        tank->board(p);
        rig.step(2);
        ASSERT_TRUE(tank->is_on_floor());
        // Both cases get the same input, so only the layer of the floor decides between dropping
        // and jumping.
        rig.hold(p, PlayerInput::DOWN | PlayerInput::JUMP, 0.0f, 1.0f);
        rig.step();
        // Dropping works by taking ONE_WAY off the tank's collision mask. A drop gives no upward
        // speed and no jump sound, while world ground leaves the mask alone and gives both.
        EXPECT_EQ((tank->collision_mask() & Layers::ONE_WAY) == 0, c.drops);
        EXPECT_EQ(tank->velocity().y < 0.0f, !c.drops);
        EXPECT_EQ(rig.sound_count("tank_jump"), c.drops ? 0 : 1);
        rig.release(p);
        // 20 steps are about 0.33 s, longer than the drop time. Y grows downwards, so a tank that
        // fell through has a larger y than `top`.
        rig.step(20);
        EXPECT_EQ(tank->global_position().y > top, c.drops);
        EXPECT_NE(tank->collision_mask() & Layers::ONE_WAY, 0u);  // back after 0.25 s
    }
}

TEST(MiniTankJump, OneWayFloorsComeBackAfterTheDropTimeAndNoLaterThanTheNextStep) {
    struct Case {
        double drop_through_time;
        int steps_off;  ///< steps after the drop's step with ONE_WAY still off the mask
    };
    // 0.25 s are 15 steps: the mask stays open for 14 steps after the drop's own, and the 15th
    // closes it. With a time of zero it is still open at the end of the drop's step and closes in
    // the very next one.
    for (const Case& c : {Case{0.25, 14}, Case{0.0, 0}}) {
        SCOPED_TRACE(c.drop_through_time);
        TankRig rig;
        const float top = -100.0f;
        rig.add_wall({600.0f, top + 5.0f}, {200.0f, 10.0f}, Layers::ONE_WAY, true);
        MiniTank* tank = rig.add_tank({600.0f, top});
        Player* p = rig.add_player(0, {600.0f, top - 30.0f});
        rig.step(3);
        tank->board(p);
        rig.step(2);
        ASSERT_TRUE(tank->is_on_floor());
        // The record is shared by every tank of the process: put it back afterwards.
        const double packaged = tank->data->drop_through_time;
        // The time is taken over in the step that starts the drop, so the record can be put back
        // straight after it. Nothing between the change and the restoring may leave the test
        // early, as a failing ASSERT would, or later tests would run with the changed time.
        tank->data->drop_through_time = c.drop_through_time;
        rig.hold(p, PlayerInput::DOWN | PlayerInput::JUMP, 0.0f, 1.0f);
        rig.step();
        tank->data->drop_through_time = packaged;
        EXPECT_EQ(tank->collision_mask() & Layers::ONE_WAY, 0u);
        rig.release(p);
        rig.step(c.steps_off);
        EXPECT_EQ(tank->collision_mask() & Layers::ONE_WAY, 0u);
        rig.step();
        EXPECT_NE(tank->collision_mask() & Layers::ONE_WAY, 0u);
    }
}

TEST(MiniTankJump, LettingGoWhileRisingCutsTheJumpOncePerJump) {
    DrivenTank t;
    t.rig.hold(t.driver, PlayerInput::JUMP);
    t.rig.step();
    // The whole jump speed is there after the first step; gravity of 15 px/s per step is added
    // only from the next one.
    EXPECT_FLOAT_EQ(t.tank->velocity().y, -255.0f);
    t.rig.release(t.driver);
    t.rig.step();
    // Gravity comes first and the cut halves the result: -255 + 15 = -240, then -120. The other
    // order would give -112.5.
    EXPECT_FLOAT_EQ(t.tank->velocity().y, (-255.0f + 15.0f) * 0.5f);
    // A press in the air starts no new jump and must not make a second cut possible. The two steps
    // add only gravity, from -120 to -90; another cut would leave -45.
    t.rig.hold(t.driver, PlayerInput::JUMP);
    t.rig.step();
    t.rig.release(t.driver);
    t.rig.step();
    EXPECT_FLOAT_EQ(t.tank->velocity().y, -120.0f + 15.0f + 15.0f);
}

TEST(MiniTankCamera, ADrivenTankStaysInsideTheFrameByTheMargin) {
    struct Case {
        float frame_width;
        float start_x;
        float expected_x;
    };
    // The margin is 54 px on each side, so a 480 px frame allows 54 to 426. At 108 px both bounds
    // meet at 54. At 100 px they would cross, 54 against 46, and the tank is left where it is.
    const Case cases[] = {
        {480.0f, 30.0f, 54.0f},    // left of the left bound
        {480.0f, 450.0f, 426.0f},  // right of the right bound
        {480.0f, 200.0f, 200.0f},  // inside
        {100.0f, 30.0f, 30.0f},    // narrower than both margins: no clamp
        {108.0f, 30.0f, 54.0f},    // exactly both margins: one bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame_width << " " << c.start_x);
        DrivenTank t({c.start_x, 0.0f});
        // The frame is added only after the tank has settled, so the start position is still
        // unclamped and the single step below does all the moving.
        auto* frame = t.rig.graph.root()->add_new_child<CameraFrame>();
        frame->set_rect(Rect2(0.0f, -270.0f, c.frame_width, 270.0f));
        t.rig.step();
        EXPECT_NEAR(t.tank->global_position().x, c.expected_x, 1e-3f);
        if (c.expected_x != c.start_x) {
            // The clamp also stops the tank, so it does not keep pushing against the bound. This
            // is checked only in the rows where the clamp moved it.
            EXPECT_EQ(t.tank->velocity().x, 0.0f);
        }
    }
}

// A replay must reproduce the state of the simulation, such as shot counts and speed, without
// repeating what was already seen and heard.
TEST(MiniTankReplay, AReplayedStepCountsShotsButSpawnsSoundsAndSignalsNothing) {
    DrivenTank t;
    const size_t shells_before = t.rig.pools->free_count("scenes/vehicles/tank_shell");
    // A separate input with one encoded frame stands in for the player's own during the replay.
    // The live one is put back right after the step.
    auto input = PlayerInput::from_frame();
    input->advance(PlayerInput::encode(PlayerInput::FIRE | PlayerInput::JUMP, 0.0f, 0.0f));
    auto live = t.driver->input;
    t.driver->input = input;
    // Called on the tank directly, so nothing else in the rig advances. The second argument marks
    // the step as a replay.
    t.tank->step(1.0 / 60.0, true);
    t.driver->input = live;
    EXPECT_EQ(t.tank->cannon_handler->shot_index(), 1);
    EXPECT_LT(t.tank->velocity().y, 0.0f);  // it jumped, silently
    // Both flags hold for the replayed step alone; if either stayed set, the live steps that
    // follow would be silenced too.
    EXPECT_FALSE(t.tank->replaying);
    EXPECT_FALSE(t.tank->cannon_handler->muted);
    EXPECT_EQ(t.rig.event_count("weapon_fired"), 0);
    EXPECT_EQ(t.rig.sound_count("tank_jump"), 0);
    // An unchanged count of free shells shows that none was taken from the pool, although the shot
    // was counted.
    EXPECT_EQ(t.rig.pools->free_count("scenes/vehicles/tank_shell"), shells_before);
    // The recoil is left out as well: after a live shot the barrel would stand behind its rest
    // position.
    EXPECT_EQ(t.tank->cannon->position(), t.tank->cannon_rest_position());
}

}  // namespace
}  // namespace tarvik
