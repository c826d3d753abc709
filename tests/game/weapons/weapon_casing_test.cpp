// WeaponCasing and WeaponMuzzleFlash: a casing flies backwards from the shot (a vertical shot
// picks a side), bounces or rests by its speed at a contact and fades without dividing by a
// zero fade time; the flash comes out of the pools sized within its range and goes back after
// its lifetime; the packaged scenes load as these classes.
#include "game/weapons/weapon_casing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/layers.h"
#include "game/services/pools.h"
#include "game/weapons/weapon_muzzle_flash.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// The side a vertical shot picks varies from casing to casing, so each direction is tried with 40
// fresh casings and the sides seen are collected before anything is decided about them.
TEST(WeaponCasing, FliesBackwardsFromTheShotAndPicksASideForAVerticalShot) {
    struct Case {
        Vector2 shot;
        bool may_go_left;
        bool may_go_right;
    };
    // The third shot has a small x of 0.05 and still counts as vertical: both sides must turn up,
    // while the first two allow just the side opposite the shot.
    const Case cases[] = {
        {{1.0f, 0.0f}, true, false},
        {{-1.0f, 0.2f}, false, true},
        {{0.05f, -1.0f}, true, true},
    };
    for (const Case& c : cases) {
        bool went_left = false;
        bool went_right = false;
        for (int i = 0; i < 40; ++i) {
            WeaponCasing casing;
            casing.eject(c.shot);
            const Vector2 v = casing.flight_velocity();
            // The random factor is recovered from the y speed and then expected on x as well, so
            // one draw scales both parts: at 1.2 both are 1.2 times eject_speed. The bounds 0.7
            // and 1.3 hold for the default jitter, which this test leaves as it is.
            const float factor = v.y / casing.eject_speed.y;
            EXPECT_GE(factor, 0.7f - 1e-4f);
            EXPECT_LE(factor, 1.3f + 1e-4f);
            EXPECT_NEAR(std::fabs(v.x), casing.eject_speed.x * factor, 1e-3f);
            EXPECT_EQ(casing.spin() > 0.0, v.x > 0.0f);  // spins toward its side
            (v.x < 0.0f ? went_left : went_right) = true;
        }
        // Equality checks both directions of the rule: a side that is allowed must have been seen,
        // and a side that is not must have stayed unseen in all 40 tries.
        EXPECT_EQ(went_left, c.may_go_left);
        EXPECT_EQ(went_right, c.may_go_right);
    }
}

TEST(WeaponCasing, BouncesOffTheFloorOrRestsWhenSlow) {
    struct Case {
        float fall_speed;
        int max_bounces;
        bool rests;
    };
    const Case cases[] = {
        {20.0f, 2, true},    // below 30 px/s at the first contact
        {200.0f, 2, false},  // reflected and slowed
        {200.0f, 0, true},   // out of bounces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fall_speed);
        ServiceRig rig;
        auto* floor = rig.graph.root()->add_new_child<StaticBody>();
        floor->set_collision_layer(Layers::WORLD);
        floor->add_new_child<Collider>(ShapeDef::rectangle({200.0f, 20.0f}));
        // The floor is 20 px thick and centred at y = 10, so its top edge is at y = 0; the
        // casing's lower edge starts at -1 and has 1 px to fall.
        floor->set_position({0.0f, 10.0f});
        auto* casing = rig.graph.root()->add_new_child<WeaponCasing>();
        casing->add_new_child<Collider>(ShapeDef::rectangle({2.0f, 2.0f}));
        casing->set_position({0.0f, -2.0f});
        casing->eject_speed = {0.0f, c.fall_speed};
        // Without jitter and gravity the speed at the contact is exactly fall_speed, which keeps
        // each case on its own side of the 30 px/s limit.
        casing->speed_jitter = 0.0;
        casing->gravity = 0.0;
        casing->max_bounces = c.max_bounces;
        casing->eject({1.0f, 0.0f});
        // Stepping stops at the first contact, so the values below are those left by one bounce.
        // The cap of 30 steps turns a missed contact into a failed assertion instead of an endless
        // loop.
        for (int i = 0; i < 30 && casing->bounces() == 0; ++i) rig.graph.step_physics(1);
        // A contact is counted even when the casing comes to rest on it, so the resting cases read
        // 1 here too, also with max_bounces at 0.
        ASSERT_EQ(casing->bounces(), 1);
        EXPECT_EQ(casing->is_resting(), c.rests);
        if (c.rests) {
            EXPECT_EQ(casing->rotation(), 0.0f);
        } else {
            // Up is negative: a fall of 200 px/s comes back as -80.
            EXPECT_NEAR(casing->flight_velocity().y, -c.fall_speed * 0.4f, 1e-3f);
            EXPECT_NEAR(casing->spin(), 22.0 * 0.6, 1e-9);  // -22 turned by -0.6
        }
    }
}

TEST(WeaponCasing, FadesOverItsLastMomentsEvenWithAZeroFadeTime) {
    struct Case {
        double fade_time;
        float alpha_at_1_25_s;
    };
    // With a linear fade, 0.5 at 1.25 s means 0.15 s of the 0.3 s are left, which puts the end at
    // 1.4 s. With a fade time of 0 the casing is still opaque then.
    for (const Case& c : {Case{0.3, 0.5f}, Case{0.0, 1.0f}}) {
        ServiceRig rig;
        auto* casing = rig.graph.root()->add_new_child<WeaponCasing>();
        casing->fade_time = c.fade_time;
        casing->gravity = 0.0;
        casing->eject_speed = {};
        casing->eject({1.0f, 0.0f});
        // 75 steps of 1/60 s make the 1.25 s.
        rig.graph.step_physics(75);
        EXPECT_NEAR(casing->modulate().a, c.alpha_at_1_25_s, 0.02f);
    }
}

TEST(WeaponMuzzleFlash, ComesSizedFromThePoolsAndGoesBackAfterItsLifetime) {
    register_engine_classes();
    ServiceRig rig;
    auto* pools = rig.graph.root()->add_child(std::make_unique<Pools>());
    pools->start(CommandLine());
    // Each flash goes back before the next one is asked for, so a reused flash has to be sized and
    // timed afresh as well.
    for (int i = 0; i < 10; ++i) {
        auto* flash = dynamic_cast<WeaponMuzzleFlash*>(pools->spawn("scenes/weapons/muzzle_flash"));
        ASSERT_NE(flash, nullptr);
        rig.graph.step_frame(0.0);
        EXPECT_GE(flash->scale().x, WeaponMuzzleFlash::MIN_SCALE);
        EXPECT_LE(flash->scale().x, WeaponMuzzleFlash::MAX_SCALE);
        EXPECT_EQ(flash->scale().x, flash->scale().y);
        EXPECT_TRUE(Pools::is_active(flash));
        rig.graph.step_frame(0.06);
        rig.graph.step_frame(0.0);
        EXPECT_FALSE(Pools::is_active(flash));
    }
}

TEST(WeaponScenes, LoadAsTheirClasses) {
    register_engine_classes();
    ServiceRig rig;
    for (const char* path : {"scenes/weapons/muzzle_flash", "scenes/weapons/muzzle_flash_large",
                             "scenes/weapons/casing"}) {
        SCOPED_TRACE(path);
        auto scene = ResourceLoader::load_as<SceneAsset>(path);
        ASSERT_NE(scene, nullptr);
        std::unique_ptr<Node> node = scene->create();
        ASSERT_NE(node, nullptr);
        // Either class passes here; which scene gives which class is not checked.
        EXPECT_TRUE(dynamic_cast<WeaponMuzzleFlash*>(node.get()) != nullptr ||
                    dynamic_cast<WeaponCasing*>(node.get()) != nullptr);
        EXPECT_NE(node->get_node("Sprite"), nullptr);
    }
}

}  // namespace
}  // namespace tarvik
