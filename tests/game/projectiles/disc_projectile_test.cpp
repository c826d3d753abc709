// DiscProjectile: stops at its reach, flies home through walls and is caught by its shooter;
// a wall on the way out turns it back instead of ending it; without a shooter it drifts back.
#include "game/projectiles/disc_projectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/sprite.h"
#include "shot_rig.h"

namespace tarvik {
namespace {

using testing::ShotRig;

std::shared_ptr<WeaponData> disc_gun() {
    auto w = std::make_shared<WeaponData>();
    w->projectile_speed = 320.0;
    w->projectile_range = 200.0;
    return w;
}

DiscProjectile* throw_disc(ShotRig& rig, Vector2 from, int slot) {
    auto* disc = rig.take<DiscProjectile>("DiscProjectile");
    disc->launch(from, {1, 0}, disc_gun().get(), Damage::Team::PLAYER);
    disc->owner_slot = slot;
    rig.graph.step_physics(1);
    return disc;
}

TEST(DiscProjectile, StopsAtItsReachReturnsThroughWallsAndIsCaught) {
    ShotRig rig;
    rig.player(0, {40, 116});  // catch point (40, 100)
    DiscProjectile* disc = throw_disc(rig, {40, 100}, 0);
    EXPECT_TRUE(disc->pierce);
    float farthest = 0.0f;
    int steps = 0;
    while (!disc->is_returning() && steps++ < 200) {
        rig.graph.step_physics(1);
        farthest = std::max(farthest, disc->global_position().x - 40.0f);
    }
    ASSERT_TRUE(disc->is_returning());
    EXPECT_NEAR(farthest, 200.0f, 6.0f);
    EXPECT_EQ(disc->collision_mask() & Layers::WORLD, 0u);
    // A wall across the way home does not stop it.
    rig.wall({140, 100}, {20, 80});
    float fastest = 0.0f;
    float last_gap = 0.0f;
    while (!ShotRig::ended(disc) && steps++ < 400) {
        last_gap = disc->global_position().distance_to({40, 100});
        rig.graph.step_physics(1);
        fastest = std::max(fastest, disc->velocity.length());
    }
    ASSERT_TRUE(ShotRig::ended(disc));
    EXPECT_LE(fastest, 320.0f + 1e-3f);
    EXPECT_GT(fastest, 300.0f);
    EXPECT_LE(disc->global_position().distance_to({40, 100}), 12.0f);
    EXPECT_GT(last_gap, 12.0f);  // caught on the first step within reach
}

TEST(DiscProjectile, AWallOnTheWayOutTurnsItBackAndAnOrphanDriftsSlowly) {
    struct Case {
        const char* name;
        int slot;         ///< -1: nobody threw it
        bool comes_home;  ///< speeds up toward the shooter
    };
    for (const Case& c : {Case{"with a shooter", 0, true}, Case{"without one", -1, false}}) {
        SCOPED_TRACE(c.name);
        ShotRig rig;
        rig.player(0, {40, 116});
        rig.wall({100, 100}, {20, 80});
        DiscProjectile* disc = throw_disc(rig, {40, 100}, c.slot);
        int steps = 0;
        while (!disc->is_returning() && steps++ < 60) rig.graph.step_physics(1);
        ASSERT_TRUE(disc->is_returning());
        EXPECT_FALSE(ShotRig::ended(disc));
        EXPECT_LT(disc->global_position().x, 100.0f);
        EXPECT_LE(disc->velocity.length(), DiscProjectile::TURN_SPEED_CAP + 1e-3f);
        EXPECT_LT(disc->velocity.x, 0.0f);
        rig.graph.step_physics(10);
        EXPECT_EQ(disc->velocity.length() > DiscProjectile::TURN_SPEED_CAP + 1.0f, c.comes_home);
    }
}

TEST(DiscProjectile, ItsSpriteSpinsThroughItsFramesAndStaysUpright) {
    ShotRig rig;
    auto* disc = dynamic_cast<DiscProjectile*>(rig.pools->spawn("scenes/projectiles/disc"));
    ASSERT_NE(disc, nullptr);
    disc->launch({100, 100}, {1, 1}, disc_gun().get(), Damage::Team::PLAYER);
    rig.graph.step_physics(1);  // attached
    rig.graph.step_physics(7);  // 7 frames at 24 frames per second: 2.8
    auto* sprite = disc->get_node_as<Sprite>("Sprite");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->frame_count(), 4);
    EXPECT_EQ(sprite->frame(), 2);
    EXPECT_NEAR(disc->rotation(), 0.785f, 0.01f);
    EXPECT_NEAR(sprite->global_rotation(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace tarvik
