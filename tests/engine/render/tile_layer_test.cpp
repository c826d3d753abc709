// Tile layers and tile sets as data: cells, bounds, the text-map painter and the byte form of
// the cells.
#include "engine/render/tile_layer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"

namespace tarvik {
namespace {

TEST(TileLayer, CellsAndBounds) {
    TileLayer layer;
    int changes = 0;
    layer.changed.connect([&] { ++changes; });
    EXPECT_TRUE(layer.get_cell(3, 4).empty());
    EXPECT_EQ(layer.used_rect(), Rect2());
    layer.set_cell(3, 4, 1, {2, 0});
    layer.set_cell(-2, 7, 0, {5, 1});
    layer.set_cell(3, 4, 1, {2, 0});  // unchanged: no notice
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(layer.get_cell_source_id(3, 4), 1);
    EXPECT_EQ(layer.get_cell_atlas_coords(-2, 7), TileCoords(5, 1));
    // Columns -2 to 3 and rows 4 to 7 are in use with both ends counted, so the size is 3 + 2 + 1
    // = 6 by 7 - 4 + 1 = 4.
    EXPECT_EQ(layer.used_rect(), Rect2(-2, 4, 6, 4));
    const std::vector<TileCoords> cells = layer.used_cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], TileCoords(3, 4)) << "row by row";
    layer.erase_cell(3, 4);
    EXPECT_EQ(layer.cell_count(), 1u);
    // Source -1 stands for no tile, so nothing is stored and only the cell at (-2, 7) remains.
    layer.set_cell(0, 0, -1, {});
    EXPECT_EQ(layer.cell_count(), 1u);
    layer.clear();
    EXPECT_EQ(layer.cell_count(), 0u);
}

TEST(TileLayer, MapsBetweenCellsAndLocalPixels) {
    TileLayer layer;
    auto set = std::make_shared<TileSet>();
    set->set_tile_size({16, 8});
    layer.set_tile_set(set);
    // The result is the centre of the cell: 2 * 16 + 8 = 40 and -1 * 8 + 4 = -4.
    EXPECT_EQ(layer.map_to_local({2, -1}), Vector2(40, -4));
    // Positions round down, not towards zero: -0.5 / 16 gives column -1, and 15.9 / 8 gives row 1.
    // Truncating would put the pixels on both sides of zero into column 0.
    EXPECT_EQ(layer.local_to_map({-0.5f, 15.9f}), TileCoords(-1, 1));
}

TEST(TileLayer, TextMapPaintsLegendCharacters) {
    TileLayer layer;
    layer.set_cell(50, 50, 0, {0, 0});  // cleared first
    // The first character lands on cell (10, -18); columns go right and lines go down, so the
    // second # of the second line lands on (11, -17). Painted cells use source 3.
    TileTextMap::paint(layer, {"G.=", "##x"}, {{'G', {0, 0}}, {'#', {1, 0}}, {'=', {2, 0}}}, 3,
                       {10, -18});
    // G, = and two # make four cells. The earlier cell at (50, 50) no longer counts.
    EXPECT_EQ(layer.cell_count(), 4u);
    EXPECT_EQ(layer.get_cell(10, -18), (TileCell{3, {0, 0}}));
    EXPECT_TRUE(layer.get_cell(11, -18).empty());
    EXPECT_EQ(layer.get_cell(12, -18), (TileCell{3, {2, 0}}));
    EXPECT_EQ(layer.get_cell(11, -17), (TileCell{3, {1, 0}}));
    EXPECT_TRUE(layer.get_cell(12, -17).empty()) << "no legend entry: empty";
}

TEST(TileLayer, TileDataRoundTripsAndRejectsMalformedBytes) {
    TileLayer layer;
    // The value -300 needs more than one byte and a sign, so a coordinate stored too narrowly
    // would not come back the same.
    layer.set_cell(-300, 16, 1, {7, 13});
    layer.set_cell(4, -18, 0, {0, 0});
    const Bytes data = layer.tile_data();
    // A header of 5 bytes, holding the version and a four-byte count with the lowest byte first,
    // is followed by 10 bytes for each cell.
    ASSERT_EQ(data.size(), 5u + 2 * 10);
    EXPECT_EQ(data[0], TileLayer::TILE_DATA_VERSION);
    EXPECT_EQ(data[1], 2);

    TileLayer copy;
    copy.set_tile_data(data);
    EXPECT_EQ(copy.used_cells(), layer.used_cells());
    EXPECT_EQ(copy.get_cell(-300, 16), (TileCell{1, {7, 13}}));
    EXPECT_EQ(copy.tile_data(), data);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes truncated = data;
    truncated.resize(truncated.size() - 1);
    Bytes bad_version = data;
    bad_version[0] = 99;
    Bytes huge_count = data;
    // Byte 4 is the highest byte of the count, which becomes 0xff000002, over four billion cells,
    // with only 20 bytes of them present.
    huge_count[4] = 0xff;
    const Case cases[] = {
        {"truncated", truncated},
        {"unknown version", bad_version},
        {"count larger than the bytes", huge_count},
        {"header only, cut short", Bytes{1, 0}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A refused value leaves the layer as it was, so copy keeps its two cells and can serve
        // for all the cases.
        copy.set_tile_data(c.bytes);
        EXPECT_EQ(copy.cell_count(), 2u) << c.name << ": unchanged";
        EXPECT_TRUE(log.contains("TileLayer:")) << c.name;
    }
    copy.set_tile_data({});
    EXPECT_EQ(copy.cell_count(), 0u) << "empty bytes: no cells";
}

TEST(TileSet, SourcesLayersAndTiles) {
    TileSet set;
    EXPECT_EQ(set.add_physics_layer(1, 0), 0);
    EXPECT_EQ(set.add_physics_layer(2, 0), 1);
    EXPECT_EQ(set.physics_layer(1).collision_layer, 2u);
    EXPECT_EQ(set.add_source(std::make_unique<TileAtlasSource>("a", TileCoords{16, 16})), 0);
    EXPECT_EQ(set.add_source(std::make_unique<TileAtlasSource>("b", TileCoords{16, 16}), 5), 5);
    // With no id given, the lowest free one is taken: 0 and 5 are in use, so the answer is 1 and
    // not 6.
    EXPECT_EQ(set.add_source(std::make_unique<TileAtlasSource>("c", TileCoords{16, 16})), 1);
    {
        LogCapture log;
        // An id already in use is refused with -1 and a log line; the list of ids below stays the
        // same.
        EXPECT_EQ(set.add_source(std::make_unique<TileAtlasSource>(), 5), -1);
        EXPECT_TRUE(log.contains("TileSet:"));
    }
    EXPECT_EQ(set.source_ids(), (std::vector<int>{0, 1, 5}));
    TileData* tile = set.source(5)->create_tile({3, 2});
    // The result is the polygon's index within physics layer 1, the same index that
    // collision_polygon takes below.
    EXPECT_EQ(tile->add_collision_polygon(1, {{-8, -8}, {8, -8}, {8, -4}}, true), 0);
    {
        LogCapture log;
        EXPECT_EQ(tile->add_collision_polygon(1, {{0, 0}, {1, 1}}), -1) << "too few points";
        EXPECT_EQ(tile->add_collision_polygon(40, {{0, 0}, {1, 1}, {1, 0}}), -1)
            << "layer out of range";
        EXPECT_EQ(log.lines().size(), 2u);
    }
    EXPECT_TRUE(set.tile_data(5, {3, 2})->collision_polygon(1, 0)->one_way);
    // An unknown tile and an unknown source both give null, so a caller has to check before using
    // the result.
    EXPECT_EQ(set.tile_data(5, {0, 0}), nullptr);
    EXPECT_EQ(set.tile_data(9, {3, 2}), nullptr);
}

}  // namespace
}  // namespace tarvik
