// PlayerSprites: the torso pose names of the aim angle; the legs follow stance, aim and fire
// (prone fire restarting with each shot, the crouch walk's aiming form), the torso lifts while
// running, knife swings alternate as overrides that only a state's own animation ends.
#include "game/player/player_sprites.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "engine/render/animated_sprite.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/services/events.h"
#include "game/weapons/melee_knife.h"
#include "game/weapons/weapon_handler.h"
#include "soldier_rig.h"

namespace tarvik {
namespace {

using testing::SoldierRig;

// The table below is in degrees, while torso_pose_of takes radians.
constexpr double DEG = std::numbers::pi / 180.0;
constexpr uint32_t UP = PlayerInput::UP;
constexpr uint32_t DOWN = PlayerInput::DOWN;
constexpr uint32_t FIRE = PlayerInput::FIRE;

/// A silent gun of `fire_rate` shots per second that fires the pistol's shots.
std::shared_ptr<WeaponData> quick_gun(double fire_rate) {
    // Only the projectile scene is borrowed from the pistol; the other values are set here, so
    // changes to the pistol's record do not shift the timing of these tests.
    const std::shared_ptr<WeaponData> pistol = WeaponRecords::find("resources/weapons/pistol");
    EXPECT_NE(pistol, nullptr);
    auto gun = std::make_shared<WeaponData>();
    gun->set_path("test/sprites_gun");
    // A fatal ASSERT cannot be used in a function that returns a value, so after the failed EXPECT
    // the pointer is checked again before it is read.
    if (pistol != nullptr) gun->projectile_scene = pistol->projectile_scene;
    gun->fire_sound_key = "";
    gun->aim_step_degrees = 7.5;
    gun->recoil_px = 3.0;
    gun->fire_rate = fire_rate;
    return gun;
}

// The angle is rounded to a multiple of 7.5 degrees and limited to 90 either way; negative is up.
// Halves round towards the positive side: 3.75 is half a step and gives d75, while -3.75 gives 0;
// 11.25 is one and a half and gives d150, while -11.25 gives u75. The name holds ten times the
// angle, so -52.5 becomes u525.
TEST(PlayerSprites, NamesTorsoPosesInTenthsOfADegree) {
    struct Case {
        double degrees;
        const char* pose;
    };
    const Case cases[] = {
        {0.0, "aim_0"},      {-7.5, "aim_u75"},    {45.0, "aim_d450"},  {-90.0, "aim_u900"},
        {90.0, "aim_d900"},  {-135.0, "aim_u900"}, {120.0, "aim_d900"}, {3.7, "aim_0"},
        {3.75, "aim_d75"},   {-3.75, "aim_0"},     {11.25, "aim_d150"}, {-11.25, "aim_u75"},
        {-52.5, "aim_u525"}, {82.4, "aim_d825"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerSprites::torso_pose_of(c.degrees * DEG), c.pose) << c.degrees;
    }
}

TEST(PlayerSprites, ProneFireRestartsWithEveryShot) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    // The next shot comes within the 0.3-s fire pose.
    p->weapon_handler->equip(quick_gun(5.0));
    // At 5 shots a second the shots are 0.2 s, or 12 steps, apart, which is shorter than the 18
    // steps of the fire pose. The second shot therefore lands while the first pose is still
    // playing.
    const int64_t shots = p->weapon_handler->shot_index();
    rig.step(p, DOWN, 0.0f, 2);
    ASSERT_EQ(p->stance, Player::Stance::PRONE);
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "prone");
    rig.step(p, DOWN | FIRE);
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "prone_fire");
    EXPECT_FALSE(p->sprites.torso_sprite->is_visible());
    // This makes eleven steps with FIRE held, one short of the next shot. The animation has left
    // frame 0 by now, so the return to 0 below proves a restart.
    rig.step(p, DOWN | FIRE, 0.0f, 10);
    ASSERT_EQ(p->weapon_handler->shot_index(), shots + 1);
    ASSERT_GT(p->sprites.legs_sprite->frame(), 0);
    // Three more steps cross the 12-step gap and bring the second shot, with too little time after
    // it for the animation to leave its first frame.
    rig.step(p, DOWN | FIRE, 0.0f, 3);
    ASSERT_EQ(p->weapon_handler->shot_index(), shots + 2);
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "prone_fire");
    EXPECT_EQ(p->sprites.legs_sprite->frame(), 0);
    // Nineteen steps are one more than the 0.3 s pose, so it has run out wherever in the last
    // three steps the shot fell.
    rig.step(p, DOWN, 0.0f, 19);
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "prone");
}

TEST(PlayerSprites, CrouchWalkShowsTheTorsoOnlyWhileAimingOrFiring) {
    struct Case {
        const char* name;
        uint32_t buttons;
        const char* legs;
        bool torso_shown;
    };
    const Case cases[] = {
        {"walking low", DOWN, "crouch_walk", false},
        {"aiming up", DOWN | UP, "crouch_walk_aim", true},
        {"firing ahead", DOWN | FIRE, "crouch_walk_aim", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        // At 60 shots a second a shot is due on each step, so the firing row is in its fire pose
        // when it is checked.
        p->weapon_handler->equip(quick_gun(60.0));
        // DOWN with the stick pushed gives the crouch walk, where DOWN alone goes prone. The walk
        // is reached first, and only then is the row's extra button added.
        rig.step(p, DOWN, 1.0f, 3);
        rig.step(p, c.buttons, 1.0f, 3);
        ASSERT_EQ(p->stance, Player::Stance::CROUCHING);
        EXPECT_EQ(p->sprites.legs_sprite->animation(), c.legs);
        EXPECT_EQ(p->sprites.torso_sprite->is_visible(), c.torso_shown);
    }
}

TEST(PlayerSprites, RunningLiftsTheTorsoSprite) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    const float rest = p->sprites.torso_sprite->position().y;
    rig.step(p, 0, 1.0f, 3);
    ASSERT_EQ(p->sprites.legs_sprite->animation(), "run");
    // Y grows downwards, so the 1 px lift is a subtraction.
    EXPECT_FLOAT_EQ(p->sprites.torso_sprite->position().y, rest - 1.0f);
    // Half a second of neutral stick brings the soldier to rest, and the torso must return exactly
    // to where it was, with no lift left over.
    rig.step(p, 0, 0.0f, 30);
    EXPECT_FLOAT_EQ(p->sprites.torso_sprite->position().y, rest);
}

TEST(PlayerSprites, KnifeSwingsAlternateAndNeedAStandingSoldierAtTheKnife) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    // The event carries a slot and a position, and the sprites accept a swing only if both are
    // this soldier's. The override is read straight after the emit, so it must change within the
    // signal, without a step.
    auto swing = [&](int slot, Vector2 offset = {}) {
        rig.events->melee_performed.emit(slot, p->knife->global_position() + offset);
        return p->sprites.legs_override();
    };
    EXPECT_EQ(swing(0), "knife_2");
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "knife_2");
    rig.step(p);
    EXPECT_FALSE(p->sprites.torso_sprite->is_visible());
    EXPECT_EQ(swing(0), "knife");
    EXPECT_EQ(swing(0), "knife_2");
    // Other bodies' swings change nothing.
    EXPECT_EQ(swing(1), "knife_2");
    // A swing 2 px away from the knife is ignored even with the right slot. Had this one or the
    // one before been accepted, the alternation would have given "knife".
    EXPECT_EQ(swing(0, {2.0f, 0.0f}), "knife_2");
    // The swing ends with its animation; idle never cuts it short.
    rig.step(p, 0, 0.0f, 60);
    EXPECT_EQ(p->sprites.legs_override(), "");
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "idle");
    // Low bodies do not swing.
    rig.step(p, DOWN, 0.0f, 2);
    // DOWN without the stick takes the soldier prone, so is_crouching covers both low stances.
    ASSERT_TRUE(p->is_crouching());
    EXPECT_EQ(swing(0), "");
}

TEST(PlayerSprites, OnlyAStateAnimationOtherThanIdleOrRunEndsAnOverride) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    rig.events->melee_performed.emit(0, p->knife->global_position());
    ASSERT_EQ(p->sprites.legs_override(), "knife_2");
    // Idle and run are what the ground states ask for while a swing plays; if they ended the
    // override, the swing would be cut off by the state it started in.
    for (const char* keeps : {"idle", "run"}) {
        p->sprites.play_legs(keeps);
        EXPECT_EQ(p->sprites.legs_override(), "knife_2") << keeps;
        EXPECT_EQ(p->sprites.legs_sprite->animation(), "knife_2") << keeps;
    }
    p->sprites.play_legs("jump");
    EXPECT_EQ(p->sprites.legs_override(), "");
    // legs_anim holds the animation the state asked for, and with the override gone the sprite
    // shows the same one.
    EXPECT_EQ(p->sprites.legs_anim, "jump");
    EXPECT_EQ(p->sprites.legs_sprite->animation(), "jump");
    // The torso hidden by the swing comes back within the play_legs call, without a step.
    EXPECT_TRUE(p->sprites.torso_sprite->is_visible());
}

}  // namespace
}  // namespace tarvik
