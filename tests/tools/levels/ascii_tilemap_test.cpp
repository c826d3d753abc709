/*
 * Checks two jobs: painting rows of text into a TileLayer, and splicing a layer's tile data into
 * the JSON text of a saved scene. The splice tests put a scene under a temporary data root, write
 * one node's data and then compare the whole file text, so a change outside that one value fails
 * them too. Expected text comes from hand-written cases in one test and from ScenePacker in
 * another. The last test blocks the write itself and expects the old scene to survive.
 */
#include "tools/levels/ascii_tilemap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/base64.h"
#include "engine/platform/file_system.h"
#include "engine/register_engine_classes.h"
#include "engine/render/tile_layer.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_packer.h"
#include "engine/scene/node.h"

namespace tarvik {
namespace {

using testing::TempDataRoot;
using Result = TileDataWrite::Result;

// Column c of row r lands at (3 + c, -1 + r), so the 'S' in row 1, column 1 is read back at (4,
// 0). Of the eight characters, four are in the legend; '.', ' ', 'x' and '?' give no cell, which
// makes the count 4. The cell set at (50, 50) beforehand must be gone afterwards, because painting
// replaces the layer's content instead of adding to it.
TEST(AsciiTilemap, PaintsLegendCharactersFromTheOrigin) {
    TileLayer layer;
    layer.set_cell(50, 50, 0, {0, 0});
    AsciiTilemap::paint(layer, {"G.=x", "#S ?"}, AsciiTilemap::placeholder_legend(), 2, {3, -1});
    EXPECT_EQ(layer.cell_count(), 4u);
    EXPECT_EQ(layer.get_cell(3, -1), (TileCell{2, {0, 0}}));
    EXPECT_EQ(layer.get_cell(5, -1), (TileCell{2, {2, 0}}));
    EXPECT_EQ(layer.get_cell(3, 0), (TileCell{2, {1, 0}}));
    EXPECT_EQ(layer.get_cell(4, 0), (TileCell{2, {3, 0}}));
    EXPECT_TRUE(layer.get_cell(50, 50).empty());
    EXPECT_EQ(AsciiTilemap::placeholder_legend().solid_chars(), "G#S");
}

// The exact text the splice must produce, without a space after the colon, since the files are
// compared as text. The bytes 1, 2, 3 become {"$bytes":"AQID"}.
std::string bytes_json(const Bytes& data) {
    return "{\"$bytes\":\"" + base64_encode(data.data(), data.size()) + "\"}";
}

std::string read(const std::filesystem::path& file) {
    return FileSystem::read_text(file.string()).value;
}

// Need not be valid tile data: the tests that use it compare text and do not load it into a
// TileLayer.
const Bytes NEW_DATA{1, 2, 3};

// A scene text, the node path spliced, and the whole text expected afterwards ("" when the
// file must stay as it was).
struct SpliceCase {
    const char* what;
    std::string scene;
    // A path below the root node: "Tiles" means the entry whose parent is ".", and "Deco/Tiles"
    // the one whose parent is "Deco".
    const char* node;
    Result result;
    std::string expected;
};

TEST(AsciiTilemap, SplicesTileDataIntoOneNodeEntry) {
    const std::string head =
        "{\n\t\"format\": 1,\n\t\"nodes\": [\n\t\t{\"name\": \"L\", \"type\": \"Node\"},\n";
    // Shares its name with the target but sits under Deco, and comes first in the file. A search
    // by name alone would stop here and splice the wrong node.
    const std::string other =
        "\t\t{\"name\": \"Tiles\", \"parent\": \"Deco\", \"type\": \"TileLayer\"},\n";
    const std::string tail = "\t\t{\"name\": \"End\", \"parent\": \".\"}\n\t]\n}\n";
    const std::string data = bytes_json(NEW_DATA);
    // The successful cases cover three places for the value: over an old tile_data, at the end of
    // existing properties, and in a new properties object at the end of the entry. The failing
    // ones give DOES_NOT_EXIST when no matching entry can be found, even in cut-off JSON, while an
    // empty file counts as FILE_NOT_FOUND.
    const SpliceCase cases[] = {
        {"replaces the value",
         head + other +
             "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"properties\": {\"tile_data\": "
             "{\"$bytes\": \"AQAAAAA=\"}, \"z_index\": 2}},\n" +
             tail,
         "Tiles", Result::OK,
         head + other +
             "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"properties\": {\"tile_data\": " +
             data + ", \"z_index\": 2}},\n" + tail},
        {"inserts into the properties",
         head +
             "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"properties\": {\"z_index\": 2}},\n" +
             tail,
         "Tiles", Result::OK,
         head +
             "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"properties\": {\"z_index\": 2, "
             "\"tile_data\": " +
             data + "}},\n" + tail},
        {"adds the properties",
         head + "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"type\": \"TileLayer\"},\n" + tail,
         "Tiles", Result::OK,
         head +
             "\t\t{\"name\": \"Tiles\", \"parent\": \".\", \"type\": \"TileLayer\", "
             "\"properties\": {\"tile_data\": " +
             data + "}},\n" + tail},
        {"finds a deeper node by its parent", head + other + tail, "Deco/Tiles", Result::OK,
         head +
             "\t\t{\"name\": \"Tiles\", \"parent\": \"Deco\", \"type\": \"TileLayer\", "
             "\"properties\": {\"tile_data\": " +
             data + "}},\n" + tail},
        {"same name under another parent", head + other + tail, "Tiles", Result::DOES_NOT_EXIST,
         ""},
        {"not a scene", "{\"type\": \"LevelData\"}\n", "Tiles", Result::DOES_NOT_EXIST, ""},
        {"broken text", head + "\t\t{\"name\": \"Tiles\", \"parent\": \".\"", "Tiles",
         Result::DOES_NOT_EXIST, ""},
        {"empty file", "", "Tiles", Result::FILE_NOT_FOUND, ""},
    };
    for (const SpliceCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataRoot root("ascii_tilemap_splice");
        root.write("levels/x.json", c.scene);
        const TileDataWrite w = AsciiTilemap::write_tile_data("levels/x", c.node, NEW_DATA);
        EXPECT_EQ(w.result, c.result);
        // An empty expectation stands for the input scene, so the failing cases also prove that
        // the file was left alone.
        EXPECT_EQ(read(root.path() / "levels/x.json"), c.expected.empty() ? c.scene : c.expected);
        // The new text goes through a .tmp file beside the scene; none may be left behind, whether
        // the splice worked or not.
        EXPECT_FALSE(std::filesystem::exists(root.path() / "levels/x.json.tmp"));
    }
    TempDataRoot root("ascii_tilemap_splice");
    EXPECT_EQ(AsciiTilemap::write_tile_data("levels/none", "Tiles", NEW_DATA).result,
              Result::FILE_NOT_FOUND);
    EXPECT_EQ(AsciiTilemap::write_tile_data("levels/none", "Tiles", NEW_DATA).text(),
              "File not found");
    // A splice into a missing scene must not create the file.
    EXPECT_FALSE(std::filesystem::exists(root.path() / "levels/none.json"));
}

TEST(AsciiTilemap, SplicedPackedSceneLoadsWithTheNewTilesAndNothingElseChanged) {
    register_engine_classes();
    TempDataRoot root("ascii_tilemap_packed");
    Node level;
    level.set_name("Level");
    auto* tiles = level.add_new_child<TileLayer>();
    tiles->set_name("Tiles");
    tiles->set_owner(&level);
    tiles->set_cell(0, 0, 0, {1, 0});
    // A second TileLayer with its own data, so that a splice into the wrong layer would show.
    auto* tips = level.add_new_child<TileLayer>();
    tips->set_name("Tips");
    tips->set_owner(&level);
    tips->set_cell(4, 4, 1, {0, 4});
    ASSERT_TRUE(ScenePacker::save(&level, "levels/packed").ok());
    const std::string before = read(root.path() / "levels/packed.json");

    TileLayer painted;
    AsciiTilemap::paint(painted, {"G=", ".S"});
    ASSERT_TRUE(AsciiTilemap::write_tile_data("levels/packed", "Tiles", painted.tile_data()).ok());
    const std::string after = read(root.path() / "levels/packed.json");
    // Still laid out as the packer writes it: only the one value differs.
    tiles->set_tile_data(painted.tile_data());
    // Saving the same tree with the data set directly gives the text the packer itself would
    // write, which the spliced file must match byte for byte.
    ASSERT_TRUE(ScenePacker::save(&level, "levels/repacked").ok());
    EXPECT_EQ(after, read(root.path() / "levels/repacked.json"));
    // Guards against a splice that does nothing: the old layer held other tiles, so the text has
    // to differ.
    EXPECT_NE(after, before);

    // The same data again leaves the file byte for byte as it was.
    ASSERT_TRUE(AsciiTilemap::write_tile_data("levels/packed", "Tiles", painted.tile_data()).ok());
    EXPECT_EQ(read(root.path() / "levels/packed.json"), after);

    // Matching text is not enough; the spliced scene must also load and give back the painted
    // tiles, with the sibling layer as it was.
    const auto asset = ResourceLoader::load_as<SceneAsset>("levels/packed");
    ASSERT_TRUE(asset);
    const std::unique_ptr<Node> made = asset->create();
    ASSERT_TRUE(made);
    const auto* loaded = dynamic_cast<TileLayer*>(made->get_node("Tiles"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->tile_data(), painted.tile_data());
    EXPECT_EQ(dynamic_cast<TileLayer*>(made->get_node("Tips"))->get_cell(4, 4),
              (TileCell{1, {0, 4}}));
}

// The new text is written to the .tmp path before the scene is touched, so blocking that path must
// give CANT_WRITE with a detail and leave the scene readable in full.
TEST(AsciiTilemap, AFailedWriteLeavesTheOldSceneWhole) {
    TempDataRoot root("ascii_tilemap_fail");
    const std::string scene =
        "{\"format\": 1, \"nodes\": [{\"name\": \"L\", \"type\": \"Node\"}, "
        "{\"name\": \"Tiles\", \"parent\": \".\", \"type\": \"TileLayer\"}]}\n";
    root.write("levels/x.json", scene);
    // The temporary file's place is taken by a folder, so the new text cannot be written.
    std::filesystem::create_directories(root.path() / "levels/x.json.tmp");
    const TileDataWrite w = AsciiTilemap::write_tile_data("levels/x", "Tiles", NEW_DATA);
    EXPECT_EQ(w.result, Result::CANT_WRITE);
    EXPECT_FALSE(w.detail.empty());
    EXPECT_TRUE(w.text().starts_with("Can't write"));
    EXPECT_EQ(read(root.path() / "levels/x.json"), scene);
    // Cleaning up after the failure must not remove what was already at the temporary path.
    EXPECT_TRUE(std::filesystem::is_directory(root.path() / "levels/x.json.tmp"));
}

}  // namespace
}  // namespace tarvik
