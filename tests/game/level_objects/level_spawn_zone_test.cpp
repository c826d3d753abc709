// LevelSpawnZone and EnemySceneCatalog: the first player to enter a zone brings one enemy per
// marker, a stagger apart, the first at the end of that frame; markers may name their enemy and
// facing; the zone is busy (and counted by go zones) until its last enemy is out; ids are looked
// up once, and any id without a scene (unknown ids among them) stands in with the soldier.
#include "game/level_objects/level_spawn_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/temp_data_root.h"
#include "../vehicles/tank_rig.h"
#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/enemies/enemy.h"
#include "game/level_objects/enemy_scene_catalog.h"

namespace tarvik {
namespace {

using testing::TankRig;

struct ZoneRig : TankRig {
    ZoneRig() : TankRig(1) {
        EnemySceneCatalog::clear_cache();
        entities = graph.root()->add_new_child<Transformable>();
        entities->set_name("Entities");
    }
    ~ZoneRig() { EnemySceneCatalog::clear_cache(); }

    /// A zone at x 0 with a marker at each x; `configure` runs before it enters the tree.
    template <class Configure>
    LevelSpawnZone* add_zone(const std::vector<float>& marker_xs, Configure configure) {
        auto zone = std::make_unique<LevelSpawnZone>();
        zone->add_new_child<Collider>(ShapeDef::rectangle({32.0f, 64.0f}))
            ->set_position({0.0f, -32.0f});
        for (float x : marker_xs) {
            zone->add_new_child<Transformable>()->set_position({x, TankRig::FLOOR_Y - 20.0f});
        }
        zone->set_spawn_parent(entities);
        configure(*zone);
        return graph.root()->add_child(std::move(zone));
    }
    LevelSpawnZone* add_zone(const std::vector<float>& marker_xs) {
        return add_zone(marker_xs, [](LevelSpawnZone&) {});
    }

    std::vector<Enemy*> spawned() const {
        std::vector<Enemy*> out;
        for (const auto& child : entities->children()) {
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) out.push_back(enemy);
        }
        return out;
    }

    /// Steps until `count` enemies are out (or `limit` steps), noting the step of each arrival.
    std::vector<int> arrival_steps(size_t count, int limit = 200) {
        std::vector<int> steps;
        for (int i = 1; i <= limit && steps.size() < count; ++i) {
            step();
            while (spawned().size() > steps.size()) steps.push_back(i);
        }
        return steps;
    }

    Transformable* entities = nullptr;
};

TEST(LevelSpawnZone, APlayerEnteringBringsOneEnemyPerMarkerAStaggerApartAndOnlyOnce) {
    ZoneRig rig;
    LevelSpawnZone* zone = rig.add_zone({100.0f, 140.0f, 180.0f}, [](LevelSpawnZone& z) {
        z.enemy_ids = {"soldier", "dog"};  // the dog has no scene yet: the soldier stands in
    });
    rig.step(3);
    EXPECT_TRUE(rig.spawned().empty());
    EXPECT_FALSE(zone->has_triggered());

    Player* player = rig.add_player(0, {0.0f, TankRig::FLOOR_Y}, true);
    const std::vector<int> steps = rig.arrival_steps(3);
    ASSERT_EQ(steps.size(), 3u);
    // 0.3 s is 18 steps of 1/60 s.
    EXPECT_EQ(steps[1] - steps[0], 18);
    EXPECT_EQ(steps[2] - steps[1], 18);
    const std::vector<Enemy*> enemies = rig.spawned();
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_FLOAT_EQ(enemies[i]->global_position().x, 100.0f + 40.0f * static_cast<float>(i));
        EXPECT_EQ(enemies[i]->facing, -1);
    }

    // Leaving and coming back, or a second player, brings nobody.
    player->set_position({-300.0f, TankRig::FLOOR_Y});
    rig.step(5);
    player->set_position({0.0f, TankRig::FLOOR_Y});
    rig.add_player(1, {4.0f, TankRig::FLOOR_Y}, true);
    rig.step(60);
    EXPECT_EQ(rig.spawned().size(), 3u);
}

TEST(LevelSpawnZone, AMarkersOwnEnemyAndFacingWin) {
    ZoneRig rig;
    LevelSpawnZone* zone = rig.add_zone({100.0f, 140.0f}, [](LevelSpawnZone& z) {
        z.enemy_ids = {"soldier"};
        z.start_facing = -1;
    });
    Node* second = nullptr;
    for (const auto& child : zone->children()) {
        if (child->class_name() == "Transformable") second = child.get();
    }
    ASSERT_NE(second, nullptr);
    second->set_meta(LevelSpawnZone::ENEMY_META, Variant("tank"));
    second->set_meta(LevelSpawnZone::FACING_META, Variant(1));
    zone->trigger();
    rig.arrival_steps(2);
    const std::vector<Enemy*> enemies = rig.spawned();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->facing, -1);
    EXPECT_EQ(enemies[1]->facing, 1);
}

TEST(LevelSpawnZone, IsBusyAndCountedByGoZonesUntilItsLastEnemyIsOut) {
    ZoneRig rig;
    LevelSpawnZone* zone = rig.add_zone({100.0f, 140.0f, 180.0f});
    rig.step();
    EXPECT_FALSE(zone->is_busy());
    EXPECT_FALSE(zone->is_in_group(LevelSpawnZone::PENDING_GROUP));

    zone->trigger();
    size_t out = 0;
    for (int i = 0; i < 120; ++i) {
        const bool pending = zone->is_in_group(LevelSpawnZone::PENDING_GROUP);
        // Every step in which an enemy is still to come, the zone is pending.
        if (out < 3) {
            EXPECT_TRUE(pending) << "step " << i << ", " << out << " out";
        }
        if (out == 3) {
            EXPECT_FALSE(pending) << "step " << i;
        }
        rig.step();
        out = rig.spawned().size();
    }
    EXPECT_EQ(out, 3u);
    EXPECT_FALSE(zone->is_busy());
}

TEST(LevelSpawnZone, SpawnOnReadyBringsEveryEnemyAtTheEndOfTheFirstFrame) {
    ZoneRig rig;
    rig.add_zone({100.0f, 140.0f, 180.0f}, [](LevelSpawnZone& z) { z.spawn_on_ready = true; });
    rig.step();
    EXPECT_EQ(rig.spawned().size(), 3u);
}

TEST(LevelSpawnZone, PausingStretchesTheStagger) {
    ZoneRig rig;
    LevelSpawnZone* zone = rig.add_zone({100.0f, 140.0f});
    zone->trigger();
    rig.step();
    ASSERT_EQ(rig.spawned().size(), 1u);
    rig.graph.set_paused(true);
    rig.step(40);
    EXPECT_EQ(rig.spawned().size(), 1u);
    rig.graph.set_paused(false);
    rig.step(18);
    EXPECT_EQ(rig.spawned().size(), 2u);
}

TEST(LevelSpawnZone, AZoneThatLeavesWhileStaggeringStops) {
    ZoneRig rig;
    LevelSpawnZone* zone = rig.add_zone({100.0f, 140.0f, 180.0f});
    zone->trigger();
    rig.step(2);
    ASSERT_EQ(rig.spawned().size(), 1u);
    zone->queue_free();
    rig.step(60);
    EXPECT_EQ(rig.spawned().size(), 1u);
}

TEST(EnemySceneCatalog, OnlyKnownIdsBecomePathsUnknownOnesStandInWithTheSoldier) {
    ZoneRig rig;  // the scene loaders, and an empty cache
    const auto soldier = EnemySceneCatalog::resolve("soldier");
    ASSERT_NE(soldier, nullptr);
    struct Case {
        const char* id;
        const char* path;
        bool is_soldier;   ///< resolves to the soldier's scene
        const char* said;  ///< the line printed on the first resolve, "" for none
    };
    const Case cases[] = {
        {"soldier", "scenes/enemies/soldier/soldier", true, ""},
        {"dog", "scenes/enemies/dog/dog", false, ""},
        {"helicopter", "scenes/enemies/helicopter/helicopter", false, ""},
        {"../../resources/weapons/pistol", "", true, "no scene for"},
        {"Soldier", "", true, "no scene for 'Soldier' yet, using 'soldier'"},
        {"", "", true, "no scene for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EnemySceneCatalog::scene_path(c.id), c.path);
        LogCapture first;
        const auto scene = EnemySceneCatalog::resolve(c.id);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene.get() == soldier.get(), c.is_soldier);
        if (*c.said == '\0') {
            EXPECT_TRUE(first.lines().empty()) << first.lines()[0];
        } else {
            ASSERT_EQ(first.lines().size(), 1u);
            EXPECT_TRUE(first.contains(c.said)) << first.lines()[0];
        }
        LogCapture second;
        EXPECT_EQ(EnemySceneCatalog::resolve(c.id).get(), scene.get());
        EXPECT_TRUE(second.lines().empty());
    }
}

TEST(EnemySceneCatalog, AKnownIdFindsItsSceneInItsFolderOrBesideTheOthers) {
    ZoneRig rig;  // the scene loaders
    testing::TempDataRoot data("enemy_catalog");
    const std::string scene = R"({"format": 1, "nodes": [{"name": "Enemy", "type": "Node"}]})";
    data.write("scenes/enemies/soldier/soldier.json", scene);
    data.write("scenes/enemies/dog.json", scene);
    data.write("scenes/enemies/tank/tank.json", scene);
    data.write("scenes/enemies/tank.json", scene);
    data.write("scenes/enemies/nobody.json", scene);
    EnemySceneCatalog::clear_cache();
    struct Case {
        const char* id;
        const char* path;
    };
    for (const Case& c : {Case{"dog", "scenes/enemies/dog"},
                          Case{"tank", "scenes/enemies/tank/tank"},  // the folder comes first
                          Case{"nobody", ""}, Case{"sniper", ""}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EnemySceneCatalog::scene_path(c.id), c.path);
    }
    const auto dog = EnemySceneCatalog::resolve("dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_NE(dog.get(), EnemySceneCatalog::resolve("soldier").get());
    EXPECT_EQ(dog.get(), ResourceLoader::load_as<SceneAsset>("scenes/enemies/dog").get());
    EnemySceneCatalog::clear_cache();
}

}  // namespace
}  // namespace tarvik
