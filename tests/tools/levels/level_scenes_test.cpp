// The three built levels as they are checked in: each scene loads, its nodes stand in the order
// the builder writes them, and it holds what its tables give (enemies by id, props by kind,
// hostages as many as the level's record counts, pickups, water or pits, go zones, checkpoints,
// vehicle spawns, the bosses' arenas holding the screen where the level ends, the decor). Building
// it again gives the same file, with the number of support problems the tables have.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_packer.h"
#include "engine/scene/node.h"
#include "game/data/level_data.h"
#include "game/level/boss_arena.h"
#include "game/level/decor_rects.h"
#include "game/register_game_classes.h"
#include "tools/levels/build_level2.h"
#include "tools/levels/build_level3.h"
#include "tools/levels/level1_builder.h"

namespace tarvik {
namespace {

using Counts = std::map<std::string, int>;

/// A boss arena: its boss, and the x at which it holds the screen's right edge.
struct Arena {
    std::string name;
    // Path from the scene's root; the test resolves it and compares the node itself with the one
    // the arena holds.
    std::string boss;
    // Compared with the arena's own x plus its lock offset, in pixels: (480 - 2) * 16 = 7648 for
    // the last arena of level 1.
    float lock_x;
};

// The rows in tables() fill these fields by position, so their order matters: swapping two
// neighbouring counts would still compile and quietly check the wrong thing.
struct LevelTable {
    const char* scene;
    const char* record;
    std::vector<std::string> root_children;
    std::vector<std::string> entities;  ///< Entities' children after the three groups
    // Must not be empty: the first name's prefix decides whether the test looks under Water or
    // under Pits.
    std::vector<std::string> hazards;   ///< the children of Water or Pits
    // Totals by enemy id over all spawn zones of the level, not per zone.
    Counts enemies;
    int spawn_zones;
    Counts props;  ///< by scene
    // Checked twice, against the hostages placed in the scene and against the count in the level's
    // record, so the two cannot drift apart.
    int hostages;
    // The number runs on across the kinds, in placing order: Weapon1, Armor2, Grenades3. Inserting
    // a pickup renames those after it.
    std::vector<std::string> pickups;
    int go_zones;
    int checkpoints;
    std::vector<Arena> arenas;  ///< the last triggers
    int decor_nodes;            ///< polygons, sprites and rectangles of Decor, chunks aside
    int decor_rects;            ///< rectangles batched in the chunks
    int support_problems;
    /// Builds the scene again, unsaved, and gives its support-problem count.
    std::function<std::unique_ptr<Node>(int&)> build;
};

// Gives the different builder classes one signature, so a table row can hold any of them. Builder
// needs a default constructor, assemble() and support_problems().
template <class Builder>
std::unique_ptr<Node> build_with(int& problems) {
    Builder builder;
    std::unique_ptr<Node> root = builder.assemble();
    // Read after assemble(), since the support checks run while the scene is put together. The
    // nodes outlive the builder, which ends with this call.
    problems = builder.support_problems();
    return root;
}

std::vector<std::string> names_of(const Node* node) {
    std::vector<std::string> names;
    // A missing node gives an empty list, so the caller's comparison fails with a readable
    // difference instead of a crash.
    if (!node) return names;
    for (const auto& child : node->children()) names.push_back(child->name());
    return names;
}

/// prefix1 .. prefixN, or prefix01 .. with two digits.
std::vector<std::string> numbered(const std::string& prefix, int count, bool two_digits = false) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        // With two digits, 9 becomes "09" and 10 stays "10", the same form as the "%02d" used
        // below to look up the spawn zones. A count of 0 gives an empty list.
        out.push_back(prefix + (two_digits && i < 10 ? "0" : "") + std::to_string(i));
    }
    return out;
}

const std::vector<LevelTable>& tables() {
    // Built once, on the first call, and shared by both tests; the reference stays valid for the
    // rest of the run.
    static const std::vector<LevelTable> all = {
        {"levels/level1/level1",
         "resources/levels/level1",
         {"Background", "Sky", "FarJungle", "SwampPier", "GroundTips", "Tiles", "GroundDetails",
          "Decor", "Water", "PlayerSpawn", "ForwardCamera", "Entities", "Triggers"},
         {"VehicleSpawn1", "SwampCreature", "BogCrawler"},
         {"Water80", "Water98", "Water120", "Water262", "Water360", "Water392"},
         {{"soldier", 21},
          {"dog", 5},
          {"elite_soldier", 4},
          {"drone", 5},
          {"sniper", 3},
          {"turret", 2},
          {"tank", 2},
          {"helicopter", 1}},
         16,
         {{"scenes/props/fruit", 14},
          {"scenes/props/crate", 10},
          {"scenes/props/explosive_barrel", 8},
          {"scenes/props/ration", 6},
          {"scenes/props/metal_crate", 3},
          {"scenes/props/golden_idol", 1}},
         6,
         {"Weapon1", "Armor2", "Grenades3", "Weapon4", "Weapon5"},
         3,
         3,
         {{"MiniBossArena", "Entities/SwampCreature", 5070 + 290},
          {"FinalBossArena", "Entities/BogCrawler", (480 - 2) * 16}},
         96,
         0,
         0,
         build_with<Level1Builder>},
        {"levels/level2/level2",
         "resources/levels/level2",
         {"Background", "Sky", "FarRuins", "MidRuins", "NearRuins", "GroundTips", "Tiles",
          "GroundDetails", "Decor", "Pits", "PlayerSpawn", "ForwardCamera", "Entities", "Triggers"},
         {"VehicleSpawn1", "Boss"},
         {"KillZone79", "KillZone116", "KillZone215", "KillZone333", "KillZone352", "KillZone381"},
         {{"soldier", 29},
          {"sniper", 10},
          {"dog", 8},
          {"drone", 6},
          {"elite_soldier", 6},
          {"turret", 2},
          {"tank", 1},
          {"helicopter", 1}},
         20,
         {{"scenes/props/explosive_barrel", 11},
          {"scenes/props/crate", 9},
          {"scenes/props/ration", 7},
          {"scenes/props/metal_crate", 3},
          {"scenes/props/golden_idol", 1}},
         8,
         {"Grenades1", "Armor2", "Weapon3", "Weapon4", "Weapon5"},
         3,
         3,
         {{"BossArena", "Entities/Boss", (520 - 2) * 16}},
         3,
         166,
         0,
         build_with<BuildLevel2>},
        {"levels/level3/level3",
         "resources/levels/level3",
         {"Background", "FarScaffolds", "MidScaffolds", "Barracks", "PerimeterWall", "GroundTips",
          "Tiles", "GroundDetails", "Decor", "Pits", "PlayerSpawn", "ForwardCamera", "Entities",
          "Triggers"},
         {"VehicleSpawn1", "VehicleSpawn2", "Boss"},
         {"KillZone350", "KillZone372", "KillZone397"},
         {{"soldier", 30},
          {"dog", 8},
          {"tank", 8},
          {"elite_soldier", 7},
          {"turret", 6},
          {"helicopter", 6},
          {"sniper", 5},
          {"drone", 5}},
         22,
         {{"scenes/props/explosive_barrel", 20},
          {"scenes/props/metal_crate", 8},
          {"scenes/props/ration", 8},
          {"scenes/props/golden_idol", 1}},
         9,
         {"Weapon1", "Grenades2", "Armor3", "Weapon4", "Weapon5", "Weapon6", "Grenades7", "Armor8"},
         4,
         4,
         {{"BossArena", "Entities/Boss", (560 - 2) * 16}},
         9,
         403,
         0,
         build_with<BuildLevel3>},
    };
    return all;
}

class LevelScenes : public ::testing::Test {
protected:
    // Loading a scene and building one both create nodes of engine and game classes, so the
    // classes are registered first. This runs before each test, and therefore more than once in a
    // process that runs both.
    void SetUp() override {
        register_engine_classes();
        register_game_classes();
    }
};

TEST_F(LevelScenes, EachCheckedInLevelHoldsWhatItsTablesGive) {
    for (const LevelTable& t : tables()) {
        SCOPED_TRACE(t.scene);
        const auto scene = ResourceLoader::load_as<SceneAsset>(t.scene);
        // A failed ASSERT leaves the whole test, so the levels after this one are not checked in
        // that run; the EXPECT checks below let it go on.
        ASSERT_NE(scene, nullptr);
        const std::unique_ptr<Node> root = scene->create();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(names_of(root.get()), t.root_children);

        const Node* entities = root->get_node("Entities");
        // The three groups come first in every level, so the table lists just what follows them.
        std::vector<std::string> entity_names = {"Props", "Hostages", "Pickups"};
        entity_names.insert(entity_names.end(), t.entities.begin(), t.entities.end());
        EXPECT_EQ(names_of(entities), entity_names);
        const Node* hazards =
            root->get_node(t.hazards.front().starts_with("Water") ? "Water" : "Pits");
        EXPECT_EQ(names_of(hazards), t.hazards);

        Counts props;
        for (const auto& prop : root->get_node("Entities/Props")->children()) {
            // Props are counted by the scene they come from, because their node names carry
            // positions. A kind that the table lacks makes the maps differ, just as a wrong count
            // does.
            ++props[prop->scene_file_path()];
        }
        EXPECT_EQ(props, t.props);
        EXPECT_EQ(names_of(root->get_node("Entities/Hostages")), numbered("Hostage", t.hostages));
        EXPECT_EQ(names_of(root->get_node("Entities/Pickups")), t.pickups);
        const auto record = ResourceLoader::load_record<LevelData>(t.record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->hostage_count, t.hostages);

        // Triggers: the spawn zones, the go zones, the checkpoints, then the arenas.
        std::vector<std::string> triggers = numbered("SpawnZone", t.spawn_zones, true);
        // The names are joined in the order the builder writes them, since the comparison is by
        // position. Level 1 gives 16 spawn zones, 3 go zones, 3 checkpoints and 2 arenas, 24 names
        // in all.
        for (const std::string& name : numbered("GoZone", t.go_zones)) triggers.push_back(name);
        for (const std::string& name : numbered("Checkpoint", t.checkpoints)) {
            triggers.push_back(name);
        }
        for (const Arena& arena : t.arenas) triggers.push_back(arena.name);
        EXPECT_EQ(names_of(root->get_node("Triggers")), triggers);
        for (const Arena& arena : t.arenas) {
            const auto* node = root->get_node_as<BossArena>("Triggers/" + arena.name);
            ASSERT_NE(node, nullptr) << arena.name;
            EXPECT_EQ(node->boss(), root->get_node(arena.boss)) << arena.name;
            // Two null pointers would pass the comparison above, so a boss missing from both the
            // arena and the scene is caught here.
            EXPECT_NE(node->boss(), nullptr) << arena.name;
            EXPECT_FLOAT_EQ(node->position().x + static_cast<float>(node->lock_offset),
                            arena.lock_x)
                << arena.name;
        }

        int decor_nodes = 0, decor_rects = 0;
        for (const auto& child : root->get_node("Decor")->children()) {
            // A chunk counts for the rectangles it holds and not as a node, so the two totals stay
            // apart: level 2 has 3 single nodes and 166 batched rectangles.
            if (const auto* chunk = dynamic_cast<const DecorRects*>(child.get())) {
                decor_rects += static_cast<int>(chunk->rect_count());
            } else {
                ++decor_nodes;
            }
        }
        EXPECT_EQ(decor_nodes, t.decor_nodes);
        EXPECT_EQ(decor_rects, t.decor_rects);

        Counts enemies;
        for (int n = 1; n <= t.spawn_zones; ++n) {
            const Node* zone = root->get_node(format("Triggers/SpawnZone%02d", n));
            ASSERT_NE(zone, nullptr);
            const Array ids = zone->get("enemy_ids").to_array();
            // One marker per enemy, in the same order.
            size_t markers = 0;
            for (const auto& child : zone->children()) {
                // Counts the children that belong to the level scene itself; a child with another
                // owner, or none, is not a marker written by the builder.
                if (child->owner() == root.get()) ++markers;
            }
            EXPECT_EQ(markers, ids.size()) << zone->name();
            // Adds each id to the level's total; a new id starts from 0. The full map is compared
            // after the last zone, so an enemy moved between zones does not fail this check.
            for (const Variant& id : ids) ++enemies[id.to_string()];
        }
        EXPECT_EQ(enemies, t.enemies);
    }
}

TEST_F(LevelScenes, BuildingALevelAgainGivesTheCheckedInFile) {
    for (const LevelTable& t : tables()) {
        SCOPED_TRACE(t.scene);
        LogCapture log;
        // No real count is negative, so a build that never sets this cannot pass as the expected
        // 0.
        int problems = -1;
        // The scene is assembled in memory and the checked-in file is left as it is; the test
        // reads it below for the comparison.
        const std::unique_ptr<Node> built = t.build(problems);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(problems, t.support_problems);
        Variant packed;
        ASSERT_TRUE(ScenePacker::pack(built.get(), packed));
        std::string on_disk;
        ASSERT_TRUE(ResourceLoader::read_file(
            ResourceLoader::data_root() / (std::string(t.scene) + ".json"), on_disk,
            "LevelScenes"));
        // The texts must match to the last character, so node order, number format and spacing
        // count as well as content. Comparing inside EXPECT_TRUE keeps a failure from printing two
        // whole scenes.
        EXPECT_TRUE(ScenePacker::to_text(packed) == on_disk)
            << "the checked-in scene is stale: run `make content`";
    }
}

}  // namespace
}  // namespace tarvik
