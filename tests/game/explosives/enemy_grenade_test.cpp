// EnemyGrenade: bounces off walls and floors by its factors and comes to rest, passes up
// through one-way floors and lands on them, blinks red in fixed phases before its fuse ends,
// bursts into its explosion at the end of the frame it touches a target, and without an
// explosion scene just goes back to its pool.
#include "game/explosives/enemy_grenade.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/data/weapon_data.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

constexpr const char* SCENE = "scenes/explosives/enemy_grenade";

struct GrenadeRig : ServiceRig {
    GrenadeRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        weapon.projectile_scene = ResourceLoader::load_as<SceneAsset>(SCENE);
        weapon.damage = 3;
        weapon.projectile_gravity = 0.0;
        events->explosion.connect([this](Vector2 at, float r, int t) {
            blasts.push_back(at);
            radius = r;
            team = t;
        });
    }
    StaticBody* wall(Vector2 center, Vector2 size, bool one_way = false) {
        auto* body = graph.root()->add_child(std::make_unique<StaticBody>());
        auto* shape = body->add_new_child<Collider>(ShapeDef::rectangle(size));
        shape->set_one_way(one_way);
        body->set_collision_layer(one_way ? Layers::ONE_WAY : Layers::WORLD);
        body->set_position(center);
        return body;
    }
    /// Thrown from `at` with `velocity` (px/s), attached after one frame.
    EnemyGrenade* grenade(Vector2 at, Vector2 velocity) {
        weapon.projectile_speed = velocity.length();
        auto* node = dynamic_cast<EnemyGrenade*>(pools->spawn(weapon.projectile_scene, at));
        EXPECT_NE(node, nullptr);
        if (node == nullptr) return nullptr;
        node->launch(at, velocity, &weapon, Damage::Team::ENEMY);
        graph.step_physics(1);
        return node;
    }
    /// Steps until the grenade's velocity changes direction (a bounce), at most `limit` steps.
    void until_bounce(EnemyGrenade& g, int limit = 60) {
        const Vector2 before = g.velocity;
        for (int i = 0; i < limit && g.velocity.dot(before) > 0.0f; ++i) graph.step_physics(1);
    }
    Pools* pools = nullptr;
    WeaponData weapon;
    std::vector<Vector2> blasts;
    float radius = 0.0f;
    int team = -1;
};

TEST(EnemyGrenade, BouncesByItsFactorsAndComesToRest) {
    struct Case {
        const char* name;
        Vector2 velocity;
        Vector2 after;
    };
    // A wall right of the start at x >= 40 and a floor below it at y >= 40.
    const Case cases[] = {
        {"a wall sends it back at 0.4", {300, 0}, {-120, 0}},
        {"a floor keeps 0.4 x 0.6 of the horizontal speed", {100, 200}, {24, -80}},
        {"slower than 25 px/s after a bounce lies still", {0, 50}, {0, 0}},
    };
    for (const Case& c : cases) {
        GrenadeRig rig;
        if (c.velocity.y == 0.0f) rig.wall({50, 0}, {20, 200});
        if (c.velocity.y > 0.0f) rig.wall({0, 50}, {400, 20});
        EnemyGrenade* g = rig.grenade({0, 0}, c.velocity);
        ASSERT_NE(g, nullptr);
        rig.until_bounce(*g);
        EXPECT_NEAR(g->velocity.x, c.after.x, 0.01f) << c.name;
        EXPECT_NEAR(g->velocity.y, c.after.y, 0.01f) << c.name;
        EXPECT_LT(g->position().x, 40.0f) << c.name;
        EXPECT_LT(g->position().y, 40.0f) << c.name;
        EXPECT_TRUE(g->is_armed()) << c.name;
    }
}

TEST(EnemyGrenade, PassesUpThroughOneWayFloorsAndLandsOnThem) {
    GrenadeRig rig;
    rig.wall({0, 0}, {400, 4}, true);  // top at y = -2
    EnemyGrenade* rising = rig.grenade({0, 40}, {0, -300});
    EnemyGrenade* falling = rig.grenade({100, -40}, {0, 300});
    ASSERT_NE(rising, nullptr);
    ASSERT_NE(falling, nullptr);
    rig.graph.step_physics(20);
    EXPECT_LT(rising->position().y, -40.0f);
    EXPECT_LT(falling->position().y, -2.0f);
    EXPECT_LT(falling->velocity.y, 0.0f);  // bounced off its top
}

TEST(EnemyGrenade, FallsUnderTheWeaponsGravityUpToItsCap) {
    GrenadeRig rig;
    rig.weapon.projectile_gravity = 600.0;
    EnemyGrenade* g = rig.grenade({0, 0}, {10, 0});
    ASSERT_NE(g, nullptr);
    rig.graph.step_physics(30);
    EXPECT_NEAR(g->velocity.y, 300.0f, 0.5f);
    rig.graph.step_physics(30);
    EXPECT_FLOAT_EQ(g->velocity.y, static_cast<float>(g->max_fall_speed));
}

TEST(EnemyGrenade, BlinksRedInPhasesBeforeItsFuseEnds) {
    GrenadeRig rig;
    EnemyGrenade* g = rig.grenade({0, 0}, {0, 0});  // lies still, fuse 1.3 s, blinks at 0.6 s
    ASSERT_NE(g, nullptr);
    struct Case {
        int steps;  // physics steps since the launch; the fuse left is 1.3 - steps / 60
        bool red;
    };
    // 0.06 s is 3.6 steps; each row sits well inside its phase.
    const Case cases[] = {{40, false}, {41, false}, {44, false}, {46, true}, {49, true},
                          {50, false}, {53, true},  {74, false}, {77, true}};
    int done = 0;
    for (const Case& c : cases) {
        rig.graph.step_physics(c.steps - done);
        done = c.steps;
        EXPECT_EQ(g->modulate().r > 1.0f, c.red) << c.steps;
        EXPECT_TRUE(g->is_armed()) << c.steps;
    }
    EXPECT_TRUE(rig.blasts.empty());
    rig.graph.step_physics(3);
    EXPECT_FALSE(g->is_armed());
    ASSERT_EQ(rig.blasts.size(), 1u);
    EXPECT_FLOAT_EQ(rig.radius, 22.0f);
}

TEST(EnemyGrenade, TouchingATargetBurstsItAtTheEndOfThatFrame) {
    struct Case {
        const char* name;
        Damage::Team side;
        bool enabled;
        bool bursts;
    };
    const Case cases[] = {
        {"a player's hurtbox", Damage::Team::PLAYER, true, true},
        {"an invincible player's hurtbox", Damage::Team::PLAYER, false, false},
        {"an enemy's hurtbox is not on its mask", Damage::Team::ENEMY, true, false},
    };
    for (const Case& c : cases) {
        GrenadeRig rig;
        auto* hurtbox = rig.graph.root()->add_child(std::make_unique<HurtboxComponent>());
        hurtbox->add_new_child<Collider>(ShapeDef::rectangle({14, 34}));
        hurtbox->team = c.side;
        hurtbox->set_collision_layer(c.side == Damage::Team::PLAYER ? Layers::PLAYER_HURTBOX
                                                                    : Layers::ENEMY_HURTBOX);
        hurtbox->set_collision_mask(0);
        hurtbox->set_enabled(c.enabled);
        hurtbox->set_position({20, 0});
        int hits = 0;
        hurtbox->hurt.connect([&hits](const HitRef& hit) { hits += hit->amount; });
        EnemyGrenade* g = rig.grenade({0, 0}, {600, 0});  // reaches it in the second step
        ASSERT_NE(g, nullptr);
        // Heard after the grenade's own listener: the burst waits for the end of the frame.
        bool armed_at_touch = false;
        g->area_entered.connect([&](OverlapArea*) { armed_at_touch = g->is_armed(); });
        rig.graph.step_physics(2);
        EXPECT_EQ(armed_at_touch, c.bursts) << c.name;
        EXPECT_EQ(g->is_armed(), !c.bursts) << c.name;
        EXPECT_EQ(rig.blasts.size(), c.bursts ? 1u : 0u) << c.name;
        if (!c.bursts) continue;
        EXPECT_FALSE(Pools::is_active(g)) << c.name;
        EXPECT_EQ(rig.team, static_cast<int>(Damage::Team::ENEMY)) << c.name;
        rig.graph.step_physics(3);
        EXPECT_EQ(hits, 3) << c.name;  // the weapon's damage, once
    }
}

TEST(EnemyGrenade, WithoutAnExplosionSceneItJustGoesBackToItsPool) {
    GrenadeRig rig;
    EnemyGrenade* g = rig.grenade({0, 0}, {0, 0});
    ASSERT_NE(g, nullptr);
    g->explosion_scene = nullptr;
    g->detonate();
    g->detonate();
    rig.graph.step_physics(1);
    EXPECT_FALSE(g->is_armed());
    EXPECT_TRUE(rig.blasts.empty());
    EXPECT_EQ(rig.pools->free_count(SCENE), 1u);
}

}  // namespace
}  // namespace tarvik
