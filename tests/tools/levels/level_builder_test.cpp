// The level builders' own rules, on small fixtures: the support check's cases, decor chunking,
// the batched decor node, the backdrop's repeat counts and fill colour, the builders' naming of
// what they place, the kill zone under a pit, a building outline, the tiles step on a saved and
// on a missing scene, and a failing exit for a usage error or a scene that cannot be saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/render/image.h"
#include "engine/resource/resource_loader.h"
#include "game/level/decor_rects.h"
#include "game/register_game_classes.h"
#include "tools/levels/level23_builder.h"
#include "tools/levels/level_scene_kit.h"
#include "tools/levels/level_tool.h"
#include "tools/levels/support_check.h"
#include "tools/levels/text_map.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {
namespace {

TEST(SupportCheck, FindsWhatStandsOnNothingOrInsideASolidTile) {
    // Columns 0-9 flat ground on row 14, a pit at 3-4, a plank on row 12 over columns 6-7 and a
    // "C" block on row 13 at column 9.
    TextMap map(10);
    map.ground(0, 9, 14);
    map.pit(3, 4);
    map.put(6, 7, 12, 12, '=');
    map.put(9, 9, 13, 13, 'C');
    struct Case {
        const char* what;
        Vector2 feet;
        bool stands;
        std::string line;
    };
    const Case cases[] = {
        {"on flat ground", {24, 224}, true, ""},
        {"over the pit",
         {56, 224},
         false,
         "SUPPORT? over the pit at (56, 224) (below '.', at feet '.')"},
        {"on the plank", {100, 192}, true, ""},
        {"feet in the plank", {100, 200}, true, ""},
        {"inside the block",
         {152, 224},
         false,
         "SUPPORT? inside the block at (152, 224) (below 'G', at feet 'C')"},
        {"left of the map",
         {-8, 224},
         false,
         "SUPPORT? left of the map at (-8, 224) (below '.', at feet '.')"},
    };
    SupportCheck support(map, LevelLegends::levels23());
    int problems = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(support.check(c.what, c.feet), c.stands);
        if (!c.stands) {
            ++problems;
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0], c.line);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    EXPECT_EQ(support.problems(), problems);
}

TEST(DecorRects, DrawsAsManyRectanglesAsBothListsHold) {
    struct Case {
        size_t reals, colors, drawn;
    };
    const Case cases[] = {{9, 3, 2}, {8, 1, 1}, {0, 4, 0}, {12, 0, 0}, {16, 4, 4}};
    for (const Case& c : cases) {
        DecorRects rects;
        rects.rects.assign(c.reals, 1.0f);
        rects.colors.assign(c.colors, Color(1, 0, 0, 1));
        EXPECT_EQ(rects.rect_count(), c.drawn) << c.reals << " reals, " << c.colors << " colours";
    }
    DecorRects one;
    one.rects = {488.0f, 2.0f, 2000.0f, 4.0f};
    EXPECT_EQ(one.rect_at(0), Rect2(488.0f, 2.0f, 2000.0f, 4.0f));
}

// A recipe with a one-screen map, one pit at columns 0-2 and a few rows per table.
class FixtureLevel : public Level23Builder {
public:
    int width() const override { return 40; }
    std::string level_data_path() const override { return "resources/levels/test"; }
    std::string tileset_path() const override { return "assets/tilesets/ruins_tileset"; }
    void build_terrain() override {
        _ground(0, width() - 1, 14);
        _pit(0, 2);
        _put(20, 21, 13, 13, 'C');
    }
    void build_decor(Node&) override {
        _decor_rect({-1.0f, 0.0f, 4.0f, 4.0f}, Color(1, 1, 1, 1));
        _decor_rect({1000.0f, 10.0f, 2000.0f, 4.0f}, Color(1, 1, 1, 1));
    }
    std::vector<PickupRow> pickups() const override {
        return {{"grenades", 100, 224, "", 5},
                {"armor", 120, 224, "", 3},
                {"weapon", 140, 224, "shotgun", 0}};
    }
    std::vector<PropRow> props() const override {
        return {{"metal_crate", 376, 224}, {"crate", 40, 224}, {"crate", 330, 224}};
    }
    std::vector<SpawnZoneRow> spawn_zones() const override {
        return {
            {200, 224, {{"soldier", 260, 224}, {"drone", 280, 40}, {"elite_soldier", 300, 224}}}};
    }
};

struct Registered {
    Registered() {
        register_engine_classes();
        register_game_classes();
    }
};

TEST(Level23Builder, NamesWhatItPlacesAndCountsWhatStandsOnNothing) {
    Registered registered;
    FixtureLevel level;
    LogCapture log;
    std::unique_ptr<Node> root = level.assemble();
    ASSERT_NE(root, nullptr);
    const std::vector<std::string> expected_children = {
        "Background", "GroundTips",  "Tiles",         "GroundDetails", "Decor",
        "Pits",       "PlayerSpawn", "ForwardCamera", "Entities",      "Triggers"};
    std::vector<std::string> children;
    for (const auto& child : root->children()) children.push_back(child->name());
    EXPECT_EQ(children, expected_children);

    for (const char* path :
         {"Entities/Pickups/Grenades1", "Entities/Pickups/Armor2", "Entities/Pickups/Weapon3",
          "Entities/Props/MetalCrate_376_224", "Triggers/SpawnZone01/Soldier1",
          "Triggers/SpawnZone01/Drone2", "Triggers/SpawnZone01/EliteSoldier3", "Decor/DecorChunk-1",
          "Decor/DecorChunk1"}) {
        EXPECT_NE(root->get_node(path), nullptr) << path;
    }
    EXPECT_EQ(root->get_node("Triggers/BossArena"), nullptr);
    EXPECT_EQ(root->get_node("Entities/Boss"), nullptr);

    // Chunks hold rectangles by their left edge, whole.
    const auto* low = root->get_node_as<DecorRects>("Decor/DecorChunk-1");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->position(), Vector2(-512.0f, 0.0f));
    EXPECT_EQ(low->rect_at(0).position.x, 511.0f);
    const auto* wide = root->get_node_as<DecorRects>("Decor/DecorChunk1");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->rect_at(0), Rect2(488.0f, 10.0f, 2000.0f, 4.0f));

    // The pit of columns 0-2: its kill zone spans it and one tile to either side.
    const auto* pit = root->get_node_as<Transformable>("Pits/KillZone0");
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->position(), Vector2(24.0f, 296.0f));
    EXPECT_EQ(pit->scale(), Vector2(1.25f, 2.0f));

    // The crate over the pit and the one inside the block; the drone is not checked.
    EXPECT_EQ(level.support_problems(), 2);
    EXPECT_TRUE(log.contains("SUPPORT? Crate_40_224 at (40, 224) (below '.', at feet '.')"));
    EXPECT_TRUE(log.contains("SUPPORT? Crate_330_224 at (330, 224) (below 'G', at feet 'C')"));
    EXPECT_FALSE(level.assembly_failed());
}

// The fixture saved where no level lives, so the tests can write and remove it.
class SavedFixture : public FixtureLevel {
public:
    explicit SavedFixture(std::string path) : _path(std::move(path)) {}
    std::string scene_path() const override { return _path; }

private:
    std::string _path;
};

TEST(Level23Builder, TilesStepRepaintsASavedSceneExactlyAndReportsAMissingOne) {
    Registered registered;
    {
        SavedFixture missing("levels/test/no_such_built_level");
        LogCapture log;
        EXPECT_FALSE(missing.run("tiles"));
        for (const char* layer : {"Tiles", "GroundTips", "GroundDetails"}) {
            bool reported = false;
            for (const std::string& line : log.lines()) {
                reported = reported || (line.starts_with(std::string(layer) + ": ") &&
                                        line != std::string(layer) + ": OK");
            }
            EXPECT_TRUE(reported) << layer;
        }
        EXPECT_FALSE(ResourceLoader::exists("levels/test/no_such_built_level"));
    }

    const std::string path = "levels/test/builder_fixture_" + std::to_string(::getpid());
    const std::filesystem::path file = ResourceLoader::data_root() / (path + ".json");
    SavedFixture level(path);
    {
        LogCapture log;
        // Its two crates stand on nothing: warnings, not a failure.
        EXPECT_TRUE(level.run("scene"));
        EXPECT_TRUE(log.contains(path + ": OK — support problems: 2"));
    }
    std::string before;
    ASSERT_TRUE(ResourceLoader::read_file(file, before, "test"));
    {
        LogCapture log;
        EXPECT_TRUE(level.run("tiles"));
        EXPECT_TRUE(log.contains("Tiles: OK"));
        EXPECT_TRUE(log.contains("GroundTips: OK"));
        EXPECT_TRUE(log.contains("GroundDetails: OK"));
    }
    std::string after;
    ASSERT_TRUE(ResourceLoader::read_file(file, after, "test"));
    EXPECT_TRUE(before == after) << "the tiles step changed the scene it repainted";
    std::filesystem::remove(file);
}

TEST(Level23Builder, ASceneThatCannotBeSavedFailsTheStep) {
    Registered registered;
    SavedFixture level("../outside/the_data_folder");
    LogCapture log;
    EXPECT_FALSE(level.run("scene"));
    EXPECT_FALSE(log.contains("../outside/the_data_folder: OK"));
}

TEST(Level23Builder, DrawsABuildingWithDoorsFloorsAndARoof) {
    class Building : public Level23Builder {
    public:
        int width() const override { return 12; }
        void build_terrain() override { _building(2, 9, 4); }
    };
    Building building;
    building.draw_map();
    // Rows 4 to 13 of columns 0 to 11: walls down to row 10 leave the three rows above the
    // ground open; floors every four rows up from row 10, their gaps at alternate ends.
    const std::vector<std::string> expected = {
        "..BBBBBBBB..",  // 4: the roof
        "..B......B..",  // 5
        "..B---...B..",  // 6: the second floor, its gap at the right
        "..B......B..",  // 7
        "..B......B..",  // 8
        "..B......B..",  // 9
        "..B...---B..",  // 10: the lowest floor, its gap at the left
        "............",  // 11
        "............",  // 12
        "............",  // 13
    };
    for (int row = 4; row <= 13; ++row) {
        std::string line;
        for (int column = 0; column < 12; ++column) line += building.map().at(column, row);
        EXPECT_EQ(line, expected[static_cast<size_t>(row - 4)]) << "row " << row;
    }
}

TEST(Level23Builder, BackdropRepeatsBandsAcrossTheViewAndFillsBelowOpaqueOnes) {
    EXPECT_EQ(Level23Builder::band_repeat_count(480), 3);
    EXPECT_EQ(Level23Builder::band_repeat_count(200), 5);
    Image opaque(10, 4, Color(0.2f, 0.4f, 0.6f, 1.0f));
    const Color fill = Level23Builder::bottom_color(opaque);
    EXPECT_NEAR(fill.r, 0.2f, 0.01f);
    EXPECT_NEAR(fill.b, 0.6f, 0.01f);
    EXPECT_EQ(fill.a, 1.0f);
    Image holes(100, 4, Color(0.2f, 0.4f, 0.6f, 1.0f));
    for (int x = 0; x < 11; ++x) holes.set_pixel(x, 3, Color(0, 0, 0, 0));  // 89% opaque
    EXPECT_EQ(Level23Builder::bottom_color(holes).a, 0.0f);
}

TEST(LevelTool, AnUnknownLevelOrStepPrintsTheUsageAndFails) {
    struct Case {
        std::string level, step, line;
    };
    const Case cases[] = {{"level4", "scene", LevelTool::USAGE},
                          {"level1", "paint", Level23Builder::USAGE},
                          {"level2", "", Level23Builder::USAGE}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(LevelTool::run_step(c.level, c.step)) << c.level << " " << c.step;
        EXPECT_TRUE(log.contains(c.line));
    }
}

TEST(LevelSceneKit, NamesEnemiesAndPropsInPascalCase) {
    EXPECT_EQ(LevelSceneKit::pascal_case("metal_crate"), "MetalCrate");
    EXPECT_EQ(LevelSceneKit::pascal_case("elite_soldier"), "EliteSoldier");
    EXPECT_EQ(LevelSceneKit::pascal_case("dog"), "Dog");
}

}  // namespace
}  // namespace tarvik
