/*
 * Checks that a TileSet saved as JSON loads back the same, and that malformed field values are
 * refused whole. Both tests start from sample_set. One saves it under a temporary data root, loads
 * it through ResourceLoader and saves it again to compare the text; the other passes bad values
 * straight to the field setters and looks for the sample's own values afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/variant_json.h"
#include "engine/platform/file_system.h"
#include "engine/register_engine_classes.h"
#include "engine/render/tile_set.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {
namespace {

using testing::TempDataRoot;

// Uses tiles that are not square, source ids with a gap and physics layers with different masks,
// so a field that is lost or swapped on the way shows up in the checks.
std::shared_ptr<TileSet> sample_set() {
    auto set = std::make_shared<TileSet>();
    set->set_tile_size({16, 8});
    set->add_physics_layer(1, 0);
    set->add_physics_layer(2, 5);
    auto strip = std::make_unique<TileAtlasSource>("assets/strip", TileCoords{16, 8});
    strip->create_tile({0, 0})->add_collision_polygon(0, {{-8, -4}, {8, -4}, {8, 4}, {-8, 4}});
    strip->create_tile({1, 0})->add_collision_polygon(1, {{-8, -4}, {8, -4}, {8, -2}}, true);
    // The move leaves strip empty, so its tiles have to be created before this call.
    set->add_source(std::move(strip), 0);
    auto atlas = std::make_unique<TileAtlasSource>("assets/atlas", TileCoords{16, 8});
    TileData* tile = atlas->create_tile({3, 2});
    // Names terrain 1 of terrain set 0, which is added only further down. The numbers are indexes
    // in order of adding, so 1 ends up as "masonry".
    tile->set_terrain(0, 1);
    tile->set_peering(TileSide::TOP, -1);
    tile->set_peering(TileSide::RIGHT, 1);
    tile->set_probability(0.05f);
    set->add_source(std::move(atlas), 4);
    const int terrains = set->add_terrain_set(TerrainMode::MATCH_SIDES);
    // These colour values are exact in binary, so the loaded colour can be compared with plain
    // equality; 0.05 above is not, and its check allows for rounding.
    set->add_terrain(terrains, "ground", {0.5f, 0.25f, 0.125f, 1.0f});
    set->add_terrain(terrains, "masonry", {0.6f, 0.55f, 0.5f, 1.0f});
    return set;
}

TEST(TileSetRecord, SavedSetLoadsBackTheSame) {
    register_engine_classes();
    // Stays alive until the end of the test, since both saves, the load and the direct file reads
    // go by this root.
    TempDataRoot root("tile_set_record");
    const auto saved = sample_set();
    ASSERT_TRUE(saved->save("assets/sample").ok());
    const auto loaded = ResourceLoader::load_as<TileSet>("assets/sample");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->tile_size(), (TileCoords{16, 8}));
    ASSERT_EQ(loaded->physics_layer_count(), 2);
    EXPECT_EQ(loaded->physics_layer(1).collision_layer, 2u);
    EXPECT_EQ(loaded->physics_layer(1).collision_mask, 5u);
    EXPECT_EQ(loaded->source_ids(), (std::vector<int>{0, 4}));
    EXPECT_EQ(loaded->source(4)->texture_path(), "assets/atlas");
    const TileCollisionPolygon* ledge = loaded->tile_data(0, {1, 0})->collision_polygon(1, 0);
    ASSERT_TRUE(ledge);
    EXPECT_TRUE(ledge->one_way);
    EXPECT_EQ(ledge->points, (std::vector<Vector2>{{-8, -4}, {8, -4}, {8, -2}}));
    const TileData* tile = loaded->tile_data(4, {3, 2});
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->terrain(), 1);
    EXPECT_EQ(tile->peering(TileSide::TOP), -1);
    EXPECT_EQ(tile->peering(TileSide::RIGHT), 1);
    // BOTTOM is not set in sample_set and reads as -1, the same as TOP, which was set to -1.
    EXPECT_EQ(tile->peering(TileSide::BOTTOM), -1);
    EXPECT_FLOAT_EQ(tile->probability(), 0.05f);
    ASSERT_EQ(loaded->terrain_sets().size(), 1u);
    EXPECT_EQ(loaded->terrain_sets()[0].terrains[1].name, "masonry");
    EXPECT_EQ(loaded->terrain_sets()[0].terrains[0].color, (Color{0.5f, 0.25f, 0.125f, 1.0f}));

    // Saving what was loaded gives the same file.
    const std::string first =
        FileSystem::read_text((root.path() / "assets/sample.json").string()).value;
    // Equal text shows that loading dropped nothing the file records and that the order of writing
    // is stable.
    ASSERT_TRUE(loaded->save("assets/again").ok());
    EXPECT_EQ(FileSystem::read_text((root.path() / "assets/again.json").string()).value, first);
}

TEST(TileSetRecord, MalformedFieldsLeaveTheSetAsItWas) {
    // Each text has one fault: an atlas position with one number, a negative id, a region of zero
    // width, a polygon on layer 40, an odd number of coordinates, and an id used twice. In the
    // last, the first entry is fine on its own, so the old sources must stay until the whole list
    // has been accepted.
    const char* const bad_sources[] = {
        R"([{"id": 0, "texture": "a", "region_size": [16, 16], "tiles": [{"atlas": [0]}]}])",
        R"([{"id": -1, "texture": "a", "region_size": [16, 16], "tiles": []}])",
        R"([{"id": 0, "texture": "a", "region_size": [0, 16], "tiles": []}])",
        R"([{"id": 0, "texture": "a", "region_size": [16, 16], "tiles": [{"atlas": [0, 0],
            "polygons": [{"layer": 40, "points": [0, 0, 1, 0, 1, 1]}]}]}])",
        R"([{"id": 0, "texture": "a", "region_size": [16, 16], "tiles": [{"atlas": [0, 0],
            "polygons": [{"layer": 0, "points": [0, 0, 1]}]}]}])",
        R"([{"id": 1, "texture": "a", "region_size": [16, 16], "tiles": []},
            {"id": 1, "texture": "b", "region_size": [16, 16], "tiles": []}])",
    };
    for (const char* text : bad_sources) {
        SCOPED_TRACE(text);
        // A fresh sample for each text, so one wrongly accepted value cannot affect the next case.
        const auto set = sample_set();
        Variant value;
        // The texts are well-formed JSON, so a refusal comes from the setter and not from the
        // parser.
        ASSERT_TRUE(parse_json(text, value));
        set->set_sources_value(value.as_array());
        EXPECT_EQ(set->source_ids(), (std::vector<int>{0, 4}));
    }
    const auto set = sample_set();
    // Only the width is bad, but the size is refused as a whole: the height stays 8 and does not
    // become 16.
    set->set_tile_size_value(Array{Variant(int64_t{0}), Variant(int64_t{16})});
    set->set_physics_layers_value(Array{Variant("layer")});
    EXPECT_EQ(set->tile_size(), (TileCoords{16, 8}));
    EXPECT_EQ(set->physics_layer_count(), 2);
}

}  // namespace
}  // namespace tarvik
