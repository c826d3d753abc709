// PlayerAim: the aim picked from the controls turns at the weapon's speed and snaps to its
// step, a peer's raw angle turns on from where it was, shots pass over low cover only where
// the rule allows, and each shot kicks the gun back (and holds the sprites' fire pose).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/variant_json.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "game/components/hitbox_component.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/launchable.h"
#include "game/services/events.h"
#include "game/weapons/melee_knife.h"
#include "game/weapons/weapon_handler.h"
#include "soldier_rig.h"

namespace tarvik {
namespace {

using testing::SoldierRig;
using Aim = Player::Aim;

constexpr double DEG = std::numbers::pi / 180.0;
constexpr uint32_t UP = PlayerInput::UP;
constexpr uint32_t DOWN = PlayerInput::DOWN;
constexpr uint32_t FIRE = PlayerInput::FIRE;

// A shot that remembers the world pass it was given.
class AimTestShot : public Transformable, public Launchable {
    TARVIK_CLASS(AimTestShot, Transformable)

public:
    static void bind(ClassBuilder<AimTestShot>& /*b*/) {}
    void launch(Vector2 /*origin*/, Vector2 direction, const WeaponData* /*weapon*/,
                Damage::Team /*team*/) override {
        directions().push_back(direction);
        passes().push_back(std::numeric_limits<double>::quiet_NaN());
    }
    void pass_world_until_x(double x) override { passes().back() = x; }

    static std::vector<Vector2>& directions() {
        static std::vector<Vector2> list;
        return list;
    }
    static std::vector<double>& passes() {
        static std::vector<double> list;
        return list;
    }
};

std::shared_ptr<WeaponData> test_gun(double step_degrees = 7.5, double recoil = 3.0) {
    ClassDB::register_class<AimTestShot>(ClassKind::GAME);
    Variant data;
    EXPECT_TRUE(
        parse_json(R"({"format": 1, "nodes": [{"name": "S", "type": "AimTestShot"}]})", data));
    auto gun = std::make_shared<WeaponData>();
    gun->set_path("test/aim_gun");
    gun->projectile_scene = SceneAsset::from_data(data, "scenes/test/aim_shot");
    gun->projectile_scene->set_path("scenes/test/aim_shot");
    gun->fire_sound_key = "";
    gun->aim_step_degrees = step_degrees;
    gun->recoil_px = recoil;
    gun->fire_rate = 60.0;
    AimTestShot::directions().clear();
    AimTestShot::passes().clear();
    return gun;
}

/// Off the floor: the floor is far below and the body has not fallen onto it yet.
constexpr Vector2 IN_THE_AIR{0.0f, -2000.0f};

TEST(PlayerAim, SnapsAnglesToTheNearestStepWithHalfWayGoingUp) {
    struct Snap {
        double value, step, expected;
    };
    const Snap snaps[] = {
        {10.0, 7.5, 7.5},
        {11.25, 7.5, 15.0},
        {-11.25, 7.5, -7.5},
        {3.0, 0.0, 3.0},
        {-4.0, 2.0, -4.0},
        {5.0, 2.0, 6.0},
        {-5.0, 2.0, -4.0},
        // Half-way in radians lands a hair low after the conversion; it still goes up.
        {-86.25 * DEG, 7.5 * DEG, -82.5 * DEG},
    };
    for (const Snap& s : snaps) {
        EXPECT_NEAR(PlayerAim::snap_angle(s.value, s.step), s.expected, 1e-12) << s.value;
    }
}

TEST(PlayerAim, PicksTheAimFromTheControls) {
    struct Case {
        const char* name;
        bool in_air;
        uint32_t settle;  ///< held for two steps first
        uint32_t buttons;
        float axis;
        Aim expected;
    };
    const Case cases[] = {
        {"up alone", false, 0, UP, 0.0f, Aim::UP},
        {"up with a direction", false, 0, UP, 1.0f, Aim::UP_FORWARD},
        {"up with the smallest axis", false, 0, UP, 1.0f / 127.0f, Aim::UP_FORWARD},
        {"down in the air", true, 0, DOWN, 0.0f, Aim::DOWN},
        {"down and a direction in the air", true, 0, DOWN, -1.0f, Aim::DOWN_FORWARD},
        {"up wins over down in the air", true, 0, UP | DOWN, 0.0f, Aim::UP},
        {"down, fire and a direction on the ground", false, 0, DOWN | FIRE, 1.0f,
         Aim::DOWN_FORWARD},
        {"down alone goes prone and aims ahead", false, 0, DOWN, 0.0f, Aim::FORWARD},
        {"prone with up", false, DOWN, DOWN | UP, 0.0f, Aim::FORWARD},
        {"crouch-walking with up", false, 0, DOWN | UP, 1.0f, Aim::UP_FORWARD},
        {"nothing held", false, 0, 0, 0.0f, Aim::FORWARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        Player* p = rig.add_player(c.in_air ? IN_THE_AIR : Vector2{0.0f, SoldierRig::FLOOR_Y});
        ASSERT_NE(p, nullptr);
        if (c.settle != 0) rig.step(p, c.settle, 0.0f, 2);
        rig.step(p, c.buttons, c.axis, 2);
        EXPECT_EQ(p->aiming.current(), c.expected);
    }
    // Controls count for nothing while input is off.
    SoldierRig rig;
    Player* p = rig.add_player(IN_THE_AIR);
    p->input_enabled = false;
    rig.step(p, UP, 1.0f);
    EXPECT_EQ(p->aiming.current(), Aim::FORWARD);
}

TEST(PlayerAim, TurnsAtTheWeaponSpeedThroughEveryTorsoPose) {
    struct Case {
        const char* name;
        bool in_air;
        double step_degrees;
        bool armed;
        double degrees_per_step;  ///< 0: at once
    };
    const Case cases[] = {
        {"on the ground", false, 7.5, true, 4.0},
        {"in the air, three times as fast", true, 7.5, true, 12.0},
        {"unsnapped with a zero step", false, 0.0, true, 4.0},
        {"at once without a weapon", false, 7.5, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        Player* p = rig.add_player(c.in_air ? IN_THE_AIR : Vector2{0.0f, SoldierRig::FLOOR_Y});
        ASSERT_NE(p, nullptr);
        if (c.armed) {
            p->weapon_handler->equip(test_gun(c.step_degrees));
        } else {
            p->weapon_handler->equip(nullptr);
        }
        std::vector<std::string> poses;
        for (int i = 1; i <= 8; ++i) {
            rig.step(p, UP);
            const double expected =
                c.degrees_per_step == 0.0 ? -90.0 : std::max(-90.0, -c.degrees_per_step * i);
            EXPECT_NEAR(p->aiming.raw_angle() / DEG, expected, 1e-6);
            const double snapped = c.step_degrees > 0.0 && c.armed
                                       ? PlayerAim::snap_angle(expected, c.step_degrees)
                                       : expected;
            EXPECT_NEAR(p->aiming.angle() / DEG, snapped, 1e-6);
            EXPECT_NEAR(p->aiming.gun_pivot->rotation() / DEG, snapped, 1e-4);
            if (poses.empty() || poses.back() != p->sprites.torso_anim)
                poses.push_back(p->sprites.torso_anim);
        }
        if (c.degrees_per_step == 4.0) {
            // 32 degrees in 8 steps: every pose on the way, none skipped.
            const std::vector<std::string> expected = {"aim_u75", "aim_u150", "aim_u225",
                                                       "aim_u300"};
            EXPECT_EQ(poses, expected);
        }
        const Vector2 dir = p->aiming.direction();
        EXPECT_NEAR(dir.length(), 1.0f, 1e-5f);
        EXPECT_EQ(p->is_aiming_up(), true);
    }
}

TEST(PlayerAim, APeersRawAngleTurnsOnFromWhereItWasAndARespawnLevelsIt) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    p->weapon_handler->equip(test_gun());  // turns 4 degrees a step on the ground
    rig.step(p);
    p->aiming.set_raw_angle(-20.0 * DEG);
    EXPECT_DOUBLE_EQ(p->aiming.angle(), 0.0);  // the shown angle waits for the next update
    rig.step(p, UP);
    EXPECT_NEAR(p->aiming.raw_angle() / DEG, -24.0, 1e-9);
    EXPECT_NEAR(p->aiming.angle() / DEG, -22.5, 1e-9);
    EXPECT_EQ(p->sprites.torso_anim, "aim_u225");
    p->aiming.reset();
    EXPECT_EQ(p->aiming.raw_angle(), 0.0);
    EXPECT_EQ(p->aiming.angle(), 0.0);
}

TEST(PlayerAim, LowCoverLetsShotsPassOnlyOverAKneeHighBlock) {
    // Feet at x 0 facing right: the block search starts 13 px ahead (half the 14-px body + 6).
    struct Block {
        float left, right, height;
    };
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        int facing;
        Vector2 direction;
        double expected;  ///< NaN: no pass
    };
    const double NO = std::numeric_limits<double>::quiet_NaN();
    const Vector2 level{1.0f, 0.0f};
    const Vector2 diagonal{0.70710678f, -0.70710678f};
    const Case cases[] = {
        {"level over a knee-high block", {{10, 40, 12}}, 1, level, 41.0},
        {"level, mirrored", {{-40, -10, 12}}, -1, {-1.0f, 0.0f}, -41.0},
        {"level up to 4 px before a wall", {{10, 60, 12}, {60, 70, 60}}, 1, level, 57.0},
        {"level over a long block", {{10, 900, 12}}, 1, level, 493.0},
        {"diagonal over a short block", {{10, 40, 12}}, 1, diagonal, 41.0},
        {"diagonal over a block beyond 80 px", {{10, 120, 12}}, 1, diagonal, NO},
        {"diagonal into a wall", {{10, 60, 12}, {60, 70, 60}}, 1, diagonal, NO},
        {"downward never", {{10, 40, 12}}, 1, {0.70710678f, 0.70710678f}, NO},
        {"steeper than 45 degrees", {{10, 40, 12}}, 1, {0.5f, -0.8660254f}, NO},
        {"no block", {}, 1, level, NO},
        {"a block as tall as the gun line", {{10, 40, 40}}, 1, level, NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        for (const Block& b : c.blocks) {
            rig.add_block({b.left, SoldierRig::FLOOR_Y - b.height}, {b.right - b.left, b.height});
        }
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->set_facing(c.facing);
        const double edge = p->aiming.low_cover_far_edge(c.direction);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(edge)) << edge;
        } else {
            EXPECT_NEAR(edge, c.expected, 1e-3);
        }
    }
}

TEST(PlayerAim, AHeldTriggerFiresAlongTheAimWithTheCoverPass) {
    SoldierRig rig;
    rig.add_block({10.0f, SoldierRig::FLOOR_Y - 12.0f}, {30.0f, 12.0f});
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    p->weapon_handler->equip(test_gun());
    rig.step(p, FIRE);
    rig.step(p);  // released: hold-to-fire only
    p->input_enabled = false;
    rig.step(p, FIRE);
    ASSERT_EQ(AimTestShot::directions().size(), 1u);
    EXPECT_NEAR(AimTestShot::directions()[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(AimTestShot::passes()[0], 41.0, 1e-3);
}

TEST(PlayerAim, EveryShotCarriesTheCoverPassHeldOrTappedWithinTheCooldown) {
    // Ten steps between held shots; a tap three steps after a shot fires at once.
    SoldierRig rig;
    rig.add_block({10.0f, SoldierRig::FLOOR_Y - 12.0f}, {30.0f, 12.0f});
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    const std::shared_ptr<WeaponData> gun = test_gun();
    gun->fire_rate = 6.0;
    gun->tap_interval = 0.05;
    p->weapon_handler->equip(gun);
    rig.step(p, FIRE);  // the first shot
    rig.step(p, 0, 0.0f, 4);
    rig.step(p, FIRE);  // a tap, inside the held rate's cooldown
    ASSERT_EQ(AimTestShot::passes().size(), 2u);
    ASSERT_TRUE(p->weapon_handler->cooldown() > 0.0);
    rig.step(p, FIRE, 0.0f, 9);  // held: no shot until the cooldown is out
    EXPECT_EQ(AimTestShot::passes().size(), 2u);
    rig.step(p, FIRE, 0.0f, 2);
    ASSERT_EQ(AimTestShot::passes().size(), 3u);
    for (double pass : AimTestShot::passes()) EXPECT_NEAR(pass, 41.0, 1e-3);
}

TEST(PlayerAim, EachShotKicksTheGunBackAndHoldsTheFirePose) {
    struct Case {
        const char* name;
        int facing;
        uint32_t buttons;
        Vector2 kick;  ///< pivot offset from rest in the soldier's own frame, per px of recoil
    };
    const Case cases[] = {
        {"level, facing right", 1, FIRE, {-1.0f, 0.0f}},
        {"level, facing left", -1, FIRE, {-1.0f, 0.0f}},
        {"straight up", 1, FIRE | UP, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->set_facing(c.facing);
        p->weapon_handler->equip(test_gun(7.5, 3.0));
        // Aim first, so the shot leaves along a settled aim.
        rig.step(p, c.buttons & ~FIRE, 0.0f, 30);
        const Vector2 rest = p->aiming.gun_pivot->position();
        rig.step(p, c.buttons);
        ASSERT_FALSE(AimTestShot::directions().empty());
        // One step of return at 40 px/s follows the 3-px kick in the same step.
        const float left = 3.0f - 40.0f / 60.0f;
        const Vector2 moved = p->aiming.gun_pivot->position() - rest;
        EXPECT_NEAR(moved.x, c.kick.x * left, 1e-3f);
        EXPECT_NEAR(moved.y, c.kick.y * left, 1e-3f);
        EXPECT_NEAR(p->sprites.fire_pose_timer(), 0.3 - 1.0 / 60.0, 1e-9);
        EXPECT_EQ(p->sprites.torso_sprite->animation(), p->sprites.torso_anim + "_fire");
        // Released: the gun comes home and the pose ends after 0.3 s.
        rig.step(p, c.buttons & ~FIRE, 0.0f, 18);
        EXPECT_EQ(p->sprites.torso_sprite->animation(), p->sprites.torso_anim);
        EXPECT_NEAR((p->aiming.gun_pivot->position() - rest).length(), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace tarvik
