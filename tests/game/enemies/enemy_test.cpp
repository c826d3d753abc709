// Enemy: the target soldier scene joins "enemy" and faces its start side when ready; a hit
// flashes it and reports enemy_hit; a death (by hits or kill()) reports enemy_killed once,
// credits the killer's slot, leaves the group at once, and the body lies and fades before it
// is freed; a crush flattens it; gravity stands it on a floor; the class-level spawns.
#include "game/enemies/enemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/data/weapon_data.h"
#include "game/explosives/enemy_explosion.h"
#include "game/explosives/enemy_grenade.h"
#include "game/explosives/explosion_config.h"
#include "game/fx/hit_flash.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

constexpr const char* SOLDIER = "scenes/test/target_soldier";

// One entry per enemy_killed report, with the signal's arguments kept in order. The node pointer
// owns nothing and is only good for comparing once the body has been freed.
struct Kill {
    Node* enemy;
    std::string id;
    int type;
    int points;
};

// Starts the services, then records each kill and hit report as it arrives, so a test can check
// how many came and not just that one did. The connected lambdas capture this, so a rig has to
// stay where it was built.
struct EnemyRig : ServiceRig {
    EnemyRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        events->enemy_killed.connect(
            [this](Node* enemy, const std::string& id, int type, int points) {
                kills.push_back({enemy, id, type, points});
            });
        events->enemy_hit.connect([this](Node*, int type) { hit_types.push_back(type); });
    }
    // Puts a soldier from the scene into the graph. A scene that fails to load, or whose root is
    // not an Enemy, records a test failure and gives null, which is why callers assert on the
    // result before using it.
    Enemy* spawn(Vector2 at, int start_facing = -1) {
        auto scene = ResourceLoader::load_as<SceneAsset>(SOLDIER);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        std::unique_ptr<Node> made = scene->create();
        auto* enemy = dynamic_cast<Enemy*>(made.get());
        EXPECT_NE(enemy, nullptr);
        if (enemy == nullptr) return nullptr;
        // Side and position are set before the node joins the graph, because the enemy takes its
        // facing from start_facing when it becomes ready.
        enemy->start_facing = start_facing;
        enemy->set_position(at);
        // The graph takes ownership here. The plain pointer stays usable because only the
        // ownership moves, not the object.
        graph.root()->add_child(std::move(made));
        return enemy;
    }
    static HitRef bullet(int amount, int slot = -1) {
        return HitData::create({.amount = amount,
                                .type = Damage::Type::BULLET,
                                .team = Damage::Team::PLAYER,
                                .owner_slot = slot});
    }
    Pools* pools = nullptr;
    std::vector<Kill> kills;
    std::vector<int> hit_types;
};

TEST(Enemy, JoinsTheGroupAndFacesItsStartSide) {
    struct Case {
        int start_facing;
        int facing;
    };
    // A start side of 0 ends up as 1, so the facing can still serve as the visual's x scale
    // without squashing it to nothing.
    const Case cases[] = {{-1, -1}, {1, 1}, {0, 1}};
    for (const Case& c : cases) {
        EnemyRig rig;
        Enemy* enemy = rig.spawn({}, c.start_facing);
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy->is_in_group(Enemy::GROUP)) << c.start_facing;
        EXPECT_TRUE(enemy->is_alive());
        EXPECT_EQ(enemy->facing, c.facing) << c.start_facing;
        ASSERT_NE(enemy->visual, nullptr);
        EXPECT_FLOAT_EQ(enemy->visual->scale().x, static_cast<float>(c.facing)) << c.start_facing;
        ASSERT_NE(enemy->hurtbox, nullptr);
        // The hurtbox must lead to the enemy's own health component, or accepted hits would not
        // wear this enemy down.
        EXPECT_EQ(enemy->hurtbox->health_component(), enemy->health);
        EXPECT_EQ(enemy->hurtbox->team, Damage::Team::ENEMY);
        EXPECT_EQ(enemy->hurtbox->collision_layer(), Layers::ENEMY_HURTBOX);
    }
}

TEST(Enemy, AHitFlashesTheVisualAndReportsItsType) {
    EnemyRig rig;
    Enemy* enemy = rig.spawn({});
    ASSERT_NE(enemy, nullptr);
    // One bullet of 1 is accepted but does not kill: the soldier takes three of them, as the death
    // test below shows.
    ASSERT_TRUE(enemy->hurtbox->receive_hit(EnemyRig::bullet(1)));
    EXPECT_EQ(rig.hit_types, std::vector<int>{static_cast<int>(Damage::Type::BULLET)});
    EXPECT_TRUE(enemy->visual->has_meta(HitFlash::MATERIAL_META));
    EXPECT_TRUE(enemy->is_alive());
    EXPECT_TRUE(rig.kills.empty());
}

// Each case ends the soldier in a different way and then expects the same bookkeeping. Only the
// damage type, the credited slot and the flattening differ.
TEST(Enemy, DeathReportsOnceCreditsTheKillerAndFreesTheBodyAfterItsFade) {
    enum class How { HITS, KILL_FALL, KILL_CRUSH };
    struct Case {
        const char* name;
        How how;
        int slot;
        Damage::Type type;
        bool flattened;
    };
    const Case cases[] = {
        {"three bullets", How::HITS, 1, Damage::Type::BULLET, false},
        {"kill by default is a fall", How::KILL_FALL, -1, Damage::Type::FALL, false},
        {"a crush flattens", How::KILL_CRUSH, 1, Damage::Type::CRUSH, true},
    };
    for (const Case& c : cases) {
        EnemyRig rig;
        // Two cases credit slot 1 and read its run state back, so the rig goes online before the
        // enemy is spawned.
        rig.go_online(2);
        Enemy* enemy = rig.spawn({40, 0});
        ASSERT_NE(enemy, nullptr);
        // The Ref tells when the node has been freed, which the plain pointer cannot.
        const Ref<Enemy> ref(enemy);
        switch (c.how) {
            case How::HITS:
                // The first two hits leave the soldier alive and the third kills it, carrying the
                // slot that gets the credit.
                for (int i = 0; i < 3; ++i)
                    enemy->hurtbox->receive_hit(EnemyRig::bullet(1, c.slot));
                break;
            case How::KILL_FALL:
                enemy->kill();
                break;
            case How::KILL_CRUSH:
                enemy->kill(Damage::Type::CRUSH, c.slot);
                break;
        }
        enemy->kill();  // already dead: nothing more
        ASSERT_EQ(rig.kills.size(), 1u) << c.name;
        EXPECT_EQ(rig.kills[0].enemy, enemy) << c.name;
        EXPECT_EQ(rig.kills[0].id, "soldier") << c.name;
        EXPECT_EQ(rig.kills[0].type, static_cast<int>(c.type)) << c.name;
        EXPECT_EQ(rig.kills[0].points, 100) << c.name;
        // The fall case names no killer and passes slot -1, yet the points are still found under
        // run_state(-1).
        EXPECT_EQ(rig.state->run_state(c.slot)->score, 100) << c.name;
        EXPECT_FALSE(enemy->is_alive()) << c.name;
        EXPECT_FALSE(enemy->is_in_group(Enemy::GROUP)) << c.name;
        EXPECT_FALSE(enemy->hurtbox->receive_hit(EnemyRig::bullet(1))) << c.name;
        // Flattening shows as a y scale below 1. Comparing it with the flag also checks that the
        // other deaths leave the height alone.
        EXPECT_EQ(enemy->visual->scale().y < 1.0f, c.flattened) << c.name;
        // A kill is no damage: only the hits before the last one flash and report.
        EXPECT_EQ(rig.hit_types.size(), c.how == How::HITS ? 3u : 0u) << c.name;
        rig.graph.step_physics(1);
        EXPECT_TRUE(ref.is_valid()) << c.name;
        // The target's record lets the corpse lie 1.2 s, then it fades over 0.4 s.
        rig.graph.step_physics(100);
        // At 60 steps a second, 1.2 s and 0.4 s make 96 steps. 101 have run by now, so the body is
        // gone and enemy must not be dereferenced any more.
        EXPECT_FALSE(ref.is_valid()) << c.name;
    }
}

TEST(Enemy, GravityStandsItOnAFloor) {
    EnemyRig rig;
    auto* floor = rig.graph.root()->add_child(std::make_unique<StaticBody>());
    // The shape is centred on its body, so a height of 20 at y = 110 puts the top at 110 - 10 =
    // 100.
    floor->add_new_child<Collider>(ShapeDef::rectangle({400, 20}));
    floor->set_collision_layer(Layers::WORLD);
    floor->set_position({0, 110});  // top at y = 100
    Enemy* enemy = rig.spawn({0, 40});
    ASSERT_NE(enemy, nullptr);
    // 90 steps are 1.5 s, enough for the drop of 60 px from y = 40 and for coming to rest.
    rig.graph.step_physics(90);
    EXPECT_TRUE(enemy->is_on_floor());
    // The enemy's position is at its feet, so standing on the floor means y = 100, with half a
    // pixel allowed for the contact.
    EXPECT_NEAR(enemy->position().y, 100.0f, 0.5f);
    EXPECT_TRUE(enemy->is_alive());
}

std::shared_ptr<SceneAsset> scene(const char* path) {
    return ResourceLoader::load_as<SceneAsset>(path);
}

TEST(Enemy, SpawnExplosionConfiguresWhatTakesAConfiguration) {
    EnemyRig rig;
    // Without a scene nothing is spawned and the result is null, so a scene that failed to load
    // would also fail the checks below.
    EXPECT_EQ(
        ExplosionConfig::spawn(rig.graph.root(), nullptr, {}, 30, 2, Damage::Team::NEUTRAL, false),
        nullptr);
    // The cast gives null both when nothing was spawned and when the node is of another type, so
    // one assertion covers both.
    auto* blast = dynamic_cast<EnemyExplosion*>(
        ExplosionConfig::spawn(rig.graph.root(), scene("scenes/explosives/enemy_explosion"),
                               {12, 34}, 30.0, 5, Damage::Team::NEUTRAL, false));
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->position(), Vector2(12, 34));
    EXPECT_DOUBLE_EQ(blast->radius, 30.0);
    EXPECT_EQ(blast->damage, 5);
    EXPECT_EQ(blast->team, Damage::Team::NEUTRAL);
    EXPECT_FALSE(blast->harmful);
    // A scene without a configuration is spawned as it is.
    EXPECT_NE(ExplosionConfig::spawn(rig.graph.root(), scene("scenes/fx/smoke"), {}, 30, 2,
                                     Damage::Team::ENEMY, true),
              nullptr);
}

TEST(Enemy, LaunchProjectileLaunchesTheWeaponsShotForTheEnemySide) {
    EnemyRig rig;
    auto weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/enemy_grenade");
    ASSERT_NE(weapon, nullptr);
    WeaponData bare;
    bare.projectile_scene = nullptr;
    // A missing weapon and a weapon without a projectile scene both give null instead of a shot.
    EXPECT_EQ(Enemy::launch_projectile(rig.graph.root(), nullptr, {}, {1, 0}), nullptr);
    EXPECT_EQ(Enemy::launch_projectile(rig.graph.root(), &bare, {}, {1, 0}), nullptr);
    auto* grenade = dynamic_cast<EnemyGrenade*>(
        Enemy::launch_projectile(rig.graph.root(), weapon.get(), {5, 6}, {3, -4}));
    ASSERT_NE(grenade, nullptr);
    EXPECT_TRUE(grenade->is_armed());
    EXPECT_EQ(grenade->team, Damage::Team::ENEMY);
    EXPECT_EQ(grenade->position(), Vector2(5, 6));
    const auto speed = static_cast<float>(weapon->projectile_speed);
    // The direction {3, -4} has length 5 and is normalised to (0.6, -0.8) before the weapon's
    // speed is applied, so a longer direction does not make a faster shot.
    EXPECT_NEAR(grenade->velocity.x, 0.6f * speed, 0.01f);
    EXPECT_NEAR(grenade->velocity.y, -0.8f * speed, 0.01f);
    EXPECT_DOUBLE_EQ(grenade->gravity_accel, weapon->projectile_gravity);
    EXPECT_EQ(grenade->damage, weapon->damage);
}

}  // namespace
}  // namespace tarvik
