/*
 * Checks the tile picture, tile set and test level that PlaceholderTiles produces, first as values
 * in memory and then as files. `run` hands a step its name as the program's command line would,
 * and the steps read and write below the data root that a TempDataRoot puts in place. The steps
 * build on files already there, so they run as png, tileset, level. The written files are then
 * loaded through the engine, compared between runs and compared with the checked-in copies.
 */
#include "tools/levels/placeholder_tiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../support/temp_data_root.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/register_engine_classes.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"
#include "game/core/layers.h"

namespace tarvik {
namespace {

using testing::TempDataRoot;
using P = PlaceholderTiles;

// A root with an empty "Tiles" layer. It holds no cells, so the cells checked after the level step
// come from that step.
const char* const TEST_SCENE =
    "{\n\t\"format\": 1,\n\t\"nodes\": [\n"
    "\t\t{\"name\": \"TestLevel\", \"type\": \"Node\"},\n"
    "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"type\": \"TileLayer\", \"properties\": "
    "{\"tile_set\": \"assets/tilesets/placeholder_tileset\"}}\n\t]\n}\n";

// Only the text is returned and a failed read goes unreported, so the test that compares two runs
// also checks that the bytes are not empty.
std::string read(const TempDataRoot& root, const std::string& file) {
    return FileSystem::read_text((root.path() / file).string()).value;
}

// The step's arguments go after "--", behind the program name in argv[0]. `argv` holds bare
// pointers and lives until P::run has returned.
int run(std::initializer_list<const char*> user_args) {
    std::vector<const char*> argv{"tarvik_placeholders", "--"};
    argv.insert(argv.end(), user_args);
    return P::run(CommandLine(static_cast<int>(argv.size()), argv.data()));
}

TEST(PlaceholderTiles, TestLevelRowsHoldTheGroundPitsPlanksAndWall) {
    const auto rows = P::build_test_level_rows();
    // Both sizes are asserted because the loops below index rows and columns without checks of
    // their own.
    ASSERT_EQ(rows.size(), 17u);
    for (const std::string& row : rows) ASSERT_EQ(row.size(), 160u);
    for (int x = 0; x < 160; ++x) {
        // Two pits, three and four columns wide.
        const bool pit = (x >= 36 && x <= 38) || (x >= 66 && x <= 69);
        // Reads the column downward from row 14: x = 40 gives "G##", while x = 37 lies in the
        // first pit and gives "...".
        const std::string ground{rows[14][x], rows[15][x], rows[16][x]};
        EXPECT_EQ(ground, pit ? "..." : "G##") << "column " << x;
        // Row 13 is the row just above the ground. Only the four block columns and the wall's two
        // columns are filled there.
        const bool block = x >= 56 && x <= 59;
        const bool wall = x >= 158;
        EXPECT_EQ(rows[13][x], block || wall ? 'S' : '.') << "column " << x;
    }
    for (int r = 0; r <= 13; ++r) {
        // An empty column 157 beside "SS" in 158 and 159 pins the wall at exactly two columns, all
        // the way up to row 0.
        EXPECT_EQ(rows[r][157], '.');
        EXPECT_EQ(rows[r].substr(158), "SS");
    }
    // Planks over columns 64 to 71 cover the pit at 66 to 69 with two columns to spare on each
    // side.
    EXPECT_EQ(rows[11].substr(64, 8), "========");
    EXPECT_EQ(rows[11].substr(82, 7), "SSSSSSS");
    // The dots at columns 21 and 28 pin both ends, so these planks are exactly columns 22 to 27.
    EXPECT_EQ(rows[7].substr(21, 8), ".======.");
}

TEST(PlaceholderTiles, PictureHasTheFourTiles) {
    const Image image = P::build_png_image();
    // The size is asserted first so that the pixels sampled below lie inside the picture. Four
    // tiles of 16 by 16 stand side by side, so x = 34 is pixel 2 of tile 2.
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 16);
    struct Pixel {
        int x, y;
        uint32_t rgba;
    };
    // Colours are RGBA with alpha in the lowest byte. The two zero entries are see-through pixels
    // of tile 2, the plank tile.
    const Pixel pixels[] = {
        {0, 0, 0x5d8a3aff},   {15, 4, 0x3f5f27ff},  {7, 10, 0x6b4a2bff}, {19, 5, 0x4a3019ff},
        {21, 5, 0x5a3d23ff},  {32, 0, 0xb08850ff},  {40, 3, 0x7a5a30ff}, {34, 8, 0x7a5a30ff},
        {36, 6, 0x00000000},  {32, 12, 0x00000000}, {48, 0, 0x6e7378ff}, {49, 1, 0x858b91ff},
        {63, 15, 0x6e7378ff},
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(image.get_pixel_rgba32(p.x, p.y), p.rgba) << p.x << "," << p.y;
    }
}

TEST(PlaceholderTiles, StepsWriteTheSameBytesEveryRun) {
    register_engine_classes();
    TempDataRoot root("placeholder_tiles");
    root.write("levels/test/test_level.json", TEST_SCENE);
    const std::string files[] = {"assets/tilesets/placeholder_tiles.png",
                                 "assets/tilesets/placeholder_tileset.json",
                                 "levels/test/test_level.json"};
    std::string first[3];
    // The second pass runs over the first one's output, so the level step must also give the same
    // bytes for a scene that already has its cells.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(run({"png"}), P::EXIT_OK);
        EXPECT_EQ(run({"tileset"}), P::EXIT_OK);
        EXPECT_EQ(run({"level"}), P::EXIT_OK);
        for (int i = 0; i < 3; ++i) {
            const std::string bytes = read(root, files[i]);
            EXPECT_FALSE(bytes.empty());
            if (pass == 0) first[i] = bytes;
            EXPECT_EQ(bytes, first[i]) << files[i];
        }
    }

    // Loading by resource path shows that the engine accepts the files, which equal bytes alone
    // would not.
    const auto set = ResourceLoader::load_as<TileSet>(P::TILESET_PATH);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->physics_layer(0).collision_layer, Layers::WORLD);
    EXPECT_EQ(set->physics_layer(1).collision_layer, Layers::ONE_WAY);
    ASSERT_EQ(set->source_ids(), std::vector<int>{0});
    EXPECT_EQ(set->source(0)->tile_count(), 4u);
    // The physics layer comes first and the polygon's index second, so this is the first polygon
    // on layer 1, the one-way layer.
    const TileCollisionPolygon* plank = set->tile_data(0, {2, 0})->collision_polygon(1, 0);
    ASSERT_TRUE(plank);
    EXPECT_TRUE(plank->one_way);
    // Points are relative to the tile's centre: a 16-pixel tile spans -8 to 8, so the plank
    // collides in its top 4 pixels only.
    EXPECT_EQ(plank->points, (std::vector<Vector2>{{-8, -8}, {8, -8}, {8, -4}, {-8, -4}}));
    EXPECT_EQ(set->tile_data(0, {3, 0})->collision_polygon_count(0), 1);
    EXPECT_EQ(set->tile_data(0, {3, 0})->collision_polygon_count(1), 0);

    const auto scene = ResourceLoader::load_as<SceneAsset>(P::TEST_LEVEL_PATH);
    ASSERT_TRUE(scene);
    // `level` owns the whole tree and `tiles` below only points into it.
    const std::unique_ptr<Node> level = scene->create();
    ASSERT_TRUE(level);
    const auto* tiles = dynamic_cast<TileLayer*>(level->get_node("Tiles"));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->tile_set(), set);
    // These cells match the rows tested above: column 0 of row 14 is 'G', column 64 of row 11 is
    // '=' and column 37 lies in the first pit.
    EXPECT_EQ(tiles->get_cell(0, 14), (TileCell{0, {0, 0}}));
    EXPECT_EQ(tiles->get_cell(64, 11), (TileCell{0, {2, 0}}));
    EXPECT_TRUE(tiles->get_cell(37, 15).empty());
}

TEST(PlaceholderTiles, CheckedInFilesAreCurrent) {
    register_engine_classes();
    // Taken before the TempDataRoot exists, because from then on the data root is the temporary
    // one.
    const std::filesystem::path data = ResourceLoader::data_root();
    const std::string files[] = {"assets/tilesets/placeholder_tiles.png",
                                 "assets/tilesets/placeholder_tileset.json",
                                 "levels/test/test_level.json"};
    TempDataRoot root("placeholder_tiles_current");
    // The level step needs an existing scene to fill, so it starts from a copy of the checked-in
    // one.
    root.write(files[2], FileSystem::read_text((data / files[2]).string()).value);
    ASSERT_EQ(run({"png"}), P::EXIT_OK);
    ASSERT_EQ(run({"tileset"}), P::EXIT_OK);
    ASSERT_EQ(run({"level"}), P::EXIT_OK);
    for (const std::string& file : files) {
        EXPECT_EQ(read(root, file), FileSystem::read_text((data / file).string()).value)
            << file
            << " is out of date: run `tarvik_placeholders -- png`, `-- tileset`, `-- level`";
    }
}

TEST(PlaceholderTiles, FailingStepsExitWithOne) {
    register_engine_classes();
    TempDataRoot root("placeholder_tiles_fail");
    // Naming no step is a failure, and so is a name in the wrong case.
    EXPECT_EQ(run({}), P::EXIT_FAILED);
    EXPECT_EQ(run({"PNG"}), P::EXIT_FAILED);
    // Nothing has created the temporary directory so far, so its absence proves that the refused
    // runs wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(root.path()));
    // Each step without what it reads fails and writes nothing.
    EXPECT_EQ(run({"tileset"}), P::EXIT_FAILED);
    EXPECT_EQ(run({"level"}), P::EXIT_FAILED);
    EXPECT_FALSE(std::filesystem::exists(root.path()));
    // A scene without a "Tiles" layer under its root is left as it was.
    EXPECT_EQ(run({"png"}), P::EXIT_OK);
    EXPECT_EQ(run({"tileset"}), P::EXIT_OK);
    // The picture and tile set are in place by now, which leaves the absent layer as the reason
    // for the failure.
    const std::string bare =
        "{\"format\": 1, \"nodes\": [{\"name\": \"L\", \"type\": \"Node\"}]}\n";
    root.write("levels/test/test_level.json", bare);
    EXPECT_EQ(run({"level"}), P::EXIT_FAILED);
    EXPECT_EQ(read(root, "levels/test/test_level.json"), bare);
}

}  // namespace
}  // namespace tarvik
